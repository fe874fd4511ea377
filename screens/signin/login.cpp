/*
 * Signs the device in through a chain of callbacks. create() builds the widgets and starts either
 * the block check or the sign-in, and the check leads to the sign-in unless the member is blocked.
 * The reply fills CurrentUser and stores the token before its flags choose between the caption
 * loader, the reactivation offer and home. The callbacks share the widgets made in create(), so it
 * has to run before them. Where the sign-in stops, showWayOn() puts up buttons, one group at a
 * time.
 */
#include "screens/signin/login.h"

#include "core/wire/local_files.h"
#include "core/wire/records.h"
#include "core/wire/sql.h"
#include "core/wire/statements.h"
#include "screens/common/widgets.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 1;
// The status stands for 2500 ms and then fades for 500 ms, so it is gone 3000 ms after the fade is
// ordered.
constexpr int kStatusFadeDelayMs = 2500;
constexpr int kStatusFadeMs = 500;
// The spinner and the no-connection image share this spot, so whichever appears must find the
// other hidden.
constexpr double kBusyY = 1550;
}  // namespace

void LoginScreen::create(Group& view) {
  view_ = &view;
  ctx_.stage.setBackgroundColor(colors::white);
  const double cx = Stage::kCanvasWidth / 2;

  newStatusStrip(view, state_);
  newImage(view, "images/general/logo2.png")->setPosition(cx, 420);
  newImage(view, "images/general/velk.png")->setPosition(cx, 640);
  status_ = newLabel(view, state_,
                     {.text = caption(kCaptionScreen, 1),
                      .x = cx,
                      .y = 800,
                      .wrapWidth = Stage::kCanvasWidth - 120,
                      .id = "login.status"});
  spinner_ = newSpinner(view, cx, kBusyY, "login.spinner");
  spinner_->setVisible(false);
  noConnection_ = newImage(view, "images/general/noconn.png");
  noConnection_->setPosition(cx, kBusyY);
  noConnection_->setId("login.noconn");
  noConnection_->setVisible(false);

  // No stored member means nobody to run the block check for. The status keeps caption 1 and the
  // spinner stays hidden.
  if (state_.user.id.empty()) {
    loginWithUDID();
    return;
  }
  spinner_->setVisible(true);
  status_->setText(caption(kCaptionScreen, 8));
  transitions().to(*status_, {.alpha = 0}, kStatusFadeMs, kStatusFadeDelayMs);
  checkBlocked();
}

void LoginScreen::checkBlocked() {
  auto statement = statements::blockedCheck(state_.user.id, state_.session.deviceId);
  if (!statement) {
    // A stored id that is not digits cannot be asked about; the device sign-in decides.
    loginWithUDID();
    return;
  }
  // Both ways out lead somewhere: rows go to the block decision, and a check that ends without
  // usable rows goes on to the sign-in, so the screen does not stay on its spinner.
  select(
      *statement, Seal::SelectUser, [this](const Json& rows) { onBlockedRows(rows); },
      [this] { loginWithUDID(); });
}

void LoginScreen::onBlockedRows(const Json& rows) {
  if (!wire::blockedFromRows(rows)) {
    loginWithUDID();
    return;
  }
  spinner_->setVisible(false);
  newLabel(*view_, state_,
           {.text = kBlockedText,
            .x = Stage::kCanvasWidth / 2,
            .y = 900,
            .size = 60,
            .color = Color{1, 0, 0, 1},
            .id = "login.blocked"});
  // Nothing here leads on but leaving the app.
  showWayOn(
      "", {{caption(kCaptionScreen, 14), "login.exit", [this] { platform().system->exitApp(); }}});
}

void LoginScreen::loginWithUDID() {
  call(
      Method::getLoginData2,
      statements::loginValue(state_.session.deviceId, state_.session.deviceModel,
                             state_.session.platform, state_.user.gender),
      [this](const Json& rows) { onLoginRows(rows); }, [this] { loginFailed(); },
      {.onNoConnection = [this] {
        // Not an end state: the request is still being retried. onLoginRows() and loginFailed()
        // hide the image again, and the status returns in loginFailed().
        noConnection_->setVisible(true);
        status_->setVisible(false);
        spinner_->setVisible(false);
      }});
}

// Reached when the call fails and when its reply holds no usable member. It sets every shared
// widget itself, since the connection may have been lost before.
void LoginScreen::loginFailed() {
  noConnection_->setVisible(false);
  spinner_->setVisible(false);
  alert(caption(kCaptionScreen, 12), caption(kCaptionScreen, 7), {caption(kCaptionScreen, 14)});
  // The screen would otherwise end here: the member may try the sign-in again.
  showWayOn(caption(kCaptionScreen, 7), {{caption(kCaptionScreen, 14), "login.retry", [this] {
                                            // The group goes before the new attempt starts; left
                                            // in place, its button could start a second sign-in
                                            // beside the first.
                                            if (wayOn_) wayOn_->removeSelf();
                                            spinner_->setVisible(true);
                                            loginWithUDID();
                                          }}});
  // A fade ordered earlier may still be waiting or running and would pull the alpha down again, so
  // it is cancelled before the status is made visible.
  transitions().cancel(*status_);
  status_->setVisible(true);
  status_->setAlpha(1);
  transitions().to(*status_, {.alpha = 0}, kStatusFadeMs, kStatusFadeDelayMs);
}

