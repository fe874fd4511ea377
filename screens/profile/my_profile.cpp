/*
 * Shows the member's own profile and saves one edited text at a time. create builds the fixed
 * parts and the hidden editor, then asks for the profile. Each decoded reply goes through
 * onProfile, which refreshes state_.viewed, makes the buttons the first time and rebuilds the
 * whole list. A row's edit icon opens the box on that row; saveDetail checks the text and sends it
 * as app work, after which the profile is loaded again if the screen still exists. editing_ names
 * the row from opening to Save.
 */
#include "screens/profile/my_profile.h"

#include "core/app_work.h"
#include "core/wire/statements_profile.h"
#include "screens/common/blink.h"
#include "screens/common/widgets.h"
#include "screens/components/local_time.h"
#include "screens/components/name_cut.h"
#include "screens/profile/own_photo.h"
#include "screens/profile/profile_controls.h"
#include "screens/profile/profile_text.h"

namespace velk {
namespace {

constexpr double kCx = Stage::kCanvasWidth / 2.0;
constexpr double kListTop = 200;
constexpr double kPhotoBox = 500;
constexpr double kSideMargin = 60;
// The side flags stand 400 from the centre, so a caption 260 wide centred there ends 270 from it,
// 20 clear of the 500 wide photo.
constexpr double kFlagLabelWidth = 260;
// Beside the flag (80 wide), clear of it and of the caption under it.
constexpr double kFlagEditOffset = 90;
constexpr int kScrollBackMs = 800;

}  // namespace

void MyProfileScreen::create(Group& view) {
  view_ = &view;
  ctx_.stage.setBackgroundColor(colors::white);
  newStatusStrip(view, state_);

  ScrollOptions o;
  o.x = kCx;
  // The position is the list's centre. On a canvas 1920 high with no status bar the height is 1660
  // and the centre 1030, so the list runs from 200 to 1860.
  o.y = state_.statusBarHeight + kListTop +
        (Stage::kCanvasHeight - state_.statusBarHeight - kListTop - 60) / 2;
  o.width = Stage::kCanvasWidth;
  o.height = Stage::kCanvasHeight - state_.statusBarHeight - kListTop - 60;
  o.horizontalScrollDisabled = true;
  list_ = newScrollView(view, o);
  list_->setId("myprofile.list");
  // Remembered because every reply rebuilds the list; onProfile scrolls back to this place.
  list_->setOnDragEnded([this] { scrollY_ = list_->scrollY(); });

  spinner_ = newSpinner(view, kCx, Stage::kCanvasHeight / 2.0, "myprofile.spinner");
  noConnection_ = newImage(view, "images/general/noconn.png");
  noConnection_->setPosition(kCx, Stage::kCanvasHeight / 2.0);
  noConnection_->setId("myprofile.noconn");
  noConnection_->setVisible(false);

  FieldEditor::Setup e;
  TextInputSetup& b = e.field;
  b.multiline = true;
  b.frame = {Stage::kCanvasWidth / 8.0, state_.statusBarHeight + kListTop + 40,
             Stage::kCanvasWidth * 0.75, 500};
  b.font = state_.fontFamily;
  b.fontSize = state_.fontSize;
  b.rightToLeft = state_.rightToLeftLayout();
  b.returnKey = "done";
  b.id = "myprofile.box";
  e.backdropId = "myprofile.backdrop";
  editor_ = std::make_unique<FieldEditor>(
      view, e,
      [this](const TextInputSetup& s, std::function<void(const TextInputEvent&)> onEvent) {
        return textField(s, std::move(onEvent));
      },
      FieldEditor::Actions{
          .filter = [this](const std::string& typed) -> std::optional<std::string> {
            // The limit counts bytes, not letters: 250 bytes hold 125 Arabic letters of two bytes
            // each in UTF-8.
            if (!editing_ || typed.size() <= editing_->byteLimit) return std::nullopt;
            return cutToBytes(typed, editing_->byteLimit);
          },
          // The box hides; Save stays until pressed.
          .onEnded = [this] { editor_->hide(); },
      });

  loadOwnProfile();
  alert(caption(kDetailsCaptions, 66), caption(kDetailsCaptions, 65),
        {caption(kDetailsCaptions, 67)});
}

void MyProfileScreen::loadOwnProfile() {
  auto value = statements::ownProfileValue(state_.languageId, state_.user.id);
  if (!value) return;
  // A reply that does not decode leaves the screen as it was.
  call(Method::getUserProfile2, *value, [this](const Json& rows) { onProfile(rows); }, {},
       {.onNoConnection = [this] { noConnection_->setVisible(true); }});
}

void MyProfileScreen::onProfile(const Json& rows) {
  noConnection_->setVisible(false);
  spinner_->setVisible(false);
  const Json* profile = firstRow(rows);
  // Stands in when the reply has no row, so the buttons and rows still appear, the birth year with
  // its caption.
  static const Json kEmpty = Json::object();
  if (!profile) profile = &kEmpty;
  fillOwnProfile(state_.viewed, *profile, state_.captions);
  buildControls();
  buildList(*profile);
  list_->scrollToPosition(0, scrollY_, kScrollBackMs);
}

void MyProfileScreen::buildControls() {
  // back_ also marks that the buttons exist: they are made once and survive later reloads.
  // buildList runs after this, so a row that opens the box finds all three.
  if (back_) return;
  const double top = state_.statusBarHeight;
  back_ = newBackButton(
      *view_, state_, [this] { go("home"); }, "myprofile.back");

  // Both buttons made here share one place, so only one of them may be visible at a time; openBox
  // and saveDetail swap them.
  auto button = [&](int phrase, const char* id, std::function<void()> onRelease) {
    return newCaptionButton(*view_, state_,
                            {.label = caption(kDetailsCaptions, phrase),
                             .x = kCx + 150,
                             .y = top + 90,
                             .onRelease = std::move(onRelease),
                             .id = std::string("myprofile.") + id,
                             .small = true});
  };
  attributes_ = button(68, "attributes", [this] { go("updateprofile"); });
  save_ = button(69, "save", [this] { saveDetail(); });
  save_->setVisible(false);
  // The buttons are newer than the backdrop and would otherwise lie above it, undimmed, while a
  // box is open.
  editor_->backdrop().toFront();
}

void MyProfileScreen::buildList(const Json& profile) {
  Group& content = list_->content();
  while (content.numChildren() > 0) content.child(0)->removeSelf();
  // Emptied along with the list, since its icons were among the objects just removed; the builders
  // below add new ones.
  blinking_.clear();
  double y = buildPhotoAndFlags(content, profile);
  for (const DetailRow& row : detailRows()) {
    y = buildRow(content, row, detailShownValue(row, profile, state_.captions), y);
  }
}

double MyProfileScreen::buildPhotoAndFlags(Group& content, const Json& profile) {
  // With a box of 500 the photo's centre is 290 and it spans 40 to 540. The third flag then lies
  // at 650 with its caption at 760, and the rows start at 800, or at 940 below a VIP badge.
  const double photoY = 40 + kPhotoBox / 2;
  newOwnPhoto(content, ctx_, kCx, photoY, kPhotoBox)->setId("myprofile.photo");

  const NationalityFlags flags = nationalityFlags(profile);
  struct FlagPlace {
    // Refers into flags above, which must outlive this array.
    const std::string& symbol;
    double x, y;
    int phrase;
    const char* natId;
    bool hint;
  } places[] = {
      {flags.country, kCx + 400, photoY - 60, 73, "1", true},
      {flags.citizenship, kCx - 400, photoY - 60, 32, "2", true},
      {flags.otherCitizenship, kCx, photoY + kPhotoBox / 2 + 110, 33, "3", false},
  };
  for (const FlagPlace& p : places) {
    Image* flag = newImage(content, "images/flagss/" + p.symbol + ".png");
    flag->setPosition(p.x, p.y);
    flag->setId(std::string("myprofile.flag") + p.natId);
    // id copies a pointer to a string literal, so it stays valid after this method returns.
    flag->setOnTap([this, id = p.natId] {
      pickNationality(id);
      return true;
    });
    Image* edit =
        blinking_.add(transitions(), content, "images/general/editp.png", p.x + kFlagEditOffset,
                      p.y, std::string("myprofile.editFlag") + p.natId);
    edit->setOnTap([this, id = p.natId] {
      pickNationality(id);
      return true;
    });
    newLabel(content, state_,
             {.text = caption(kDetailsCaptions, p.phrase),
              .x = p.x,
              .y = p.y + 110,
              .font = state_.fontFamily,
              .size = state_.fontSize * 0.7,
              .color = kColour1,
              // Beside the photo a long caption wraps instead of running off the screen.
              .wrapWidth = kFlagLabelWidth,
              .id = std::string("myprofile.flagLabel") + p.natId});
    if (p.hint) {
      Image* hint = blinking_.add(transitions(), content, "images/general/pointer3.png", p.x,
                                  p.y - 120, std::string("myprofile.hintFlag") + p.natId);
      // Tapping the pointer only stops it; the flag and its edit icon are what lead to the
      // nationality list.
      hint->setOnTap([this, hint] {
        blinking_.stop(transitions(), *hint, true);
        return true;
      });
    }
  }
  double y = photoY + kPhotoBox / 2 + 260;
  if (state_.user.vip) {
    newImage(content, "images/general/vip.png")->setPosition(kCx, y);
    y += 140;
  }
  return y;
}

double MyProfileScreen::buildRow(Group& content, const DetailRow& row, const std::string& shown,
                                 double y) {
  // On a canvas 1080 wide this is 840: the band is 880 wide from 60 to 940, and the edit icon sits
  // beside it at 980.
  const double width = Stage::kCanvasWidth - 2 * kSideMargin - 120;
  const std::string id = std::string("myprofile.row.") + row.column;
  Text* label = newLabel(content, state_,
                         {.text = caption(kDetailsCaptions, row.labelPhrase) + ":",
                          .x = 0,
                          .y = y,
                          .font = state_.fontFamily,
                          .size = state_.fontSize,
                          .color = kColour1,
                          .wrapWidth = 0,
                          .id = id + ".label"});
  // Anchored at its top left, so that y is the label's top and adding its height gives the start
  // of the value.
  label->setAnchor(0, 0);
  label->setPosition(kSideMargin, y);
  y += label->height() + 10;

  Text* value = newLabel(content, state_,
                         {.text = shown,
                          .x = 0,
                          .y = 0,
                          .font = state_.fontFamily,
                          .size = state_.fontSize * 0.9,
                          .color = colors::black,
                          .wrapWidth = row.wrapped ? width : 0,
                          .id = id + ".value"});
  // The value starts inside its band; a right-to-left screen mirrors band and value together.
  value->setAlign(row.wrapped ? TextAlign::Center : TextAlign::Left);
  const double valueX = kSideMargin + 20;
  value->setAnchor(row.wrapped ? 0.5 : 0, 0);
  value->setPosition(row.wrapped ? kSideMargin + 20 + width / 2 : valueX, y + 10);
  // The text has 10 above and below it, and a band is at least 90 high: a value 40 high gets 90,
  // one 300 high gets 320.
  const double bandHeight = std::max(90.0, value->height() + 20);
  Rect* band =
      newRect(content, kSideMargin + 20 + width / 2, y + bandHeight / 2, width + 40, bandHeight);
  band->setFillColor(kColourTint);
  band->setId(id + ".band");
  // The band needs the measured height of the value and so is made after it; without this step it
  // would cover the text.
  band->toBack();

  Image* edit =
      blinking_.add(transitions(), content, "images/general/editp.png",
                    Stage::kCanvasWidth - kSideMargin - 40, y + bandHeight / 2, id + ".edit");
  // row refers into the static table and may be held by reference; shown is the caller's temporary
  // and has to be copied.
  edit->setOnTap([this, &row, shown] {
    openBox(row, shown);
    return true;
  });
  return y + bandHeight + 50;
}

void MyProfileScreen::pickNationality(const char* editedNationality) {
  // Set before leaving, because the next screen takes its title and the column to save from it.
  state_.editedNationality = editedNationality;
  go("nats");
}

void MyProfileScreen::openBox(const DetailRow& row, const std::string& shown) {
  // Points into the static table, not the list, so a reload that rebuilds the rows does not
  // disturb an open edit.
  editing_ = &row;
  editedColumn_ = row.column;
  shownValue_ = shown;
  back_->setVisible(false);
  attributes_->setVisible(false);
  save_->setVisible(true);
  // With a unit caption "cm", a row showing "170 cm" opens as "170". Both texts are kept, as
  // saveDetail takes either one as unchanged.
  openedText_ = editBoxText(shown, detailBoxCaptions(state_.captions));
  editor_->open(openedText_);
  // Save ends the edit, so it stays bright above the backdrop.
  save_->toFront();
}

void MyProfileScreen::saveDetail() {
  if (!editing_) return;
  const DetailRow& row = *editing_;
  // A second press of Save now returns at the check above; row still refers to the table entry.
  editing_ = nullptr;
  back_->setVisible(true);
  attributes_->setVisible(true);
  save_->setVisible(false);
  // Cut here as well as in the typing filter, so the limit holds for the text that is sent
  // whatever events the box raised.
  const std::string text = cutToBytes(editor_->text(), row.byteLimit);
  editor_->close(platform().ui);
  // The box opens cleaned (units and surrounding spaces dropped): an untouched box is no change.
  if (text == shownValue_ || text == openedText_) return;
  // The view makes this compare the characters; two plain char pointers would compare addresses.
  if (row.column == std::string_view("User_Birth_Year") &&
      !plausibleBirthYear(text, currentYear(*platform().clock))) {
    alert(caption(kDetailsCaptions, 66),
          state_.captionOr(kDetailsCaptions, kBirthYearRefused,
                           "Please enter the year you were born, for example 1994."),
          {caption(kDetailsCaptions, 67)});
    // The box is already closed and nothing was sent, so the row keeps its old value.
    return;
  }

  // Built before the name and the spinner change, so that when no statement results both stay as
  // they were.
  auto statement = statements::freeTextSave(state_.user.id, editedColumn_, text);
  if (!statement) return;
  const bool name = editedColumn_ == "User_Name";
  const std::string before = state_.user.name;
  if (name) state_.user.name = text;
  // onProfile hides it again, once the reload that follows the save has been answered.
  showSpinner(*spinner_);
  // The member's save is the app's own work: it goes on when the member leaves before the
  // reply. A refused save reloads too, so the row shows what the service holds, and the name
  // goes back to the one the service kept.
  AppState& state = state_;
  // The callbacks may run after the screen is gone, so they test this before using the screen; the
  // name is put back through state, which needs no such test.
  const Watch screen = watch();
  ctx_.work.update(*statement, Seal::Update,
                   [this, screen] {
                     if (!screen.expired()) loadOwnProfile();
                   },
                   {.onNoConnection =
                        [this, screen] {
                          if (!screen.expired()) noConnection_->setVisible(true);
                        },
                    .onRefused =
                        [this, screen, &state, name, before, text] {
                          // Only this save's own name is undone: if "A" was changed to "B" and
                          // then to "C", a refusal of "B" finds "C" and leaves it.
                          if (name && state.user.name == text) state.user.name = before;
                          if (!screen.expired()) loadOwnProfile();
                        },
                    .mirrorInStatusSlot = true});
}

void MyProfileScreen::destroy() {
  editor_.reset();
  // The blinking refers to objects in the screen's view, so it is dropped before the base class
  // ends the screen.
  blinking_.clear();
  Screen::destroy();
}

}  // namespace velk
