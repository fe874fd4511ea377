/*
 * Moves between a list of cards, one member's profile page in its place, and a message box over
 * either. A tap on a card stores the member's id and gender, requests the profile and opens the
 * page once `state.viewed` is filled. `profileMode_` and the box's open state decide what a late
 * reply may show and what comes back when the box closes. A message is stored in members before it
 * is posted, and both of the post's callbacks close the box.
 */
#include "screens/favourites/fav.h"

#include "core/wire/local_files.h"
#include "core/wire/member_list_rows.h"
#include "core/wire/statements_favourites.h"
#include "core/wire/statements_home.h"
#include "screens/common/widgets.h"
#include "screens/components/local_time.h"
#include "screens/components/member_list.h"
#include "screens/components/quick_message.h"
#include "screens/components/quick_message_send.h"
#include "screens/components/viewed_member_request.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 11;
constexpr double kBandHeight = 200;
constexpr int kTitleFadeMs = 1000;
inline constexpr Color kHeaderOrange = Color::rgb255(242, 152, 62);
}  // namespace

// `profileId_` is read when the page's message button is tapped, so one callback serves whichever
// member the page shows. The empty `onBlock` leaves the cards without a block action.
FavouritesScreen::FavouritesScreen(AppContext& ctx)
    : Screen(ctx),
      cards_(ctx, CardStyle::favourites(),
             {.onProfile = [this](const MemberListEntry& entry) { openProfile(entry); },
              .onMessage = [this](const MemberListEntry& entry) { openQuickMessage(entry.id); },
              .onBlock = {}}),
      page_(ctx, ProfilePageStyle::favourites(),
            {.onFavourite = [this](bool add) { onFavourite(add); },
             .onMessage = [this] { openQuickMessage(profileId_); }}),
      box_(ctx, "fav.message",
           {.onOk = [this](const std::string& text) { sendQuickMessage(text); },
            .onCancel = [this] { closeQuickMessage(); }}) {}

void FavouritesScreen::create(Group& view) {
  view_ = &view;
  ensureMessagesFolder(files());
  const double cx = Stage::kCanvasWidth / 2;

  Rect* strip = newStatusStrip(view, state_);
  strip->setFillColor(kColour2);
  Rect* band =
      newRect(view, cx, state_.statusBarHeight + kBandHeight / 2, Stage::kCanvasWidth, kBandHeight);
  band->setFillColor(kHeaderOrange);
  band->setId("fav.header");
  back_ = newImage(view, "images/home/back.png");
  back_->setTurnsWithMirror(true);  // points back, along the reading direction
  back_->setPosition(80, state_.statusBarHeight + kBandHeight / 2);
  back_->setId("fav.back");
  back_->setOnTap([this] {
    go("home");
    return true;
  });
  Text* title = newLabel(view, state_,
                         {.text = caption(kCaptionScreen, 1),
                          .x = cx,
                          .y = state_.statusBarHeight + kBandHeight / 2,
                          .color = colors::white,
                          .id = "fav.title"});
  transitions().from(*title, {.alpha = 0}, kTitleFadeMs);

  pageBack_ = newImage(view, "images/home/back.png");
  pageBack_->setTurnsWithMirror(true);  // points back, along the reading direction
  // The page's back button stands where the header's does, which the page hides.
  pageBack_->setPosition(back_->x(), back_->y());
  pageBack_->setId("fav.profile.back");
  pageBack_->setVisible(false);
  pageBack_->setOnTap([this] {
    closeProfile();
    return true;
  });

  // The spinner must exist before the load starts, because the load hides it, at once when no
  // statement can be built.
  spinner_ = newSpinner(view, cx, Stage::kCanvasHeight / 2, "fav.spinner");
  loadFavUsers();
}

// With a status bar of 40 and `bottomRuleY` at 1800, the header ends at 40 + 200 = 240 and the
// area is 1800 - 240 = 1560 high.
CanvasRect FavouritesScreen::contentArea() const {
  const double top = state_.statusBarHeight + kBandHeight;
  return {0, top, static_cast<double>(Stage::kCanvasWidth), state_.bottomRuleY - top};
}

// --- The list --------------------------------------------------------------------------------

void FavouritesScreen::loadFavUsers() {
  if (!onThisScreen()) return;
  auto statement = statements::favourites(state_.user.id, state_.languageId);
  if (!statement) {
    spinner_->setVisible(false);  // nobody to list favourites for
    return;
  }
  // Both callbacks hide the spinner; the failure path draws nothing and shows no alert.
  select(
      *statement, Seal::Service, [this](const Json& rows) { showList(rows); },
      [this] { spinner_->setVisible(false); });
}

void FavouritesScreen::showList(const Json& rows) {
  spinner_->setVisible(false);
  cards_.show(*view_, contentArea(), wire::memberListFromRows(rows, wire::NameDecoding::ReClean));
  // A list that arrives while a page or the message box is open waits behind it.
  if (profileMode_ || box_.isOpen()) cards_.setVisible(false);
}

