#pragma once
// `myprofile`: the member's own profile as the service holds it. The photo, the three
// nationality flags (each leads to `nats` with `editedNationality` set), the VIP badge and the
// fifteen free-text rows, each edited in one native box and saved on its own; every save reloads
// the profile and rebuilds the list from the service's values.
#include <memory>
#include <string>

#include "screens/common/blink.h"
#include "screens/common/screen.h"
#include "screens/profile/details_rows.h"
#include "screens/profile/field_editor.h"

namespace velk {

class MyProfileScreen : public Screen {
 public:
  explicit MyProfileScreen(AppContext& ctx) : Screen(ctx) {}
  void create(Group& view) override;
  void destroy() override;

 private:
  // Loading.
  void loadOwnProfile();
  void onProfile(const Json& rows);
  void buildControls();
  void buildList(const Json& profile);
  double buildPhotoAndFlags(Group& content, const Json& profile);
  double buildRow(Group& content, const DetailRow& row, const std::string& shown, double y);
  // Editing.
  void openBox(const DetailRow& row, const std::string& shown);
  void saveDetail();
  void pickNationality(const char* editedNationality);

  Group* view_ = nullptr;
  ScrollView* list_ = nullptr;
  ImageButton* back_ = nullptr;
  ImageButton* attributes_ = nullptr;
  ImageButton* save_ = nullptr;
  Image* noConnection_ = nullptr;
  Sprite* spinner_ = nullptr;
  std::unique_ptr<FieldEditor> editor_;
  BlinkingHints blinking_;  // the edit icons and the flags' pointers
  const DetailRow* editing_ = nullptr;
  std::string editedColumn_;  // the column being edited, always one of the row table's
  std::string shownValue_;    // what the row showed when its box opened
  std::string openedText_;    // what the box opened with: Save sends only a change of it
  double scrollY_ = 0;
};

}  // namespace velk
