#pragma once
// The deletion of the signed-in member's account, sent as the app's own work so that it goes
// on whatever screen is shown meanwhile: a failed transfer sends it again at once. Once the
// service has recorded it, the member is signed out (the token dropped, CurrentUser emptied,
// cred.velk deleted) and `login` opens: the device sign-in then finds the account deleted and
// offers the reactivation, so no screen is left polling with the revoked token and the member
// is never left on an empty screen.
#include "core/context.h"

namespace velk {

// Does nothing when the member id is not a run of decimal digits.
void startAccountDeletion(AppContext& ctx);

}  // namespace velk
