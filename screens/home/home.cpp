/*
 * Runs the home screen: a header, the member cards, a profile page and a quick-message box that
 * take turns in the area below it. A tap on a card leads through a request to the page, or
 * straight to the box; opening one hides what it replaces, and closing it works out what to show
 * again. modalOpen_ holds back taps while a menu or an announcement has the screen, and steps that
 * can run late first check that home is still the current screen.
 */
#include "screens/home/home.h"

#include "core/chat_log.h"
#include "core/wire/local_files.h"
#include "core/wire/member_list_rows.h"
#include "screens/common/widgets.h"
#include "screens/components/local_time.h"
#include "screens/components/photo_cache.h"
#include "screens/components/quick_message.h"
#include "screens/components/quick_message_send.h"
#include "screens/components/viewed_member_request.h"
#include "screens/home/back_key.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr int kScreen = 3;
constexpr double kHeaderHeight = 300;
constexpr double kRowOneY = 75;  // below the status strip
constexpr double kRowTwoY = 215;
constexpr int kCounterRefreshMs = 1000;
constexpr int kBlockReloadMs = 2000;
constexpr int kRefreshTurnMs = 500;
const Color kRed = Color::rgb255(220, 0, 0);

}  // namespace

void HomeScreen::create(Group& view) {
  view_ = &view;
  ensureMessagesFolder(files());
  ctx_.stage.setBackgroundColor(colors::white);

  newStatusStrip(view, state_);
  Rect* band = newRect(view, Stage::kCanvasWidth / 2, state_.statusBarHeight + kHeaderHeight / 2,
                       Stage::kCanvasWidth, kHeaderHeight);
  band->setFillColor(kColour1);
  band->setId("home.header");
  menuOverlay_ =
      newImage(view, "images/general/bgb.png", Stage::kCanvasWidth, Stage::kCanvasHeight);
  menuOverlay_->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
  menuOverlay_->setAlpha(0);
  menuOverlay_->setVisible(false);
  menuOverlay_->setId("home.menu.overlay");
  soundOverlay_ =
      newImage(view, "images/general/bgb.png", Stage::kCanvasWidth, Stage::kCanvasHeight);
  soundOverlay_->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
  soundOverlay_->setVisible(false);
  busy_ = newSpinner(view, Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2, "home.busy");

  cards_ = std::make_unique<MemberCards>(
      ctx_, CardStyle::home(),
      CardActions{[this](const MemberListEntry& e) { openProfile(e); },
                  [this](const MemberListEntry& e) { openQuickMessage(e.id, &e); },
                  [this](const MemberListEntry& e) { askBlock(e); }});
  // The page passes no entry, so openQuickMessage skips its refusal test; openProfile has already
  // made that test before the page was fetched.
  profile_ = std::make_unique<ProfilePage>(
      ctx_, ProfilePageStyle::home(),
      ProfilePageActions{[this](bool add) { onFavourite(add); },
                         [this] { openQuickMessage(viewedId_, nullptr); }});
  box_ = std::make_unique<QuickMessageBox>(
      ctx_, "home.msgbox",
      QuickMessageBox::Actions{[this](const std::string& text) {
                                 if (modalOpen_) return;
                                 // Recipient and text are copied into fields because the request
                                 // is built from them in postQuickMessage, independent of what the
                                 // box holds by then.
                                 pendingRecipient_ = box_->recipientId();
                                 pendingCodecText_ = unClean(text);
                                 auto value = statements::quickMessageValue(
                                     state_.user.id, pendingRecipient_, text);
                                 // Without a value nothing is sent, and the box stays open with
                                 // its OK button in place.
                                 if (!value) return;
                                 platform().ui->dismissKeyboard();
                                 showBusy();
                                 // Hidden while the request is under way, so that a second tap
                                 // cannot send the message twice.
                                 box_->setOkVisible(false);
                                 pendingMessage_ = *value;
                                 postQuickMessage();
                               },
                               [this] { closeQuickMessage(); }});

  // The header has to exist before the list is asked for: the list's callbacks use the refresh
  // image, the no-connection image and the option boxes without testing them for null.
  buildHeader(view);
  loadMemberList();
  buildMenu(view);
  fetchAnnouncement();
  registerPushId(1000);
  installAppWideHandlers();
}

