// The profile of a member from the chat: the shared profile page of the member screens, with
// this screen's captions and style, opened from a list row or from the thread. The back action
// closes it (messages_screen.cpp).
//
// Only the profile tapped last is awaited: a reply for an earlier one, or for one tapped
// before the member opened a thread or went back, is dropped.
#include "core/conversation_index.h"
#include "screens/components/photo_cache.h"
#include "screens/components/viewed_member_request.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
constexpr double kProfileTop = 300;  // below the list button's place
}  // namespace

// The list stays as it is until the page can be drawn, so a reply without a row leaves the
// member on a working list.
void MessagesScreen::openProfileFromList(const std::string& memberId) {
  if (!current() || profileView_ != ProfileView::None) return;
  busy(true);
  profileId_ = memberId;
  fetchViewedProfile(ProfileView::FromList);
}

// The thread is hidden at once; with nothing to show it stays hidden until the back action.
void MessagesScreen::openProfileFromThread() {
  if (!current() || !thread_.isOpen() || profileView_ != ProfileView::None) return;
  busy(true);
  composer_.hidePicker();
  showThread(false);
  profileView_ = ProfileView::FromThread;
  profileId_ = thread_.memberId();
  fetchViewedProfile(ProfileView::FromThread);
}

void MessagesScreen::fetchViewedProfile(ProfileView from) {
  requestViewedMember(profileRequests_.next(), ctx_, profileId_,
                      {.captionScreen = messages::kCaptionScreen,
                       .phrases = ProfilePhrases::messages(),
                       .readJoinDate = false,
                       .onFilled =
                           [this, from] {
                             profileView_ = from;
                             showProfile();
                           },
                       .onNothing = [this] { busy(false); }});
}

void MessagesScreen::showProfile() {
  // The profile names the member for the conversation list and the thread's title.
  rememberConversationNames(*ctx_.platform.files, {{profileId_, state_.viewed.name}});
  refreshMemberPhoto(ctx_, profileId_);
  title_->setText("ID. " + profileId_);
  listButton_->setVisible(false);
  listButtonLabel_->setVisible(false);
  list_.setVisible(false);
  thread_.setVisible(false);
  const double top = state_.statusBarHeight + kProfileTop;
  profile_->show(*view_, {0, top, Stage::kCanvasWidth, state_.bottomRuleY - top}, profileId_,
                 Gender::Missing);
  busy(false);
}

void MessagesScreen::closeProfile() {
  profileRequests_.drop();
  profile_->remove();
  profileView_ = ProfileView::None;
}

}  // namespace velk
