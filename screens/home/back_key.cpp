/*
 * Picks the answer to a back key by the first rule that fits, so the order matters: the debounce
 * precedes the screens, and on home an open profile wins over an open quick-message box.
 */
#include "screens/home/back_key.h"

namespace velk {

bool platformHasBackKey(const std::string& platform) {
  return platform == "android" || platform == "win";
}

BackKeyAction backKeyAction(const BackKeySituation& s) {
  if (!platformHasBackKey(s.platform)) return BackKeyAction::LeaveToSystem;
  if (s.scene.empty() && !s.sceneClosed) return BackKeyAction::LeaveToSystem;
  if (s.debouncing) return BackKeyAction::Consume;
  if (s.scene == "messages") return BackKeyAction::ScreenGoesBack;
  if (s.scene != "home") return BackKeyAction::OpenHome;
  if (s.profileOpen) return BackKeyAction::CloseProfile;
  if (s.quickMessageOpen) return BackKeyAction::CloseQuickMessage;
  return BackKeyAction::LeaveToSystem;
}

}  // namespace velk
