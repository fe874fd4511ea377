#pragma once
// `profile`: the member's own corner. The photo (camera or library, rendered to JPEG and
// uploaded), name, phone and e-mail edited in one native field and saved in one update, the
// device position recorded on the service, and the ways to the details, the attribute editor
// and the partner preferences. CurrentUser changes only once the service has taken the save.
#include <memory>
#include <string>

#include "screens/common/blink.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/screen.h"
#include "screens/profile/field_editor.h"

namespace velk {

class ProfileHubScreen : public Screen {
 public:
  explicit ProfileHubScreen(AppContext& ctx) : Screen(ctx) {}
  void create(Group& view) override;
  void destroy() override;

 private:
  enum class Row { Name, Phone, Email };

  // Creation.
  void buildTexts(Group& view);
  void buildButtons(Group& view);
  void loadProfilePhoto();
  Image* newHint(Group& parent, const std::string& image, double x, double y,
                 const std::string& id);
  void askCameraPermissions();
  // Editing the three texts.
  void editRow(Row row);
  void endEditing();
  void showRow(Row row, const std::string& text);
  // Saving.
  void saveTexts();
  // The photo.
  void takePhoto();
  void pickPhoto();
  void onPhotoTaken(bool ok, const std::string& captureFile);
  void onPhotoPicked(bool ok);
  // Draws the temporary-folder photo at most maxWidth x maxHeight and renders it into the own
  // photo file; false (the file untouched) when it is no readable image.
  bool renderOwnPhoto(const std::string& sourceFile, double maxWidth, double maxHeight,
                      FitMode mode);
  void uploadPhoto();
  void showPhotoAgain();
  // The position.
  void savePosition();
  void onFix(const GeoFix& fix);
  void closeMap();

  Group* view_ = nullptr;
  Group* photoArea_ = nullptr;
  Text* name_ = nullptr;
  Text* phone_ = nullptr;
  Text* email_ = nullptr;
  Rect* map_ = nullptr;
  Sprite* saveSpinner_ = nullptr;
  Sprite* photoSpinner_ = nullptr;
  Image* noConnection_ = nullptr;
  std::unique_ptr<FieldEditor> editor_;
  BlinkingHints hints_;
  std::string pendingName_, pendingPhone_, pendingEmail_, pendingPwd_;
  Row editing_ = Row::Name;
  bool isEditing_ = false;
  bool saving_ = false;
  bool locating_ = false;
  int locationAttempts_ = 0;
};

}  // namespace velk
