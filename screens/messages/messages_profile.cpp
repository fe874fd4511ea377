// The profile of a member from the chat: the shared profile page of the member screens, with
// this screen's captions and style, opened from a list row or from the thread. The back action
// closes it (messages_screen.cpp).
#include "screens/components/photo_cache.h"
#include "screens/components/viewed_member_request.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
constexpr double kProfileTop = 300;  // below the list button's place
}  // namespace

void MessagesScreen::openProfileFromList(const std::string& memberId) {
  if (state_.sceneName != "messages" || profileRequested_) return;
  busy(true);
  profileFromThread_ = false;
  profileRequested_ = true;
  profileId_ = memberId;
  getProfile();
}

void MessagesScreen::openProfileFromThread() {
  if (state_.sceneName != "messages" || !thread_.isOpen() || profileRequested_) return;
  busy(true);
  composer_.hidePicker();
  showThread(false);
  profileFromThread_ = true;
  profileRequested_ = true;
  profileId_ = thread_.memberId();
  getProfile();
}

void MessagesScreen::getProfile() {
  if (state_.sceneName != "messages") return;
  // Nothing to show: the spinner goes; a thread stays hidden until the back action.
  requestViewedMember(requests(), ctx_, profileId_,
                      {.captionScreen = messages::kCaptionScreen,
                       .phrases = ProfilePhrases::messages(),
                       .readJoinDate = false,
                       .wanted = [this] { return profileRequested_; },
                       .onFilled = [this] { showProfile(); },
                       .onNothing = [this] { busy(false); }});
}

void MessagesScreen::showProfile() {
  refreshMemberPhoto(ctx_, profileId_);
  title_->setText("ID. " + profileId_);
  listButton_->setVisible(false);
  listButtonLabel_->setVisible(false);
  list_.setVisible(false);
  thread_.setVisible(false);
  const double top = state_.stBarH + kProfileTop;
  profile_->show(*view_, {0, top, Stage::kCanvasWidth, state_.bottomRuleY - top}, profileId_, "");
  busy(false);
}

void MessagesScreen::closeProfile() {
  profile_->remove();
  profileRequested_ = false;
}

}  // namespace velk
