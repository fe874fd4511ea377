#include "screens/home/home.h"

#include "core/local_files.h"
#include "screens/common/widgets.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 3;
constexpr double kBandHeight = 220;
constexpr int kCounterRefreshMs = 1000;
}  // namespace

void HomeScreen::create(Group& view) {
  state_.sourceID = kCaptionScreen;
  mkDirChk(files());

  newStatusStrip(view, state_);
  Rect* band = newRect(view, Stage::kCanvasWidth / 2, state_.stBarH + kBandHeight / 2,
                       Stage::kCanvasWidth, kBandHeight);
  band->setFillColor(kColour1);
  band->setId("home.header");

  const double bandY = state_.stBarH + kBandHeight / 2;
  const bool rtl = state_.rightToLeftLayout();
  const double discX = rtl ? 120 : Stage::kCanvasWidth - 120;
  Circle* disc = newCircle(view, discX, bandY, 45);
  disc->setFillColor(colors::white);
  unread_ = newLabel(view, state_,
                     {.text = std::to_string(state_.newMsgCount),
                      .x = discX,
                      .y = bandY,
                      .font = state_.currFontE,
                      .size = 50,
                      .color = Color{1, 0, 0, 1},
                      .id = "home.unread"});

  newLabel(view, state_,
           {.text = state_.user_Count + " " + caption(kCaptionScreen, 92),
            .x = Stage::kCanvasWidth / 2,
            .y = bandY,
            .color = colors::white,
            .id = "home.count"});
  buildMenu(view);
  later(kCounterRefreshMs, [this] { refreshCounter(); });
}

void HomeScreen::buildMenu(Group& view) {
  const double bandY = state_.stBarH + kBandHeight / 2;
  Image* button = newImage(view, "images/general/menu.png", 90, 90);
  button->setPosition(state_.rightToLeftLayout() ? Stage::kCanvasWidth - 90 : 90, bandY);
  button->setId("home.menu");

  menu_ = newGroup(view);
  menu_->setVisible(false);
  Rect* panel = newRect(*menu_, 300, state_.stBarH + kBandHeight + 200, 600, 400);
  panel->setFillColor(kColourTint);
  panel->setId("home.menu.panel");
  Text* signOut = newLabel(*menu_, state_,
                           {.text = caption(kCaptionScreen, 5),
                            .x = 300,
                            .y = state_.stBarH + kBandHeight + 200,
                            .id = "home.signout"});
  // Nobody to sign out before a sign-in.
  signOut->setVisible(!state_.user.C_User_ID.empty());
  signOut->setOnTap([this] {
    askSignOut();
    return true;
  });
  button->setOnTap([this] {
    menu_->setVisible(!menu_->isVisible());
    return true;
  });
}

void HomeScreen::askSignOut() {
  alert(caption(kCaptionScreen, 7), caption(kCaptionScreen, 6),
        {caption(kCaptionScreen, 8), caption(kCaptionScreen, 9)}, [this](int button) {
          if (button != 0) return;                     // declined: the menu stays open
          client().endSession(state_.user.C_User_ID);  // before the id is emptied
          state_.signOutReset();
          files().remove(Folder::Documents, kCredFile);
          go("login");
        });
}

void HomeScreen::refreshCounter() {
  unread_->setText(std::to_string(state_.newMsgCount));
  later(kCounterRefreshMs, [this] { refreshCounter(); });
}

}  // namespace velk
