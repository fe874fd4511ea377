#pragma once
// The full profile page of a member: join date, photo (with its enlarged view), the favourite
// and message buttons, the VIP badge and the 56 attribute rows, drawn from `ViewedMember` into
// a scroll view. One component for every screen that shows a profile; a style says how each
// screen's page differs (captions, photo mode, buttons, placeholders, panels).
//
// Ownership: the page's view is a child of the parent group given to show() and dies with it
// or with remove(). Action callbacks run from taps on the page, on the event thread, only
// while the view exists.
#include <functional>
#include <string>

#include "core/context.h"
#include "core/model.h"
#include "engine/engine.h"
#include "screens/common/fit_to_box.h"
#include "screens/components/viewed_member_fill.h"

namespace velk {

enum class FavouriteButtons {
  ByDidILike,  // add when likedByMe is not 1, remove when it is
  RemoveOnly,  // always the remove button (the favourites list)
  None,
};

enum class PhotoPlaceholder {
  ByGender,  // images/general/user2.png for gender 2, user1.png otherwise
  Neutral,   // images/general/user.png
};

struct ProfilePageStyle {
  int captionScreen = 3;
  ProfilePhrases phrases = ProfilePhrases::homeAndFavourites();
  std::string idPrefix = "home.profile";  // ids of the page's objects, for testers
  bool joinDateLine = true;
  FitMode photoMode = FitMode::Fit;
  bool enlargeOnTap = true;
  PhotoPlaceholder placeholder = PhotoPlaceholder::ByGender;
  FavouriteButtons favourite = FavouriteButtons::ByDidILike;
  bool messageButton = true;  // still hidden when allowsMessages is 0
  Color rowPanel = Color::rgb255(248, 248, 255);
  bool nameAndDiseasesSingleLine = false;  // rows 1 and 29 as single lines
  bool scrollBothWays = true;

  static ProfilePageStyle home();
  static ProfilePageStyle favourites();
  static ProfilePageStyle messages();
};

struct ProfilePageActions {
  std::function<void(bool add)> onFavourite;  // the add (true) or remove (false) button
  std::function<void()> onMessage;
};

class ProfilePage {
 public:
  ProfilePage(AppContext& ctx, ProfilePageStyle style, ProfilePageActions actions);
  ~ProfilePage();
  ProfilePage(const ProfilePage&) = delete;
  ProfilePage& operator=(const ProfilePage&) = delete;

  // Replaces any page shown before by the page of the current `ViewedMember` in a new scroll
  // view covering `area` of `parent`. `memberId` names the cached photo; `gender` (the list
  // entry's) picks the placeholder when none is cached.
  void show(Group& parent, const CanvasRect& area, const std::string& memberId, Gender gender);
  void remove();
  bool isOpen() const { return static_cast<bool>(view_); }
  void setVisible(bool visible);
  // Hides both favourite buttons until the page is drawn again (after a favourite action).
  void hideFavouriteButtons();
  ScrollView* view() const { return view_.get(); }

 private:
  void drawHead(Group& page, double& y, const std::string& memberId, Gender gender);
  void drawRows(Group& page, double y);
  void showEnlarged();
  void closeEnlarged();

  AppContext& ctx_;
  ProfilePageStyle style_;
  ProfilePageActions actions_;
  Ref<ScrollView> view_;
  Ref<Group> page_;
  Ref<DisplayObject> enlarged_;
  Ref<DisplayObject> addButton_;
  Ref<DisplayObject> removeButton_;
  std::string photoPath_;
};

}  // namespace velk
