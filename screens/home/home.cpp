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
  state_.sceneName = "home";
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
  unread_ = newLabel(view, state_, std::to_string(state_.newMsgCount), discX, bandY,
                     state_.currFontE, 50, Color{1, 0, 0, 1}, 0, "home.unread");

  newLabel(view, state_, state_.user_Count + " " + caption(kCaptionScreen, 92),
           Stage::kCanvasWidth / 2, bandY, state_.currFont, state_.currFontSiz, colors::white, 0,
           "home.count");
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
  Text* signOut =
      newLabel(*menu_, state_, caption(kCaptionScreen, 5), 300, state_.stBarH + kBandHeight + 200,
               state_.currFont, state_.currFontSiz, colors::black, 0, "home.signout");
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
          if (button != 0) return;  // declined: the menu stays open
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
