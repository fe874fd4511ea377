/*
 * The first matching test wins, so their order is the rule: leaving before the first screen
 * ignores the debounce, and an open profile goes ahead of the box.
 */
#include "screens/home/back_key.h"

namespace velk {

BackKeyAction backKeyAction(const BackKeySituation& s) {
  if (s.scene.empty() && !s.sceneClosed) return BackKeyAction::LeaveToSystem;
  if (s.debouncing) return BackKeyAction::Consume;
  if (s.scene == "messages") return BackKeyAction::ScreenGoesBack;
  if (s.scene != "home") return BackKeyAction::OpenHome;
  if (s.profileOpen) return BackKeyAction::CloseProfile;
  if (s.quickMessageOpen) return BackKeyAction::CloseQuickMessage;
  return BackKeyAction::LeaveToSystem;
}

}  // namespace velk
