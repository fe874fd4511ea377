// The home screen's side menu, sign-out and reload, announcements, push-id registration and
// the app-wide back-key and suspend handlers.
#include <algorithm>

#include "core/app_work.h"
#include "core/wire/local_files.h"
#include "core/wire/replies.h"
#include "screens/components/name_cut.h"
#include "screens/components/photo_cache.h"
#include "screens/home/back_key.h"
#include "screens/home/home.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr int kScreen = 3;
constexpr int kModalAfterCloseMs = 250;
constexpr int kPushRetryMs = 5000;
constexpr int kDebounceMs = 1000;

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
  menu_ = std::make_unique<SideMenu>(ctx_, view, *menuOverlay_,
                                     SideMenu::Actions{
                                         .onEntry = [this](int entry) { onMenuEntry(entry); },
                                         .onTerms = [this] { go("disclaimer2"); },
                                         .onOverlayTap = [this] { closeMenu(); },
                                     });
}

void HomeScreen::openMenu() {
  if (modalOpen_) return;
  setModal(menuModal_, true);
  search_->setVisible(false);
  menuButton_->setVisible(false);
  menu_->open();
}

void HomeScreen::closeMenu() {
  search_->setVisible(cards_->exists() || refresh_->isVisible());
  // An announcement's sound keeps the button away until it ends.
  menuButton_->setVisible(!soundModal_);
  menu_->close();
  later(SideMenu::kSlideMs + kModalAfterCloseMs, [this] { setModal(menuModal_, false); });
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

void HomeScreen::fetchAnnouncement() {
  auto statement = statements::nextAnnouncement(state_.lastAnnouncementId, state_.languageId);
  if (!statement) return;
  // The poll runs whichever screen is current; a text announcement still shows after home,
  // so the handler holds the app's context, and this screen only while it exists.
  AppContext& ctx = ctx_;
  auto onRows = [&ctx, this, screen = watch()](const Json& rows) {
    AppState& s = ctx.state;
    auto a = wire::announcementFromRows(rows);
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
  if (state_.session.platform == "win") return;
  // The wait goes on after home is left; each creation of home sends the id once.
  AppContext& ctx = ctx_;
  ctx.work.later(waitMs, [&ctx] { sendPushIdWhenKnown(ctx); });
}

void HomeScreen::installAppWideHandlers() {
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // argument, and hides the free function.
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