void HomeScreen::buildHeader(Group& view) {
  const double top = state_.statusBarHeight;
  auto icon = [&](const std::string& image, double x, double y, const std::string& id) {
    Image* i = newImage(view, image);
    i->setPosition(x, top + y);
    i->setId(id);
    return i;
  };
  menuButton_ = icon("images/general/menu.png", 80, kRowOneY, "home.menu");
  menuButton_->setOnTap([this] {
    openMenu();
    return true;
  });
  search_ = icon("images/home/search.png", 200, kRowOneY, "home.search");
  search_->setOnTap([this] {
    if (!modalOpen_) go("search");
    return true;
  });
  refresh_ = icon("images/general/refresh.png", 320, kRowOneY, "home.refresh");
  refresh_->setOnTap([this] {
    refresh();
    return true;
  });
  // Sits exactly where the refresh image is; onListNoConnection shows this one and hides the
  // other.
  noConnection_ = icon("images/general/noconn2.png", 320, kRowOneY, "home.noconn");
  noConnection_->setVisible(false);
  newLabel(view, state_,
           {.text = state_.memberCountText + " " + caption(kScreen, 92),
            .x = 620,
            .y = top + kRowOneY,
            .size = state_.fontSize * 0.8,
            .color = colors::white,
            .id = "home.count"});
  newMessages_ = icon("images/general/new.png", 900, kRowOneY, "home.newmessages");
  newMessages_->setOnTap([this] {
    if (!modalOpen_) go("messages");
    return true;
  });
  Circle* disc = newCircle(view, 1000, top + kRowOneY, 42);
  disc->setFillColor(colors::white);
  unread_ = newLabel(view, state_,
                     {.text = std::to_string(state_.unreadMessageCount),
                      .x = 1000,
                      .y = top + kRowOneY,
                      .font = state_.latinFont,
                      .size = 46,
                      .color = kRed,
                      .id = "home.unread"});
  // They stay hidden until the first list has arrived or failed, when showHeaderControls brings
  // them out.
  for (Image* i : {search_, refresh_, newMessages_}) i->setVisible(false);

  // Four slots of a box and its label, in reading order (a right-to-left screen is mirrored).
  const auto boxX = [](int slot) { return 40 + 262.0 * slot; };
  // The boxes stand at x 40, 302, 564 and 826, which puts their labels at 172, 434, 696 and 958.
  const double labelOffset = 132;
  const int labels[3] = {96, 97, 105};
  for (int n = 0; n < 3; ++n) {
    CheckOptions o;
    o.sheet = "images/general/chk1.png";
    o.frameWidth = 49;
    o.frameHeight = 48;
    o.x = boxX(n);
    o.y = top + kRowTwoY;
    o.onChange = [this, n](bool checked) { onOption(n, checked); };
    options_[n] = newCheckBox(view, o);
    options_[n]->setId("home.option" + std::to_string(n + 1));
    optionLabels_[n] = newLabel(view, state_,
                                {.text = caption(kScreen, labels[n]),
                                 .x = o.x + labelOffset,
                                 .y = o.y,
                                 .size = state_.fontSize * 0.6,
                                 .color = colors::white,
                                 .wrapWidth = 176,
                                 .id = "home.option" + std::to_string(n + 1) + ".label"});
  }
  CheckOptions allow;
  allow.sheet = "images/general/chk1.png";
  allow.frameWidth = 49;
  allow.frameHeight = 48;
  allow.x = boxX(3);
  allow.y = top + kRowTwoY;
  // The box means the opposite of the field: it is checked when the member does not allow
  // messages. onAllowMessages turns the value round again.
  allow.checked = !state_.user.allowsMessages;
  allow.onChange = [this](bool checked) { onAllowMessages(checked); };
  allowMessages_ = newCheckBox(view, allow);
  allowMessages_->setId("home.allowmessages");
  newLabel(view, state_,
           {.text = caption(kScreen, 109),
            .x = allow.x + labelOffset,
            .y = allow.y,
            .size = state_.fontSize * 0.6,
            .color = colors::white,
            .wrapWidth = 176,
            .id = "home.allowmessages.label"});
  back_ = icon("images/home/back.png", 80, kHeaderHeight + 70, "home.back");
  back_->setTurnsWithMirror(true);  // points back, along the reading direction
  back_->setVisible(false);
  back_->setOnTap([this] {
    closeProfile();
    return true;
  });
}

