#include "screens/settings/account_deletion.h"

#include "core/app_work.h"
#include "core/state.h"
#include "core/statements_settings.h"

namespace velk {

void startAccountDeletion(AppContext& ctx) {
  auto statement = statements::deleteAccount(ctx.state.user.C_User_ID);
  if (!statement) return;
  ctx.work.update2(*statement, Seal::Update,
                   [] {
                     // The service has the deletion: this is where the device's session of the
                     // deleted account ends.
                   },
                   {.updatedF = true});
}

}  // namespace velk
