#pragma once
// `login`: device sign-in. With a stored member id it first checks the block flag; then it
// signs the device in, fills CurrentUser, and goes to `home` (writing cred.velk), to
// `loadlanguages` when the service asks for the caches to be cleared, or offers the
// reactivation of a deleted account. Captions of screen 1.
#include <functional>
#include <string>
#include <vector>

#include "screens/common/screen.h"

namespace velk {

class LoginScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

  // The texts shown when the member is blocked.
  static constexpr const char* kBlockedText = "You Are Blocked-تم حجبك";

 private:
  void checkBlocked();
  void onBlockedRows(const Json& rows);
  void loginWithUDID();
  void onLoginRows(const Json& rows);
  void loginFailed();
  void reactivate();
  // What leads on from a state the sign-in stops in (a deleted account declined, a refused
  // sign-in, a block): a message and buttons below the logo, replacing any shown before.
  struct WayOn {
    std::string label;
    std::string id;
    std::function<void()> onTap;
  };
  void showWayOn(const std::string& message, const std::vector<WayOn>& buttons);
  void offerReactivation();
  void showDeletedChoices();

  Group* view_ = nullptr;
  Text* status_ = nullptr;
  Sprite* spinner_ = nullptr;
  Image* noConnection_ = nullptr;
  Ref<Group> wayOn_;
};

}  // namespace velk
