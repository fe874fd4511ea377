// The home screen's side menu, sign-out and reload, announcements, push-id registration and
// the app-wide back-key and suspend handlers.
#include <algorithm>

#include "core/app_work.h"
#include "core/local_files.h"
#include "screens/components/name_cut.h"
#include "screens/components/photo_cache.h"
#include "screens/home/back_key.h"
#include "screens/home/home.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr int kScreen = 3;
constexpr double kPanelWidth = 760;
constexpr int kSlideMs = 500;
constexpr int kModalAfterCloseMs = 250;
constexpr int kPushRetryMs = 5000;
constexpr int kDebounceMs = 1000;
const Color kRed = Color::rgb255(220, 0, 0);
const Color kYellow = Color::rgb255(255, 230, 0);

// Checks for the push id every 5000 ms until the push client has reported it, then sends it.
void sendPushIdWhenKnown(AppContext& ctx) {
  AppState& s = ctx.state;
  if (!s.pushRegistrationId) {
    ctx.work.later(kPushRetryMs, [&ctx] { sendPushIdWhenKnown(ctx); });
    return;
  }
  if (auto value = statements::pushIdValue(s.user.id, *s.pushRegistrationId)) {
    ctx.work.send(Method::generalUpdate3, *value);
  }
}
}  // namespace

// ---- The side menu ----

void HomeScreen::buildMenu(Group& view) {
  menuOverlay_->setOnTap([this] {
    closeMenu();
    return true;
  });
  menu_ = newGroup(view);
  menu_->setId("home.menu.panel");
  menu_->setX(-kPanelWidth);
  menu_->setVisible(false);
  const double top = state_.statusBarHeight;
  Image* panel =
      newImage(*menu_, "images/general/sidem.png", kPanelWidth, Stage::kCanvasHeight - top);
  panel->setPosition(kPanelWidth / 2, top + (Stage::kCanvasHeight - top) / 2);
  panel->setOnTap([] { return true; });  // taps on the panel itself keep it open

  const bool signedIn = !state_.user.id.empty();
  std::string greeting = caption(kScreen, 14);
  if (signedIn) {
    greeting =
        caption(kScreen, 12) + " " + cutGreetingName(state_.user.name) + " " + caption(kScreen, 85);
  }
  struct Entry {
    int n;
    std::string text;
    Color color;
    double size;
  };
  const double body = state_.fontSize * 0.9;
  const Entry entries[7] = {{1, greeting, kRed, body * 0.9},
                            {2, caption(kScreen, 1), colors::black, body},
                            {3, caption(kScreen, 13), kRed, body * 1.15},
                            {4, caption(kScreen, 3), colors::black, body},
                            {5, caption(kScreen, 4), colors::black, body},
                            {7, caption(kScreen, 11), colors::black, body},
                            {8, caption(kScreen, 5), colors::black, body}};
  for (int i = 0; i < 7; ++i) {
    const int entry = i + 1;
    const double y = i == 0 ? top + 170 : top + 430 + 165.0 * i;
    Group* row = newGroup(*menu_);
    row->setId("home.menu.entry" + std::to_string(entry));
    Rect* bar = newRect(*row, 470, y, 500, i == 0 ? 170 : 110);
    bar->setFillColor(colors::white);
    DisplayObject* iconObject = nullptr;
    auto own = entry == 1 && signedIn ? cachedMemberPhoto(ctx_, state_.user.id)
                                      : std::optional<AssetRef>();
    if (own) {
      PhotoSize size = fitToBox(own->naturalWidth, own->naturalHeight, 200, 200, FitMode::Shrink);
      iconObject = newImage(*row, own->logical, size.width, size.height);
    } else {
      iconObject = newImage(*row, "images/general/" + std::to_string(entries[i].n) + ".png");
    }
    iconObject->setPosition(115, y);
    TextOptions t;
    t.text = entries[i].text;
    t.x = 470;
    t.y = y;
    t.width = 480;
    t.font = state_.fontFamily;
    t.fontSize = entries[i].size;
    t.align = TextAlign::Center;
    t.rightToLeft = state_.rightToLeftLayout();
    t.color = entries[i].color;
    Text* text = newText(*row, t);
    text->setId("home.menu.text" + std::to_string(entry));
    // A caption that wraps gets a bar as tall as its lines.
    bar->setSize(500, std::max(i == 0 ? 170.0 : 110.0, text->height() + 30));
    row->setOnTap([this, entry] {
      onMenuEntry(entry);
      return true;
    });
    if (entry == 7) row->setVisible(signedIn);
  }
  ButtonOptions b;
  b.defaultImage = "images/basket/bt111.png";
  b.overImage = "images/basket/bt222.png";
  b.x = kPanelWidth / 2;
  b.y = top + 385;
  b.label = caption(kScreen, 2);
  b.font = state_.fontFamily;
  b.fontSize = state_.fontSize * 0.8;
  b.labelColor = b.labelOverColor = kYellow;
  b.onRelease = [this] { go("disclaimer2"); };
  newImageButton(*menu_, b)->setId("home.menu.disclaimer");
}