void LoginScreen::onLoginRows(const Json& rows) {
  noConnection_->setVisible(false);
  spinner_->setVisible(false);
  const Json* first = firstRow(rows);
  // An empty reply gives no first row, and a row without a usable id gives no sign-in; both end in
  // loginFailed() before CurrentUser is touched.
  const auto signIn = first ? wire::signInFromRow(*first) : std::nullopt;
  if (!signIn) {
    loginFailed();
    return;
  }
  state_.fillCurrentUser(*first);
  // The service's word that this device is this member; the reactivation, the caption
  // reload and home all act with it.
  client().token().store(signIn->token);

  // Tested before accountDeleted: a reply with both flags reloads the captions first, and the
  // deletion is met at the sign-in that follows.
  if (state_.user.deleteCache) {
    // Back through the caption loader; cred.velk is not written on this path.
    state_.user.deleteCache = false;
    // The id is passed because the member's own picture is kept: for member 42, client_42.jpg
    // stays and client_7.jpg goes.
    clearLocalCaches(files(), state_.user.id);
    go("loadlanguages");
    return;
  }
  if (state_.user.accountDeleted) {
    offerReactivation();
    return;
  }
  writeCred(files(), state_.user.id);
  go("home");
}

void LoginScreen::offerReactivation() {
  alert(caption(kCaptionScreen, 12), caption(kCaptionScreen, 21),
        {caption(kCaptionScreen, 14), caption(kCaptionScreen, 22)}, [this](int button) {
          // Button 0 is caption 14 and button 1 is caption 22, in the order of the list above.
          if (button == 0) {
            reactivate();
            return;
          }
          showDeletedChoices();
        });
}

// Declined or failed: the choices stay on the screen, with leaving the app as the other.
void LoginScreen::showDeletedChoices() {
  showWayOn(
      caption(kCaptionScreen, 21),
      {{caption(kCaptionScreen, 14), "login.reactivate", [this] { reactivate(); }},
       {caption(kCaptionScreen, 22), "login.exit", [this] { platform().system->exitApp(); }}});
}

void LoginScreen::showWayOn(const std::string& message, const std::vector<WayOn>& buttons) {
  // Removes the earlier group first, so that old and new buttons do not lie on top of each other.
  if (wayOn_) wayOn_->removeSelf();
  Group* group = newGroup(*view_);
  group->setId("login.wayon");
  wayOn_ = group;
  const double cx = Stage::kCanvasWidth / 2;
  // With a message the text is at 1000 and the buttons at 1160 and 1360; without one the first
  // button is at 1000.
  double y = 1000;
  if (!message.empty()) {
    newLabel(*group, state_,
             {.text = message,
              .x = cx,
              .y = y,
              .wrapWidth = Stage::kCanvasWidth - 120,
              .id = "login.wayon.message"});
    y += 160;
  }
  for (const WayOn& b : buttons) {
    ButtonOptions o;
    o.defaultImage = "images/basket/bt11.png";
    o.overImage = "images/basket/bt22.png";
    o.label = b.label;
    o.font = state_.fontFamily;
    o.fontSize = state_.fontSize;
    o.onRelease = b.onTap;
    ImageButton* button = newImageButton(*group, o);
    button->setPosition(cx, y);
    button->setId(b.id);
    y += 200;
  }
}

void LoginScreen::reactivate() {
  auto statement = statements::reactivateAccount(state_.user.id);
  if (!statement) return;
  // The handler acts at once, without a poll; a failed transfer leaves the member here.
  updateOnceWithReply(*statement, Seal::Update2,
                      [this](bool ok, const std::string& body) {
                        if (!ok) {
                          showDeletedChoices();
                          return;
                        }
                        // The reactivated account's token replaces the one that asked for it.
                        const Json reply = Json::parse(body, nullptr, false);
                        // Parsing is told not to throw, so a body that is not JSON yields no
                        // token. The token from the sign-in then stays in use, and the
                        // reactivation still counts.
                        if (const std::string token = wire::tokenFromRows(reply); !token.empty())
                          client().token().store(token);
                        // Brings CurrentUser in line with the statement just carried out, which
                        // sets Enable_Not=1 and Account_Deleted=0, without another sign-in.
                        state_.user.notificationsEnabled = true;
                        state_.user.accountDeleted = false;
                        go("home");
                      },
                      {.mirrorInStatusSlot = true});
}

}  // namespace velk
