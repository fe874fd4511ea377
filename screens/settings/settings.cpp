#include "screens/settings/settings.h"

#include "core/app_work.h"
#include "screens/common/widgets.h"
#include "screens/settings/account_deletion.h"
#include "screens/settings/account_flags.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 21;
constexpr double kTitleY = 80;
constexpr double kFirstBoxY = 330;
constexpr double kBoxStep = 190;
constexpr double kBoxScale = 2;  // the sheet's frames are 49 x 48
constexpr double kBoxInset = 110;
constexpr double kLabelGap = 50;
constexpr double kButtonWidth = 860;
constexpr double kButtonStep = 190;
constexpr double kSpinnerY = Stage::kCanvasHeight / 2 + 350;
constexpr int kTitleFadeMs = 1000;
}  // namespace

void SettingsScreen::create(Group& view) {
  pending_ = pendingFlagsOf(state_.user);
  const double cx = Stage::kCanvasWidth / 2;

  newStatusStrip(view, state_);
  Image* back = newImage(view, "images/home/back.png");
  back->setTurnsWithMirror(true);  // points back, along the reading direction
  back->setPosition(80, state_.statusBarHeight + kTitleY);
  back->setId("settings.back");
  back->setOnTap([this] {
    go("home");
    return true;
  });
  Text* title = newLabel(view, state_,
                         {.text = caption(kCaptionScreen, 1),
                          .x = cx,
                          .y = state_.statusBarHeight + kTitleY,
                          .color = kColour1,
                          .id = "settings.title"});
  transitions().from(*title, {.alpha = 0}, kTitleFadeMs);

  double y = state_.statusBarHeight + kFirstBoxY;
  for (std::size_t box = 0; box < accountFlagBoxes().size(); ++box, y += kBoxStep) {
    addBox(view, box, y);
  }
  y += kButtonStep / 2;
  addButton(view, 5, y, true, "settings.save", [this] { save(); });
  unblock_ =
      addButton(view, 13, y + kButtonStep, false, "settings.unblock", [this] { askUnblockAll(); });
  addButton(view, 6, y + 2 * kButtonStep, false, "settings.delete", [this] { askDeleteAccount(); });

  spinner_ = newSpinner(view, cx, kSpinnerY, "settings.spinner");
  spinner_->setVisible(false);
}

// The box at the start of the line in the language's direction, its label after it.
void SettingsScreen::addBox(Group& view, std::size_t box, double y) {
  const bool rtl = state_.rightToLeftLayout();
  const std::string id = "settings.box." + std::to_string(box + 1);
  CheckOptions o;
  o.sheet = "images/general/chk1.png";
  o.frameWidth = 49;
  o.frameHeight = 48;
  o.checked = pending_[box];
  o.onChange = [this, box](bool on) { onBoxChanged(box, on); };
  CheckBox* check = newCheckBox(view, o);
  check->setScale(kBoxScale);
  const double boxX = kBoxInset;
  check->setPosition(boxX, y);
  check->setId(id);

  const double labelX = boxX + 49 * kBoxScale / 2 + kLabelGap;
  const double labelWidth = Stage::kCanvasWidth - kBoxInset - 49 * kBoxScale / 2 - kLabelGap - 60;
  TextOptions t;
  t.text = caption(kCaptionScreen, accountFlagBoxes()[box].labelPhrase);
  t.width = labelWidth;
  t.font = state_.fontFamily;
  t.fontSize = state_.fontSize;
  t.align = TextAlign::Left;
  t.rightToLeft = rtl;
  Text* label = newText(view, t);
  label->setAnchor(0, 0.5);
  label->setPosition(labelX, y);
  label->setId(id + ".label");
  // The label switches its box too, as a member expects of a check box's text.
  label->setOnTap([check] { return check->handleTap(); });
}

ImageButton* SettingsScreen::addButton(Group& view, int phrase, double y, bool primary,
                                       const std::string& id, std::function<void()> onTap) {
  ButtonOptions b;
  b.defaultImage = primary ? "images/basket/bt11.png" : "images/basket/bt1.png";
  b.overImage = primary ? "images/basket/bt22.png" : "images/basket/bt2.png";
  b.x = Stage::kCanvasWidth / 2;
  b.y = y;
  b.width = kButtonWidth;
  b.height = 140;
  b.label = caption(kCaptionScreen, phrase);
  b.font = state_.fontFamily;
  b.fontSize = state_.fontSize;
  b.onRelease = std::move(onTap);
  ImageButton* button = newImageButton(view, b);
  button->setId(id);
  return button;
}

void SettingsScreen::onBoxChanged(std::size_t box, bool on) {
  pending_[box] = on;
  changed_ = true;
}

void SettingsScreen::save() {
  if (!changed_) return;
  auto statement = statements::accountFlags(state_.user.id, pending_);
  if (!statement) return;  // nobody signed in with a usable id
  showSpinner(*spinner_);
  changed_ = false;
  // The values sent are the ones the record takes: a box switched while the update is under
  // way is a new change for the next Save, not part of this one. The update is the app's own
  // work: a member who leaves before the reply still gets the flags the service now holds.
  AppState& state = state_;
  ctx_.work.update(*statement, Seal::Update,
                   [&state, sent = pending_, screen = watch(), spinner = spinner_] {
                     copyFlagsInto(state.user, sent);
                     if (!screen.expired()) spinner->setVisible(false);
                   },
                   {.mirrorInStatusSlot = true});
}

void SettingsScreen::askUnblockAll() {
  alert(caption(kCaptionScreen, 7), caption(kCaptionScreen, 13),
        {caption(kCaptionScreen, 9), caption(kCaptionScreen, 10)}, [this](int button) {
          if (button == 0) unblockAll();
        });
}

void SettingsScreen::unblockAll() {
  // The button goes for the rest of the visit, whatever the outcome: there is nothing to undo.
  unblock_->setVisible(false);
  auto statement = statements::unblockAll(state_.user.id);
  if (!statement) return;
  showSpinner(*spinner_);
  // The app's own work, like the save: it goes on when the member leaves before the reply.
  ctx_.work.update2(*statement, Seal::Update,
                    [screen = watch(), spinner = spinner_] {
                      if (!screen.expired()) spinner->setVisible(false);
                    },
                    {.mirrorInStatusSlot = true});
}

void SettingsScreen::askDeleteAccount() {
  alert(caption(kCaptionScreen, 7), caption(kCaptionScreen, 8),
        {caption(kCaptionScreen, 9), caption(kCaptionScreen, 10)}, [this](int button) {
          if (button == 0) deleteAccount();
        });
}

void SettingsScreen::deleteAccount() {
  // The spinner shows until the service has the deletion; the sign-in screen follows.
  showSpinner(*spinner_);
  startAccountDeletion(ctx_);
}

}  // namespace velk
