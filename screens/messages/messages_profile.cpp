// The profile of a member from the chat: the shared profile page of the member screens, with
// this screen's captions and style, opened from a list row or from the thread. The back action
// closes it (messages_list.cpp).
#include "screens/members/photo_cache.h"
#include "screens/members/viewed_member_request.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 9;
constexpr double kProfileTop = 300;  // below the list button's place
}  // namespace

void MessagesScreen::openProfileFromList(const std::string& memberId) {
  if (state_.currentScreen != "messages" || profileRequested_) return;
  spinner_->setVisible(true);
  profileFromThread_ = false;
  profileRequested_ = true;
  profileId_ = memberId;
  getProfile();
}

void MessagesScreen::openProfileFromThread() {
  if (state_.currentScreen != "messages" || !threadOpen_ || profileRequested_) return;
  spinner_->setVisible(true);
  if (thread_) thread_->setVisible(false);
  picker_->setVisible(false);
  showInputBar(false);
  showThreadActions(false);
  profileFromThread_ = true;
  profileRequested_ = true;
  profileId_ = otherId_;
  getProfile();
}

void MessagesScreen::getProfile() {
  if (state_.currentScreen != "messages") return;
  // Nothing to show: the spinner goes; a thread stays hidden until the back action.
  requestViewedMember(requests(), ctx_, profileId_,
                      {.captionScreen = kCaptionScreen,
                       .phrases = ProfilePhrases::messages(),
                       .readJoinDate = false,
                       .wanted = [this] { return profileRequested_; },
                       .onFilled = [this] { showProfile(); },
                       .onNothing = [this] { spinner_->setVisible(false); }});
}

void MessagesScreen::showProfile() {
  refreshMemberPhoto(ctx_, profileId_);
  title_->setText("ID. " + profileId_);
  listButton_->setVisible(false);
  listButtonLabel_->setVisible(false);
  list_->setVisible(false);
  if (thread_) thread_->setVisible(false);
  const double top = state_.statusBarHeight + kProfileTop;
  profile_->show(*view_, {0, top, Stage::kCanvasWidth, state_.bottomRuleY - top}, profileId_, "");
  spinner_->setVisible(false);
}

void MessagesScreen::closeProfile() {
  profile_->remove();
  profileRequested_ = false;
}

}  // namespace velk
