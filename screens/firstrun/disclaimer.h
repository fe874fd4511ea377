#pragma once
// `disclaimer` and its twin `disclaimer2`: the app's terms (captions of screen 16) in a
// scrolling area with an accept button. Accepting writes velk.ini with the current language
// and goes to `gender` (first run) or back to `home` (from the home menu).
#include "screens/common/screen.h"

namespace velk {

class DisclaimerScreen : public Screen {
 public:
  // `fromMenu` makes it `disclaimer2`.
  DisclaimerScreen(AppContext& ctx, bool fromMenu) : Screen(ctx), fromMenu_(fromMenu) {}
  void create(Group& view) override;

 private:
  void accept();

  bool fromMenu_;
  bool accepted_ = false;
};

}  // namespace velk