// --- The profile page ------------------------------------------------------------------------

void FavouritesScreen::openProfile(const MemberListEntry& entry) {
  if (!onThisScreen()) return;
  profileId_ = entry.id;
  profileGender_ = entry.gender;
  getProfileFav();
}

void FavouritesScreen::getProfileFav() {
  if (!onThisScreen()) return;
  // `next()` drops the reply for the member tapped before, so `state.viewed` and `profileId_`
  // belong to the same member when the page opens. No `onNothing` is passed: with nothing to show,
  // the list simply stays.
  requestViewedMember(profileRequests_.next(), ctx_, profileId_,
                      {.captionScreen = kCaptionScreen,
                       .phrases = ProfilePhrases::homeAndFavourites(),
                       .readJoinDate = false,
                       .onFilled = [this] { showProfile(); }});
}

// The member may have opened the message box meanwhile; the page then waits for its close.
void FavouritesScreen::showProfile() {
  page_.show(*view_, contentArea(), profileId_, profileGender_);
  // Set even when the box hides the page, since `closeQuickMessage` reads it to decide that the
  // page, not the list, comes back.
  profileMode_ = true;
  const bool boxOpen = box_.isOpen();
  page_.setVisible(!boxOpen);
  pageBack_->setVisible(!boxOpen);
  back_->setVisible(false);
  cards_.setVisible(false);
}

// Undoes `showProfile`. The cards were only hidden, so they return without a new select.
void FavouritesScreen::closeProfile() {
  page_.remove();
  profileMode_ = false;
  pageBack_->setVisible(false);
  back_->setVisible(true);
  cards_.setVisible(true);
}

void FavouritesScreen::onFavourite(bool add) {
  if (!onThisScreen()) return;
  // Hidden before the send, so a second tap on the same page cannot send the change again.
  page_.hideFavouriteButtons();
  if (auto value = statements::favouriteValue(state_.user.id, profileId_, add)) {
    send(Method::favUnFav, *value);
  }
  alert(caption(kCaptionScreen, 7), caption(kCaptionScreen, add ? 83 : 84),
        {caption(kCaptionScreen, 8)});
}

// --- The quick message -----------------------------------------------------------------------

void FavouritesScreen::openQuickMessage(const std::string& recipientId) {
  // All three are hidden without asking which mode is on; `closeQuickMessage` later restores only
  // what `profileMode_` calls for.
  pageBack_->setVisible(false);
  cards_.setVisible(false);
  page_.setVisible(false);
  box_.open(*view_, recipientId);
}

void FavouritesScreen::sendQuickMessage(const std::string& text) {
  platform().ui->dismissKeyboard();
  // With OK gone, the same message cannot be sent twice while its reply is awaited.
  box_.setOkVisible(false);
  recipientId_ = box_.recipientId();
  auto value = statements::quickMessageValue(state_.user.id, recipientId_, text);
  if (!value) {
    closeQuickMessage();
    return;
  }
  // The chat log keeps the text as it was sent, whatever the member types meanwhile.
  sentText_ = unClean(text);
  payload_ = *value;
  postQuickMessage();
}

// Posts what `sendQuickMessage` stored, so the payload, the log's text and the recipient must be
// set first.
void FavouritesScreen::postQuickMessage() {
  velk::sendQuickMessage(
      ctx_,
      {.payload = payload_,
       .recipientId = recipientId_,
       .codecText = sentText_,
       .captions = QuickMessageCaptions::favourites()},
      watch(), [this](const QuickMessageReply& reply) { onQuickMessageReply(reply); },
      [this] { closeQuickMessage(); });
}

void FavouritesScreen::onQuickMessageReply(const QuickMessageReply& reply) {
  // A refusal drops the cards and asks for the list again. If the page is open when the rows
  // arrive, `showList` keeps the new cards hidden behind it.
  if (reply.outcome == QuickMessageReply::Outcome::Refused) {
    cards_.remove();
    loadFavUsers();
  }
  // Phrase 0 means there is nothing to tell; the box then closes without an alert.
  if (reply.phrase != 0) {
    alert(caption(kCaptionScreen, 7), caption(kCaptionScreen, reply.phrase),
          {caption(kCaptionScreen, 8)});
  }
  closeQuickMessage();
}

// `back_` is not restored here because opening the box leaves it alone; its visibility follows the
// page only.
void FavouritesScreen::closeQuickMessage() {
  box_.close();
  if (profileMode_) {
    pageBack_->setVisible(true);
    page_.setVisible(true);
  } else {
    cards_.setVisible(true);
  }
}

void FavouritesScreen::destroy() {
  // The views go with the screen's view (and their transitions with them); the native box
  // does not, so it is removed here.
  box_.close();
  cards_.remove();
  page_.remove();
  Screen::destroy();
}

}  // namespace velk