// ---- The member list ----

void HomeScreen::loadMemberList() {
  if (state_.currentScreen != "home") return;
  // Rebuilt on every attempt: a retry reads the options and searchFilter as they are then.
  auto value = statements::memberListValue(state_, listOptions_);
  if (!value) return;
  // Repeating is left to this screen: without a connection onListNoConnection calls loadMemberList
  // again, which builds a new statement instead of sending the old one once more.
  call(
      Method::GeneralSQLSearch, *value, [this](const Json& rows) { onListRows(rows); },
      [this] { onListFailed(); },
      {.retry = Retry::ByCaller,
       .onNoConnection = [this] { onListNoConnection(); },
       // The rows asked for, and the member's own row, which gets no card.
       .maxRows = statements::kListedMembers + 1});
}

// Keeps asking until the service answers. Leaving home ends the loop too, because loadMemberList
// returns at once when another screen is current.
void HomeScreen::onListNoConnection() {
  noConnection_->setVisible(true);
  refresh_->setVisible(false);
  loadMemberList();
}

// Clears the marks of a running load, above all refreshing_, which would otherwise make refresh
// ignore its taps from then on.
void HomeScreen::onListFailed() {
  noConnection_->setVisible(false);
  refreshing_ = false;
  busy_->setVisible(false);
  cards_->remove();
  // A list that did not decode can be asked for again.
  showHeaderControls();
}

void HomeScreen::showBusy() {
  showSpinner(*busy_);
}

// The cards, the profile page and the box are built after the overlays: whatever must cover
// them comes back in front, the spinner last.
void HomeScreen::raiseOverlays() {
  // Each call puts its object above those raised before it, so the order here, from the menu up to
  // the spinner, is the order of the layers.
  if (menu_) menu_->raise();
  if (soundOverlay_->isVisible()) soundOverlay_->toFront();
  if (announcementSound_) announcementSound_->toFront();
  if (announcementImage_) announcementImage_->toFront();
  busy_->toFront();
}

// `reason` refers to one of the three flags below. Working modalOpen_ out from all of them keeps
// taps held back while another reason remains: with the menu and an image both open, closing the
// image still leaves it true.
void HomeScreen::setModal(bool& reason, bool on) {
  reason = on;
  modalOpen_ = menuModal_ || imageModal_ || soundModal_;
}

void HomeScreen::onListRows(const Json& rows) {
  noConnection_->setVisible(false);
  refreshing_ = false;
  // A filter serves for one successful list. A failed attempt leaves it in place, so asking again
  // still applies it.
  state_.searchFilter.clear();
  const double top = state_.statusBarHeight + kHeaderHeight;
  // The cards get the area between the header and the bottom rule.
  cards_->show(*view_, {0, top, Stage::kCanvasWidth, state_.bottomRuleY - top},
               wire::memberListFromRows(rows, wire::NameDecoding::ReClean2));
  // The cards stay below the menu and the overlays.
  raiseOverlays();
  // The list can arrive after a profile or the box was opened. The new cards then stay hidden, and
  // closing what covers them shows them.
  cards_->setVisible(!profileOpen() && !quickMessageOpen());
  busy_->setVisible(false);
  showHeaderControls();
}

void HomeScreen::showHeaderControls() {
  for (Image* i : {search_, refresh_, newMessages_}) i->setVisible(true);
  if (menuButton_->isVisible()) search_->setVisible(!modalOpen_);
  setOptionsVisible(true);
  // This method runs after every list, but refreshCounter sets its own next timer. Without the
  // flag each reload would add another chain of timers.
  if (!counterRunning_) {
    counterRunning_ = true;
    later(kCounterRefreshMs, [this] { refreshCounter(); });
  }
}

void HomeScreen::setOptionsVisible(bool visible) {
  for (int n = 0; n < 3; ++n) {
    options_[n]->setVisible(visible);
    optionLabels_[n]->setVisible(visible);
  }
  allowMessages_->setVisible(visible);
}

