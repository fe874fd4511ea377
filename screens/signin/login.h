#pragma once
// `login`: device sign-in. With a stored member id it first checks the block flag; then it
// signs the device in, fills CurrentUser, and goes to `home` (writing cred.velk), to
// `loadlanguages` when the service asks for the caches to be cleared, or offers the
// reactivation of a deleted account. Captions of screen 1.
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

  Group* view_ = nullptr;
  Text* status_ = nullptr;
  Sprite* spinner_ = nullptr;
  Image* noConnection_ = nullptr;
};

}  // namespace velk