void HomeScreen::openMenu() {
  if (modalOpen_) return;
  menuOverlay_->toFront();
  view_->toFront(*menu_);
  setModal(menuModal_, true);
  search_->setVisible(false);
  menuButton_->setVisible(false);
  menuOverlay_->setVisible(true);
  menu_->setVisible(true);
  transitions().to(*menuOverlay_, {.alpha = 0.4}, kSlideMs);
  transitions().to(*menu_, {.x = 0}, kSlideMs);
}

void HomeScreen::closeMenu() {
  search_->setVisible(cards_->exists() || refresh_->isVisible());
  // An announcement's sound keeps the button away until it ends.
  menuButton_->setVisible(!soundModal_);
  transitions().to(*menuOverlay_, {.alpha = 0}, kSlideMs, 0, Easing::Linear,
                   [this] { menuOverlay_->setVisible(false); });
  transitions().to(*menu_, {.x = -kPanelWidth}, kSlideMs, 0, Easing::Linear,
                   [this] { menu_->setVisible(false); });
  later(kSlideMs + kModalAfterCloseMs, [this] { setModal(menuModal_, false); });
}

void HomeScreen::onMenuEntry(int entry) {
  if (state_.user.id.empty() && entry != 2 && entry != 5) {
    go("login");
    return;
  }
  const int fade = state_.fadeOptionsMs;
  switch (entry) {
    case 1:
      go("profile", fade);
      break;
    case 2:
      clearLocalCaches(files(), state_.user.id);
      go("language");
      break;
    case 3:
      go("settings", fade);
      break;
    case 4:
      go("fav", fade);
      break;
    case 5:
      go("contactus", fade);
      break;
    case 6:
      askReload();
      break;
    case 7:
      askSignOut();
      break;
  }
}

void HomeScreen::askReload() {
  alert(caption(kScreen, 7), caption(kScreen, 11), {caption(kScreen, 8), caption(kScreen, 9)},
        [this](int button) {
          if (button != 0) return;  // declined: the menu stays open
          clearLocalCaches(files(), state_.user.id);
          go("login");
        });
}

void HomeScreen::askSignOut() {
  alert(caption(kScreen, 7), caption(kScreen, 6), {caption(kScreen, 8), caption(kScreen, 9)},
        [this](int button) {
          if (button != 0) return;
          // The service revokes the sign-in token; the id is needed before it is emptied.
          client().endSession(state_.user.id);
          state_.signOutReset();
          files().remove(Folder::Documents, kCredFile);
          go("login");
        });
}

// ---- Announcements ----

void HomeScreen::getBroadCast() {
  auto statement = statements::nextAnnouncement(state_.lastAnnouncementId, state_.languageId);
  if (!statement) return;
  // The poll runs whichever screen is current; a text announcement still shows after home,
  // so the handler holds the app's context, and this screen only while it exists.
  AppContext& ctx = ctx_;
  auto onRows = [&ctx, this, screen = watch()](const Json& rows) {
    AppState& s = ctx.state;
    auto a = readAnnouncement(rows);
    if (!a || a->id == s.lastAnnouncementId) return;
    s.lastAnnouncementId = a->id;
    writeLastBroadcast(*ctx.platform.files, a->id);
    if (a->kind == Announcement::Kind::Text) {
      const std::string link = a->url;
      Platform& p = ctx.platform;
      // The button in the member's language (a caption of our own), "Ok" while there is none.
      p.ui->showAlert(a->title, a->content, {s.captionOr(3, 110, "Ok")}, [&p, link](int) {
        if (!link.empty() && openableLink(link) && p.system->canOpenUrl(link)) {
          p.system->openUrl(link);
        }
      });
      return;
    }
    if (!screen.expired()) showAnnouncement(*a);
  };
  ctx_.work.select(*statement, Seal::SelectGlobal, onRows);
}