void HomeScreen::onOption(int option, bool checked) {
  if (modalOpen_) {
    // The box has already changed when this is called, so a tap that must not count is undone by
    // setting the earlier value.
    options_[option]->setChecked(!checked);
    return;
  }
  bool* flags[3] = {&listOptions_.option1, &listOptions_.option2, &listOptions_.option3};
  *flags[option] = checked;
  // The option boxes disappear until the reply, so the options cannot be changed while the list
  // they belong to is on its way. showHeaderControls brings them back.
  setOptionsVisible(false);
  loadMemberList();
}

void HomeScreen::onAllowMessages(bool checked) {
  if (modalOpen_) {
    allowMessages_->setChecked(!checked);
    return;
  }
  // The state changes at once and the service is told afterwards, with no reply awaited. Checked
  // stores false, unchecked stores true.
  state_.user.allowsMessages = !checked;
  if (auto statement = statements::allowMessagesUpdate(state_.user.id, !checked)) {
    updateAndForget(*statement, Seal::Update);
  }
}

void HomeScreen::refresh() {
  if (modalOpen_ || refreshing_) return;
  // With both open, closing the box first brings the profile back into view, and closeProfile then
  // removes it and shows the cards.
  closeQuickMessage();
  closeProfile();
  refreshing_ = true;
  // The previous turn ended at 360; without going back to 0 the next one would have no distance to
  // cover.
  refresh_->setRotation(0);
  transitions().to(*refresh_, {.rotation = 360}, kRefreshTurnMs);
  loadMemberList();
}

// Copies the count from the state and asks the service for nothing. The label can therefore trail
// the state by up to about a second.
void HomeScreen::refreshCounter() {
  unread_->setText(std::to_string(state_.unreadMessageCount));
  later(kCounterRefreshMs, [this] { refreshCounter(); });
}

// ---- The profile page ----

void HomeScreen::openProfile(const MemberListEntry& entry) {
  if (modalOpen_ || state_.currentScreen != "home") return;
  // The refusal comes before the spinner and the request, so a refused viewer causes no traffic
  // and viewedId_ keeps its earlier value.
  if (refusesViewer(entry, wire::genderOfCode(state_.user.gender))) {
    alert(caption(kScreen, 7), caption(kScreen, 90), {caption(kScreen, 8)});
    return;
  }
  showBusy();
  viewedId_ = entry.id;
  viewedGender_ = entry.gender;
  fetchViewedProfile();
}

void HomeScreen::fetchViewedProfile() {
  if (state_.currentScreen != "home") return;
  requestViewedMember(profileRequests_.next(), ctx_, viewedId_,
                      {.captionScreen = kScreen,
                       .phrases = ProfilePhrases::homeAndFavourites(),
                       .onFilled = [this] { showProfile(); },
                       .onNothing = [this] { busy_->setVisible(false); }});
}

void HomeScreen::showProfile() {
  refreshMemberPhoto(ctx_, viewedId_);
  cards_->setVisible(false);
  back_->setVisible(true);
  // The extra 140 leaves a strip for the back image, which stands 70 below the header: below the
  // status bar the image is at 370 and the page begins at 440.
  const double top = state_.statusBarHeight + kHeaderHeight + 140;
  profile_->show(*view_, {0, top, Stage::kCanvasWidth, state_.bottomRuleY - top}, viewedId_,
                 viewedGender_);
  raiseOverlays();
  if (quickMessageOpen()) {
    // The box opened while the page was on its way: it stays in front, the page comes back
    // when it closes.
    profile_->setVisible(false);
    back_->setVisible(false);
  }
  busy_->setVisible(false);
}

void HomeScreen::closeProfile() {
  if (!profileOpen()) return;
  profile_->remove();
  back_->setVisible(false);
  // If the box is still open the cards stay hidden; closeQuickMessage shows them once it finds no
  // profile open.
  cards_->setVisible(!quickMessageOpen());
}

void HomeScreen::onFavourite(bool add) {
  if (state_.currentScreen != "home") return;
  // The buttons go before the request is sent, so the same choice cannot be made twice from this
  // page.
  profile_->hideFavouriteButtons();
  if (auto value = statements::favouriteValue(state_.user.id, viewedId_, add)) {
    send(Method::favUnFav, *value);
  }
  alert(caption(kScreen, 7), caption(kScreen, add ? 83 : 84), {caption(kScreen, 8)});
}

