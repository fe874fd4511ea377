/*
 * Sends the deletion through ctx.work and, in its callback, clears the local session before moving
 * to the sign-in scene.
 */
#include "screens/settings/account_deletion.h"

#include "core/app_work.h"
#include "core/state.h"
#include "core/web_service.h"
#include "core/wire/local_files.h"
#include "core/wire/statements_settings.h"
#include "engine/scene_manager.h"
#include "platform/api/platform.h"

namespace velk {

void startAccountDeletion(AppContext& ctx) {
  auto statement = statements::deleteAccount(ctx.state.user.id);
  if (!statement) return;
  // The callback captures only ctx, never the screen that asked, so it can run after that screen
  // has closed.
  ctx.work.update2(*statement, Seal::Update,
                   [&ctx] {
                     // The service has ended the account's session; the device signs out too.
                     ctx.web.token().drop();
                     // Cleared before gotoScene, so that login opens with nobody signed in.
                     ctx.state.signOutReset();
                     ctx.platform.files->remove(Folder::Documents, kCredFile);
                     ctx.scenes.gotoScene("login");
                   },
                   {.mirrorInStatusSlot = true});
}

}  // namespace velk
