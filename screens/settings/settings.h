#pragma once
// `settings`: the five account flags as check boxes over a pending copy, Save, Unblock all and
// Delete account. Captions of screen 21. The flags reach `CurrentUser` only once the service
// has taken the update. The flags' update and the account deletion go on after the screen has
// closed (the app's own work sends them until they are through); Unblock all ends with the
// screen.
#include "core/wire/statements_settings.h"
#include "screens/common/screen.h"

namespace velk {

class SettingsScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

 private:
  void addBox(Group& view, std::size_t box, double y);
  ImageButton* addButton(Group& view, int phrase, double y, bool primary, const std::string& id,
                         std::function<void()> onTap);
  void onBoxChanged(std::size_t box, bool on);
  void save();
  void askUnblockAll();
  void unblockAll();
  void askDeleteAccount();
  void deleteAccount();

  statements::AccountFlagValues pending_{};
  bool changed_ = false;
  Sprite* spinner_ = nullptr;
  ImageButton* unblock_ = nullptr;
};

}  // namespace velk