// ---- Quick message ----

void HomeScreen::openQuickMessage(const std::string& recipientId,
                                  const MemberListEntry* gateEntry) {
  if (modalOpen_) return;
  if (gateEntry && refusesViewer(*gateEntry, wire::genderOfCode(state_.user.gender))) {
    alert(caption(kScreen, 7), caption(kScreen, 90), {caption(kScreen, 8)});
    return;
  }
  // Clears the screen for the box. The menu button goes as well, and closeQuickMessage restores it
  // together with either the profile or the cards.
  menuButton_->setVisible(false);
  back_->setVisible(false);
  cards_->setVisible(false);
  profile_->setVisible(false);
  box_->open(*view_, recipientId);
}

void HomeScreen::postQuickMessage() {
  if (state_.currentScreen != "home") return;
  // The stored payload, even if the member has typed on meanwhile; resent at once without a
  // connection.
  velk::sendQuickMessage(
      ctx_,
      {.payload = pendingMessage_,
       .recipientId = pendingRecipient_,
       .codecText = pendingCodecText_,
       .captions = QuickMessageCaptions::home()},
      watch(), [this](const QuickMessageReply& reply) { onQuickMessageReply(reply); },
      [this] { closeQuickMessage(); });
}

void HomeScreen::onQuickMessageReply(const QuickMessageReply& reply) {
  busy_->setVisible(false);
  const QuickMessageCaptions captions = QuickMessageCaptions::home();
  // After a refusal the list is asked for afresh, and the old cards go at once instead of waiting
  // for the new rows.
  if (reply.outcome == QuickMessageReply::Outcome::Refused) {
    cards_->remove();
    loadMemberList();
  }
  // Phrase 0 means that there is nothing to tell the member; the box then closes without an alert.
  if (reply.phrase != 0) {
    alert(caption(kScreen, captions.title), caption(kScreen, reply.phrase),
          {caption(kScreen, captions.button)});
  }
  closeQuickMessage();
}

void HomeScreen::closeQuickMessage() {
  // Stops the spinner before the early return, so it also goes when the box is already closed or a
  // modal keeps it open.
  busy_->setVisible(false);
  if (!quickMessageOpen() || modalOpen_) return;
  platform().ui->dismissKeyboard();
  menuButton_->setVisible(true);
  if (profileOpen()) {
    back_->setVisible(true);
    profile_->setVisible(true);
  } else {
    cards_->setVisible(true);
  }
  box_->close();
}

void HomeScreen::askBlock(const MemberListEntry& entry) {
  if (modalOpen_) return;
  // The answer comes later, when the entry behind the reference may be gone, so the callback keeps
  // its own copy of the id.
  const std::string id = entry.id;
  alert(caption(kScreen, 7), caption(kScreen, 102), {caption(kScreen, 8), caption(kScreen, 9)},
        [this, id](int button) {
          // Button 0 is the first of the two captions and confirms; with the other one nothing is
          // sent, hidden or deleted.
          if (button != 0) return;
          cards_->hideBlockButton(id);
          if (auto value = statements::blockValue(state_.user.id, id)) {
            send(Method::blockUserByUser, *value);
          }
          cards_->setVisible(false);
          removeChatLog(files(), chatLogFileName(id));
          alert(caption(kScreen, 7), caption(kScreen, 103), {caption(kScreen, 8)});
          // The cards were hidden above, and the list asked for 2000 ms later brings new ones,
          // which onListRows shows. The two close calls do nothing if the page or the box is not
          // open.
          later(kBlockReloadMs, [this] {
            closeProfile();
            closeQuickMessage();
            loadMemberList();
          });
        });
}

void HomeScreen::destroy() {
  // Transitions stop first, so that none is still moving an object while the parts are taken down.
  // The box, the page and the cards then go in the reverse of the order in which create built
  // them, before the base class runs its own destroy.
  transitions().cancelAll();
  menu_.reset();
  box_.reset();
  profile_.reset();
  cards_.reset();
  Screen::destroy();
}

}  // namespace velk
