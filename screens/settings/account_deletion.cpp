#include "screens/settings/account_deletion.h"

#include "core/app_work.h"
#include "core/state.h"
#include "core/statements_settings.h"
#include "core/web_service.h"

namespace velk {

void startAccountDeletion(AppContext& ctx) {
  auto statement = statements::deleteAccount(ctx.state.user.id);
  if (!statement) return;
  WebService& web = ctx.web;
  ctx.work.update2(*statement, Seal::Update,
                   // The service has ended the account's session; the device forgets its token too,
                   // and the next start signs in afresh.
                   [&web] { web.token().drop(); }, {.mirrorInStatusSlot = true});
}

}  // namespace velk
