#pragma once
// `fav`: the member's favourites as cards, a favourite's full profile, and the favourite and
// quick-message actions, all drawn by the shared member pieces with the favourites' style.
// Captions of screen 11. The list is loaded once per visit (and again only after a refused
// quick message); a favourite removed from its page stays listed until the next visit.
#include <string>

#include "screens/common/screen.h"
#include "screens/components/member_cards.h"
#include "screens/components/profile_page.h"
#include "screens/components/quick_message.h"
#include "screens/components/quick_message_box.h"

namespace velk {

class FavouritesScreen : public Screen {
 public:
  explicit FavouritesScreen(AppContext& ctx);
  void create(Group& view) override;
  void destroy() override;

 private:
  // The list.
  void loadFavUsers();
  void showList(const Json& rows);
  // The profile page.
  void openProfile(const MemberListEntry& entry);
  void getProfileFav();
  void showProfile();
  void closeProfile();
  void onFavourite(bool add);
  // The quick message.
  void openQuickMessage(const std::string& recipientId);
  void sendQuickMessage(const std::string& text);
  void postQuickMessage();
  void onQuickMessageReply(const QuickMessageReply& reply);
  void closeQuickMessage();

  bool onThisScreen() const { return state_.currentScreen == "fav"; }
  CanvasRect contentArea() const;

  Group* view_ = nullptr;
  Image* back_ = nullptr;      // the header's back button
  Image* pageBack_ = nullptr;  // the profile page's back button
  Sprite* spinner_ = nullptr;
  MemberCards cards_;
  ProfilePage page_;
  QuickMessageBox box_;
  bool profileMode_ = false;
  std::string profileId_;
  AwaitedRequests profileRequests_{requests()};  // for the member tapped last
  Gender profileGender_ = Gender::Missing;
  // The quick message being sent: its payload, its text in codec form and its recipient.
  std::string payload_;
  std::string sentText_;
  std::string recipientId_;
};

}  // namespace velk
