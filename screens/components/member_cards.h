#pragma once
// The member cards of a member list in one vertically scrolling view: photo (from the photo
// cache, downloaded when missing), name cut to 240 units, online mark, flags, the key facts and
// the action buttons. One component for every screen that lists members (`home`, `fav`); a
// style says how each screen's cards differ.
//
// Ownership: the list view is a child of the parent group given to show() and dies with it or
// with remove()/the next show(). Photo downloads and their delays that finish after that (or
// after the component is gone) draw nothing. Action callbacks run from taps, on the event
// thread, with a copy of the tapped entry.
#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/lifetime.h"
#include "core/wire/member_list_rows.h"
#include "core/wire/statements_home.h"
#include "engine/engine.h"
#include "screens/common/fit_to_box.h"
#include "screens/components/member_list.h"
#include "screens/components/photo_cache.h"

namespace velk {

enum class CardPlaceholders {
  Home,        // no file: user1.png for gender 0 or 1, user2.png otherwise; failed: user.png
  Favourites,  // no file: by gender and hijab (female1/female2, male, user); failed: user.png
};

struct CardStyle {
  int captionScreen = 3;
  std::string idPrefix = "home.card";  // a card's objects are <prefix>.<id>.<part>
  double height = 1000;
  double gap = 25;
  bool tintGender2 = true;   // cards of gender 2 in the light tint
  bool skipOwnEntry = true;  // no card for the signed-in member
  FitMode photoMode = FitMode::Fit;
  double cachedBoxW = 350, cachedBoxH = 600;
  double downloadedBoxW = 300, downloadedBoxH = 450;
  CardPlaceholders placeholders = CardPlaceholders::Home;
  bool framesOnFailure = false;  // frames around the placeholder of a failed download
  bool photoOpensProfile = true;
  bool refreshCachedPhotos = true;  // up to two per run (photoRefreshCount)
  int downloadDelayMs = 250;
  bool idWhenNameEmpty = true;   // "ID. <id>" for an empty name
  bool flagsBelowPhoto = false;  // else at the bottom of the photo column
  bool notesAndDistance = true;
  bool genderIcon = true;
  bool blockButton = true;
  bool buttonCaptions = true;
  // The most cards shown: home lists as many members as it asks the service for; entries past
  // them get no card. 0: a card for every entry.
  std::size_t maxCards = statements::kListedMembers;

  static CardStyle home();
  static CardStyle favourites();
};

struct CardActions {
  std::function<void(const MemberListEntry&)> onProfile;  // the photo or the profile button
  std::function<void(const MemberListEntry&)> onMessage;
  std::function<void(const MemberListEntry&)> onBlock;
};

class MemberCards {
 public:
  MemberCards(AppContext& ctx, CardStyle style, CardActions actions);
  ~MemberCards();
  MemberCards(const MemberCards&) = delete;
  MemberCards& operator=(const MemberCards&) = delete;

  // Removes the previous list view and draws a card per entry (skipping the signed-in member's
  // when the style says so), up to the style's maxCards, in a new scroll view covering `area` of
  // `parent`.
  void show(Group& parent, const CanvasRect& area, std::vector<MemberListEntry> entries);
  // Removes the view; later photo completions draw nothing.
  void remove();
  bool exists() const { return static_cast<bool>(view_); }
  void setVisible(bool visible);
  bool isVisible() const;
  ScrollView* view() const { return view_.get(); }
  const std::vector<MemberListEntry>& entries() const { return entries_; }
  // Hides the block button of that member's card (once the block is under way).
  void hideBlockButton(const std::string& memberId);

 private:
  void drawCard(Group& content, std::size_t index, double top);
  void drawPhoto(std::size_t index, double x, double y);
  void drawDownloaded(std::size_t index, double x, double y, PhotoDownload outcome,
                      const std::optional<AssetRef>& photo);
  std::string placeholderFor(const MemberListEntry& entry, PhotoDownload outcome) const;
  void drawPhotoImage(Group& card, std::size_t index, const std::string& path, PhotoSize size,
                      double x, double y, bool frames, bool opensProfile);
  Color cardColour(const MemberListEntry& entry) const;
  Group* cardGroup(std::size_t index) const;
  std::string partId(std::size_t index, const char* part) const;

  AppContext& ctx_;
  CardStyle style_;
  CardActions actions_;
  std::vector<MemberListEntry> entries_;
  std::vector<Ref<Group>> cards_;  // by entry index; empty Refs for skipped entries
  Ref<ScrollView> view_;
  Lifetime life_;  // renewed with each list, so that old downloads find nothing to draw on
};

}  // namespace velk
