/*
 * Walks the member through a series of option lists, one step at a time, with an optional last
 * page of number ranges. The setup record decides the captions, where starting values come from,
 * where picks go and what finishing means; the walker holds the values and the order of steps, and
 * this class draws them. Starting values are set before the lookup groups arrive, because the
 * groups start the walk. Finishing either fills the search filter in the app state or sends one
 * update, and a refused update brings the same page back.
 */
#include "screens/profile/step_screen.h"

#include "core/app_work.h"
#include "core/wire/replies.h"
#include "core/wire/statements_profile.h"
#include "screens/common/widgets.h"
#include "screens/profile/lookup_values.h"
#include "screens/profile/profile_controls.h"

namespace velk {
namespace {

constexpr double kCx = Stage::kCanvasWidth / 2.0;
constexpr double kNextY = 340;
constexpr double kAreaTop = 440;
constexpr double kAreaHeight = 1160;
constexpr double kSaveY = 1700;
constexpr double kOptionTop = 230;
constexpr double kOptionGap = 130;
constexpr double kRangeRowGap = 270;

}  // namespace

StepScreen::StepScreen(AppContext& ctx, const WalkerSetup& setup)
    : Screen(ctx), setup_(setup), walker_(setup, [this] { return state_.user.gender; }) {}

void StepScreen::create(Group& view) {
  view_ = &view;
  ctx_.stage.setBackgroundColor(colors::white);
  buildControls(view);

  // A search starts with an empty filter, so choices from an earlier visit do not linger.
  if (setup_.outcome == Outcome::SearchFilter) state_.searchFilter.clear();
  if (setup_.start == StartState::StoredValues && setup_.pickWrites == PickWrites::CurrentUser) {
    walker_.setValues(valuesFromCurrentUser());
  }
  // The lookup groups wait for the stored preferences, since showStep draws each option's mark
  // from the walker's values.
  if (setup_.readsPreferencesFirst) {
    readStoredPreferences();
  } else {
    loadLookupGroups(true);
  }
}

void StepScreen::buildControls(Group& view) {
  const std::string name = setup_.screenName;
  const double top = state_.statusBarHeight;
  newStatusStrip(view, state_);

  back_ = newBackButton(
      view, state_, [this] { onBack(); }, name + ".back");
  title_ = newFadingTitle(view, state_, transitions(), "", kCx, top + 200, name + ".title");
  setTitle();

  auto button = [&](int phrase, double y, std::function<void()> onRelease, const char* id) {
    return newCaptionButton(view, state_,
                            {.label = caption(setup_.captionScreen, phrase),
                             .x = kCx,
                             .y = top + y,
                             .onRelease = std::move(onRelease),
                             .id = name + id});
  };
  next_ = button(
      setup_.nextPhrase, kNextY, [this] { onNext(); }, ".next");
  save_ = button(
      setup_.savePhrase, kSaveY, [this] { finish(); }, ".save");

  ScrollOptions area;
  area.x = kCx;
  // Scroll views are placed by their centre: 440 + 1160 / 2 = 1020, so the area runs from 440 to
  // 1600 below the status bar and ends above the save button at 1700.
  area.y = top + kAreaTop + kAreaHeight / 2;
  area.width = Stage::kCanvasWidth - 60;
  area.height = kAreaHeight;
  area.horizontalScrollDisabled = true;
  area.backgroundColor = kColourTint;
  area_ = newScrollView(view, area);
  area_->setId(name + ".area");

  spinner_ = newSpinner(view, kCx, top + kAreaTop + kAreaHeight / 2, name + ".spinner");
  spinner_->setVisible(false);
}

std::map<std::string, std::string> StepScreen::valuesFromCurrentUser() const {
  std::map<std::string, std::string> values;
  for (const auto& step : setup_.steps) {
    // A column without a field in the member record is left out of the map rather than stored
    // empty.
    if (auto* field = currentUserFieldOfColumn(state_.user, step.column))
      values[step.column] = *field;
  }
  return values;
}

void StepScreen::readStoredPreferences() {
  auto statement = statements::preferencesSelect(state_.user.id);
  if (!statement) {
    // When the preferences cannot be asked for, or the request fails, the walk still goes ahead
    // without them, and the groups are then fetched from the service rather than the cache.
    loadLookupGroups(false);
    return;
  }
  select(
      *statement, Seal::SelectUser, [this](const Json& rows) { onStoredPreferences(rows); },
      [this] { loadLookupGroups(false); }, {.retry = Retry::After10s});
}

void StepScreen::onStoredPreferences(const Json& rows) {
  std::map<std::string, std::string> values;
  if (const Json* row = firstRow(rows)) {
    for (const auto& column : statements::preferenceColumns()) {
      // A column missing from the row becomes "0". With no row at all the map stays empty and the
      // walk begins without stored values.
      values[column] = rowText(*row, column).value_or("0");
    }
  }
  walker_.setValues(std::move(values));
  loadLookupGroups(true);
}

// Gets the option groups and starts the walk. A cache hit shows the first step at once and makes
// no call.
void StepScreen::loadLookupGroups(bool cacheFirst) {
  if (cacheFirst) {
    if (auto groups = cachedLookupGroups(files(), setup_.lookup.cacheFile)) {
      walker_.start(std::move(*groups));
      showStep();
      return;
    }
  }
  const Method method =
      setup_.lookup.method == LookupMethod::Editor ? Method::getLookupVals : Method::getLookupVals2;
  // A reply that does not decode shows no step: the member can only leave.
  call(method, state_.languageId, {}, {},
       {.onRowsAndText = [this](const Json&, const std::string& text) { onLookupReply(text); }});
}

void StepScreen::onLookupReply(const std::string& text) {
  auto groups = wire::lookupGroupsFromText(text);
  // Text that does not decode returns before the store below, so it never reaches the cache.
  if (!groups) return;
  walker_.start(std::move(*groups));
  showStep();
  // The reply is cached as the text it came in, since the decoded groups have been moved into the
  // walker.
  storeLookupCache(files(), setup_.lookup.cacheFile, text);
}

void StepScreen::setTitle() {
  // Phrase 1 is the heading; on the second of nine steps " 2/9" follows it.
  title_->setText(caption(setup_.captionScreen, 1) + " " + std::to_string(walker_.step()) + "/" +
                  std::to_string(walker_.stepCount()));
}

// Redraws the area for the walker's current step. The old content is removed first, because all
// steps share one scroll view, and the scroll goes back to the top.
void StepScreen::showStep() {
  setTitle();
  Group& content = area_->content();
  while (content.numChildren() > 0) content.child(0)->removeSelf();
  area_->scrollToPosition(0, 0);

  // Laid out left to right; in a right-to-left language the screen is mirrored, which puts the
  // title and the buttons at the right with each option's text to the left of its button.
  const double width = area_->width();
  const std::string name = setup_.screenName;
  Text* stepTitle = newLabel(content, state_,
                             {.text = caption(setup_.captionScreen, walker_.step() + 1),
                              .x = width / 2,
                              .y = 90,
                              .font = state_.fontFamily,
                              .size = state_.fontSize,
                              .color = kColour1,
                              .wrapWidth = width - 80,
                              .id = name + ".step"});
  stepTitle->setAlign(TextAlign::Left);

  // Options stand 130 apart from 230 down: 230, 360, 490.
  double y = kOptionTop;
  int k = 0;
  for (const StepOption& option : walker_.options()) {
    ++k;
    CheckOptions o;
    o.sheet = "images/general/rb.png";
    o.frameWidth = 100;
    o.frameHeight = 100;
    o.x = 70;
    o.y = y;
    o.checked = option.on;
    // The value is copied into the handler, which runs long after this loop has ended.
    o.onChange = [this, value = option.value](bool checked) {
      // Only switching on counts as a pick; the button that is switched off reports nothing to the
      // walker.
      if (checked) onPick(value);
    };
    newRadio(content, o)->setId(name + ".option" + std::to_string(k));
    // A phrase number other than 0 means a translated caption; 0 means the option brings its own
    // text.
    const std::string text =
        option.phrase ? caption(setup_.captionScreen, option.phrase) : option.text;
    Text* label = newLabel(content, state_,
                           {.text = text,
                            .x = 0,
                            .y = y,
                            .font = state_.fontFamily,
                            .size = state_.fontSize,
                            .color = colors::black,
                            .wrapWidth = 0,
                            .id = name + ".optionText" + std::to_string(k)});
    // Anchored at the left edge and half height, so every text begins at 140 whatever its length,
    // level with its button.
    label->setAnchor(0, 0.5);
    label->setPosition(140, y);
    y += kOptionGap;
  }
}

// Replaces the last step's options with a label, number field and unit for each range. The fields
// are native inputs, kept in rangeFields_ in setup order, which is the order rangeTexts hands to
// the walker.
void StepScreen::showRangePage() {
  Group& content = area_->content();
  while (content.numChildren() > 0) content.child(0)->removeSelf();
  area_->scrollToPosition(0, 0);
  const double width = area_->width();
  const double areaTop = state_.statusBarHeight + kAreaTop;
  const std::string name = setup_.screenName;
  int k = 0;
  for (const RangeField& field : setup_.rangeFields) {
    // The rows start at 80, 350 and 620 within the area.
    const double rowY = 80 + k * kRangeRowGap;
    newLabel(content, state_,
             {.text = caption(setup_.captionScreen, field.labelPhrase),
              .x = width / 2,
              .y = rowY,
              .font = state_.fontFamily,
              .size = state_.fontSize,
              .color = kColour1,
              .wrapWidth = 0,
              .id = name + ".rangeLabel" + std::to_string(k + 1)});
    TextInputSetup f;
    // The frame is in canvas coordinates while the labels are placed inside the scroll area, hence
    // the added areaTop and kCx. The field's middle falls at rowY + 60 + 50, level with the unit
    // at rowY + 110.
    f.frame = {kCx - 200, areaTop + rowY + 60, 400, 100};
    f.font = state_.fontFamily;
    f.fontSize = state_.fontSize;
    f.numeric = true;
    f.centred = true;
    f.text = setup_.prefillRanges ? walker_.value(field.column) : "";
    f.id = name + ".range" + std::to_string(k + 1);
    rangeFields_.push_back(textField(f, [this](const TextInputEvent&) { fillSearchFilter(); }));
    newLabel(content, state_,
             {.text = caption(setup_.captionScreen, field.unitPhrase),
              // The unit follows the number in reading order.
              .x = width / 2 + 300,
              .y = rowY + 110,
              .font = state_.fontFamily,
              .size = state_.fontSize,
              .color = colors::black,
              .wrapWidth = 0,
              .id = name + ".rangeUnit" + std::to_string(k + 1)});
    ++k;
  }
}

void StepScreen::onPick(const std::string& value) {
  // The walker records the pick and names the column it belongs to, which the member record is
  // then updated by.
  const std::string& column = walker_.pick(value);
  if (setup_.pickWrites == PickWrites::CurrentUser) {
    // The pick stays in the member record even when the member then leaves without saving.
    if (auto* field = currentUserFieldOfColumn(state_.user, column)) *field = value;
  }
  fillSearchFilter();
}

// The filter follows every pick and bound as it is made, so that it stands however the member
// leaves: the back image, the back key or another screen.
void StepScreen::fillSearchFilter() {
  if (setup_.outcome == Outcome::SearchFilter) state_.searchFilter = walker_.filter(rangeTexts());
}

void StepScreen::onNext() {
  // A step must not change once finishing has begun, because the values are already on their way.
  if (finishing_) return;
  switch (walker_.next()) {
    case StepWalker::Next::Ignored:
      return;
    case StepWalker::Next::Step:
      showStep();
      return;
    case StepWalker::Next::RangePage:
      showRangePage();
      return;
    case StepWalker::Next::Finish:
      finish();
      return;
  }
}

void StepScreen::onBack() {
  // For a search, leaving by the back arrow is the same as finishing; otherwise nothing is sent.
  if (setup_.outcome == Outcome::SearchFilter) {
    finish();  // the filter applies whichever way the member leaves
    return;
  }
  go(setup_.doneScene);
}

std::vector<std::string> StepScreen::rangeTexts() const {
  std::vector<std::string> texts;
  for (const TextInput* f : rangeFields_) texts.push_back(f->text());
  return texts;
}

void StepScreen::finish() {
  // Both the buttons and the last step lead here; the flag lets only the first call through.
  if (finishing_) return;
  finishing_ = true;
  // The texts are read before the fields are hidden, and both outcomes below use this one reading.
  const auto texts = rangeTexts();
  for (TextInput* f : rangeFields_) f->setVisible(false);
  next_->setVisible(false);
  save_->setVisible(false);
  back_->setVisible(false);
  area_->setVisible(false);
  showSpinner(*spinner_);

  if (setup_.outcome == Outcome::SearchFilter) {
    state_.searchFilter = walker_.filter(texts);
    go(setup_.doneScene);
    return;
  }
  auto statement =
      statements::choicesSave(setup_.table, state_.user.id, walker_.assignments(texts));
  if (!statement) {
    go(setup_.doneScene);  // nothing picked
    return;
  }
  // The member's save is the app's own work: it goes on when the member leaves before the reply.
  ctx_.work.update(*statement, Seal::Update,
                   [this, screen = watch()] {
                     // The update can outlast the screen, so the watch is checked before setup_ is
                     // read or the scene is changed.
                     if (!screen.expired()) go(setup_.doneScene);
                   },
                   {.onRefused = [this, screen = watch()] {
                     if (!screen.expired()) restoreAfterRefusal();
                   }});
}

// Undoes what finish hid, the native fields included, and clears finishing_ so that the buttons
// respond again.
void StepScreen::restoreAfterRefusal() {
  // Nothing was saved: the walk stands where it was, its picks still pending.
  finishing_ = false;
  spinner_->setVisible(false);
  next_->setVisible(true);
  save_->setVisible(true);
  back_->setVisible(true);
  area_->setVisible(true);
  for (TextInput* f : rangeFields_) f->setVisible(true);
}

void StepScreen::destroy() {
  // These are plain pointers, dropped before the base class tears the screen down so that none is
  // left dangling.
  rangeFields_.clear();
  Screen::destroy();
}

}  // namespace velk
