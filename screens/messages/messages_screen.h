#pragma once
// `messages`: the member's chat area. It opens on the conversation list (the unread list from
// the service, or the stored list from the chat logs); a row's photo opens the thread with that
// member, kept current by a fetch, mark-read and poll cycle; the composer below it sends texts,
// emotes, voice notes and photos, which show at once and go into the log; a photo row opens the
// viewer. The profile of a member opens from a list row or from the thread. Captions of screen
// 9. The back arrow and the device's back key walk out of the views (profile, thread, list,
// then home).
//
// The screen holds its parts (conversation_list.h, thread_view.h, composer.h, photo_viewer.h)
// and decides which of them is shown; the thread's actions (delete, report, block), video-room
// invitations and the profile page are its own.
#include <memory>
#include <string>

#include "screens/common/screen.h"
#include "screens/components/profile_page.h"
#include "screens/messages/chat_host.h"
#include "screens/messages/composer.h"
#include "screens/messages/conversation_list.h"
#include "screens/messages/photo_viewer.h"
#include "screens/messages/thread_view.h"

namespace velk {

class MessagesScreen : public Screen, private ChatHost {
 public:
  explicit MessagesScreen(AppContext& ctx);
  ~MessagesScreen() override;
  void create(Group& view) override;
  void destroy() override;
  bool backAction() override;

 private:
  // --- ChatHost: the screen's requests, timers and alerts for its parts ---
  RequestSender& requests() override { return Screen::requests(); }
  void after(int ms, std::function<void()> fn) override { later(ms, std::move(fn)); }
  void tell(const std::string& title, const std::string& message,
            const std::vector<std::string>& buttons, std::function<void(int)> pressed) override {
    alert(title, message, buttons, std::move(pressed));
  }
  TextInput* field(const TextInputSetup& setup,
                   std::function<void(const TextInputEvent&)> onEvent) override {
    return textField(setup, std::move(onEvent));
  }
  Watch liveness() const override { return watch(); }
  bool current() const override { return state_.currentScreen == "messages"; }
  void busy(bool shown) override;

  // --- the views (messages_screen.cpp) ---
  void goBack();
  void showList();
  void openThread(const std::string& memberId, const std::string& logFile);
  void closeThread();
  // The thread with its bar and actions, shown again or hidden for a view over it.
  void showThread(bool shown);
  void openPhoto(const std::string& file);

  // --- profile from the chat (messages_profile.cpp) ---
  // Where the profile view was opened from; None while no page is shown (or, from the list,
  // while its reply is awaited).
  enum class ProfileView { None, FromList, FromThread };
  void openProfileFromList(const std::string& memberId);
  void openProfileFromThread();
  void fetchViewedProfile(ProfileView from);
  void showProfile();
  void closeProfile();

  // --- invitations (messages_invitation.cpp) ---
  void offerInvitation(const std::string& roomName);
  void acceptChat();

  // --- delete, report, block (messages_actions.cpp) ---
  void buildThreadActions();
  void showThreadActions(bool shown);
  void hideAction(const std::string& id);
  void askDelete();
  void askReport();
  void askBlock();

  const std::string& caption(int phrase) const {
    return Screen::caption(messages::kCaptionScreen, phrase);
  }

  Group* view_ = nullptr;
  Text* title_ = nullptr;
  Image* listButton_ = nullptr;
  Text* listButtonLabel_ = nullptr;
  Sprite* spinner_ = nullptr;
  Group* actions_ = nullptr;
  std::string pendingRoom_;

  ConversationList list_;
  ThreadView thread_;
  Composer composer_;
  PhotoViewer viewer_;

  // The profile view.
  std::unique_ptr<ProfilePage> profile_;
  std::string profileId_;
  ProfileView profileView_ = ProfileView::None;
  AwaitedRequests profileRequests_{Screen::requests()};
};

}  // namespace velk