void HomeScreen::showAnnouncement(const Announcement& a) {
  if (a.kind == Announcement::Kind::Other || !plainMediaFileName(a.url)) return;
  const std::string file = a.url;
  const Announcement::Kind kind = a.kind;
  const double pitch = a.pitch();
  download(MediaBase::announcements, file, [this, file, kind, pitch](bool ok) {
    if (!ok || state_.currentScreen != "home" || !files().exists(Folder::Temporary, file)) return;
    if (kind == Announcement::Kind::Image) {
      Image* image = newImage(*view_, files().path(Folder::Temporary, file));
      image->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
      image->setId("home.announcement");
      image->setOnTap([this] {
        if (announcementImage_) announcementImage_->removeSelf();
        setModal(imageModal_, false);
        return true;
      });
      announcementImage_ = image;
      setModal(imageModal_, true);
      raiseOverlays();
      return;
    }
    playAnnouncementSound(files().path(Folder::Temporary, file), pitch);
  });
}

void HomeScreen::playAnnouncementSound(const std::string& path, double pitch) {
  soundOverlay_->toFront();
  soundOverlay_->setAlpha(0.5);
  soundOverlay_->setVisible(true);
  menuButton_->setVisible(false);
  setOptionsVisible(false);
  Image* speaker = newImage(*view_, "images/general/adminaudio.png");
  speaker->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
  speaker->setId("home.announcement.sound");
  announcementSound_ = speaker;
  setModal(soundModal_, true);
  raiseOverlays();
  platform().audio->play(path, pitch, [this, w = watch()](bool) {
    if (w.expired()) return;
    setModal(soundModal_, false);
    soundOverlay_->setVisible(false);
    if (announcementSound_) announcementSound_->removeSelf();
    announcementSound_.reset();
    // The open menu keeps its button away.
    menuButton_->setVisible(!menuModal_);
    setOptionsVisible(true);
  });
}

// ---- Push id and the app-wide handlers ----

void HomeScreen::registerPushId(int waitMs) {
  if (state_.platformName == "win") return;
  // The wait goes on after home is left; each creation of home sends the id once.
  AppContext& ctx = ctx_;
  ctx.work.later(waitMs, [&ctx] { sendPushIdWhenKnown(ctx); });
}

void HomeScreen::installAppWideHandlers() {
  velk::installAppWideHandlers(ctx_);
}

void installAppWideHandlers(AppContext& ctx) {
  if (ctx.state.appWideHandlersInstalled) return;
  ctx.state.appWideHandlersInstalled = true;
  auto debounce = [&ctx] {
    ctx.state.backKeyDebouncing = true;
    ctx.work.later(kDebounceMs, [&ctx] { ctx.state.backKeyDebouncing = false; });
  };
  ctx.platform.system->onBackKey([&ctx, debounce] {
    auto* home = dynamic_cast<HomeScreen*>(ctx.scenes.current());
    BackKeySituation s;
    s.scene = ctx.scenes.currentName();
    s.debouncing = ctx.state.backKeyDebouncing;
    s.profileOpen = home && home->profileOpen();
    s.quickMessageOpen = home && home->quickMessageOpen();
    // Home installed this handler, so a screen has been current: none now means one was closed.
    s.sceneClosed = s.scene.empty();
    switch (backKeyAction(s)) {
      case BackKeyAction::LeaveToSystem:
        return false;
      case BackKeyAction::Consume:
        return true;
      case BackKeyAction::ScreenGoesBack:
        debounce();
        if (auto* screen = dynamic_cast<Screen*>(ctx.scenes.current())) screen->backAction();
        return true;
      case BackKeyAction::OpenHome:
        debounce();
        ctx.scenes.gotoScene("home");
        return true;
      case BackKeyAction::CloseProfile:
        debounce();
        home->closeQuickMessage();
        home->closeProfile();
        return true;
      case BackKeyAction::CloseQuickMessage:
        debounce();
        home->closeQuickMessage();
        return true;
    }
    return false;
  });
  auto offline = [&ctx] {
    if (auto statement = statements::offlineUpdate(ctx.state.user.id)) {
      ctx.work.updateAndForget(*statement, Seal::Update);
    }
  };
  ctx.platform.system->onSuspend(offline);
  ctx.platform.system->onExit(offline);
}

}  // namespace velk
