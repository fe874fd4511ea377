#pragma once
// `home` as it stands until the member list arrives: the header band with the unread counter
// and the member count, and a menu holding the sign-out entry. Captions of screen 3.
#include "screens/common/screen.h"

namespace velk {

class HomeScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

 private:
  void buildMenu(Group& view);
  void refreshCounter();
  void askSignOut();

  Text* unread_ = nullptr;
  Group* menu_ = nullptr;
};

}  // namespace velk
