#pragma once
// `intro`: the first screen. Shows the logo while it fetches the global settings row, stores
// the contact details and the member count, stops at an update prompt when the store has a
// newer version, and otherwise routes by the local files: velk.ini or cred.velk ->
// `loadlanguages`, neither -> `language`.
#include "screens/common/screen.h"

namespace velk {

class IntroScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

 private:
  void fetchSettings();
  void onSettings(const Json& rows);
  void showUpdatePrompt();
  void route();

  Group* view_ = nullptr;
};

}  // namespace velk
