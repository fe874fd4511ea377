#pragma once
// `home`: where a signed-in member lands and every other screen returns. The header with the
// list options, the allow-messages box, the unread counter and the refresh control; the member
// cards; the full profile page; the favourite, quick-message and block actions; the side menu
// with sign-out and reload; the announcement of the visit; and, once per run, the app-wide
// back-key and suspend handlers. Captions of screen 3.
#include <memory>
#include <string>

#include "core/wire/statements_home.h"
#include "screens/common/screen.h"
#include "screens/components/member_cards.h"
#include "screens/components/profile_page.h"
#include "screens/components/quick_message.h"
#include "screens/components/quick_message_box.h"
#include "screens/home/announcement.h"
#include "screens/home/side_menu.h"

namespace velk {

class HomeScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;
  void destroy() override;

  // For the app-wide back key.
  bool profileOpen() const { return profile_ && profile_->isOpen(); }
  bool quickMessageOpen() const { return box_ && box_->isOpen(); }
  void closeProfile();
  void closeQuickMessage();

 private:
  // Header and list.
  void buildHeader(Group& view);
  void loadMemberList();
  void onListRows(const Json& rows);
  void onListFailed();
  void onListNoConnection();
  void showHeaderControls();
  void showBusy();
  void raiseOverlays();
  // modalOpen_ holds while any of its reasons does.
  void setModal(bool& reason, bool on);
  void setOptionsVisible(bool visible);
  void onOption(int option, bool checked);
  void onAllowMessages(bool checked);
  void refresh();
  void refreshCounter();
  // Profile.
  void openProfile(const MemberListEntry& entry);
  void fetchViewedProfile();
  void showProfile();
  void onFavourite(bool add);
  // Quick message and block.
  void openQuickMessage(const std::string& recipientId, const MemberListEntry* gateEntry);
  void postQuickMessage();
  void onQuickMessageReply(const QuickMessageReply& reply);
  void askBlock(const MemberListEntry& entry);
  // Menu (home_menu.cpp).
  void buildMenu(Group& view);
  void openMenu();
  void closeMenu();
  void onMenuEntry(int entry);
  void askReload();
  void askSignOut();
  // Announcement and push id.
  void fetchAnnouncement();
  void showAnnouncement(const Announcement& a);
  void playAnnouncementSound(const std::string& file, double pitch);
  void registerPushId(int waitMs);
  // The app-wide handlers, installed on the first creation of the run.
  void installAppWideHandlers();

  Group* view_ = nullptr;
  Sprite* busy_ = nullptr;
  Text* unread_ = nullptr;
  Image* noConnection_ = nullptr;
  Image* search_ = nullptr;
  Image* newMessages_ = nullptr;
  Image* menuButton_ = nullptr;
  Image* refresh_ = nullptr;
  Image* back_ = nullptr;
  CheckBox* options_[3] = {nullptr, nullptr, nullptr};
  Text* optionLabels_[3] = {nullptr, nullptr, nullptr};
  CheckBox* allowMessages_ = nullptr;
  Image* menuOverlay_ = nullptr;
  Image* soundOverlay_ = nullptr;
  Ref<DisplayObject> announcementImage_;
  Ref<DisplayObject> announcementSound_;

  std::unique_ptr<MemberCards> cards_;
  std::unique_ptr<ProfilePage> profile_;
  std::unique_ptr<QuickMessageBox> box_;
  std::unique_ptr<SideMenu> menu_;

  statements::ListOptions listOptions_;
  bool refreshing_ = false;
  bool modalOpen_ = false;
  bool menuModal_ = false, imageModal_ = false, soundModal_ = false;
  bool counterRunning_ = false;
  std::string viewedId_;
  AwaitedRequests profileRequests_{requests()};  // for the member tapped last
  Gender viewedGender_ = Gender::Missing;
  std::string pendingMessage_;  // the I_U_C value being sent
  std::string pendingRecipient_;
  std::string pendingCodecText_;
};

}  // namespace velk
