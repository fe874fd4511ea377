#pragma once
// The one step screen behind `updateprofile`, `interestedin` and `search`: a title with the
// step number, Next above a scrolling step area of radio buttons, Save (or finish) below it,
// and after the last step, where the table has one, a page of four numeric fields. Everything
// that differs between the three is its WalkerSetup.
//
// The lookup groups come from the screen's cache file when it decodes, else from the service,
// whose reply text then replaces the file. Requests and timers end with the screen.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "screens/common/screen.h"
#include "screens/profile/step_walker.h"

namespace velk {

class StepScreen : public Screen {
 public:
  StepScreen(AppContext& ctx, const WalkerSetup& setup);
  void create(Group& view) override;
  void destroy() override;

 private:
  // Creation.
  void buildControls(Group& view);
  std::map<std::string, std::string> valuesFromCurrentUser() const;
  // The stored preferences, read before the groups on `interestedin`.
  void readStoredPreferences();
  void onStoredPreferences(const Json& rows);
  // The lookup groups: the cache file first when `cacheFirst`, else the service.
  void loadLookupGroups(bool cacheFirst);
  void onLookupReply(const std::string& text);
  // Showing.
  void showStep();
  void showRangePage();
  void setTitle();
  // Handlers.
  void onPick(const std::string& value);
  void fillSearchFilter();
  void onNext();
  void onBack();
  void finish();
  void restoreAfterRefusal();
  std::vector<std::string> rangeTexts() const;

  const WalkerSetup& setup_;
  StepWalker walker_;
  Group* view_ = nullptr;
  Text* title_ = nullptr;
  ImageButton* next_ = nullptr;
  ImageButton* save_ = nullptr;
  ImageButton* back_ = nullptr;
  ScrollView* area_ = nullptr;
  Sprite* spinner_ = nullptr;
  std::vector<TextInput*> rangeFields_;
  bool finishing_ = false;
};

}  // namespace velk
