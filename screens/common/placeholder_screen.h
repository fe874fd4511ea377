#pragma once
// A screen that is not built yet: it takes its name as the current screen, shows the name and
// a back button to `home`, so that every entry of the home menu leads somewhere. Each is
// replaced by its real screen in the registry.
#include <string>

#include "screens/common/screen.h"

namespace velk {

class PlaceholderScreen : public Screen {
 public:
  PlaceholderScreen(AppContext& ctx, std::string name) : Screen(ctx), name_(std::move(name)) {}
  void create(Group& view) override;

 private:
  std::string name_;
};

}  // namespace velk
