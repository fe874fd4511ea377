#pragma once
// The deletion of the signed-in member's account, sent as the app's own work so that it goes
// on after the settings screen has closed: a failed transfer sends it again at once, any reply
// ends it and drops the member's sign-in token. At the next start the sign-in finds the account
// deleted and offers reactivation.
#include "core/context.h"

namespace velk {

// Does nothing when the member id is not a run of decimal digits.
void startAccountDeletion(AppContext& ctx);

}  // namespace velk
