/*
 * Builds the profile statement for one member, sends it, and turns the first row of the reply into
 * `state.viewed`, after which `onFilled` runs. When no statement can be built, the reply has no
 * first row or the call takes its failure path, `onNothing` runs instead.
 */
#include "screens/components/viewed_member_request.h"

#include <memory>

#include "core/context.h"
#include "core/state.h"
#include "core/wire/rows.h"
#include "core/wire/statements_home.h"
#include "engine/engine.h"
#include "screens/components/local_time.h"

namespace velk {

void requestViewedMember(RequestSender& requests, AppContext& ctx, const std::string& memberId,
                         ViewedMemberRequest request) {
  AppState& state = ctx.state;
  auto value = statements::profileValue(state.languageId, memberId, state.user.id);
  if (!value) {
    // Here `onNothing` runs before this function returns, so a caller must be ready for it at
    // once.
    if (request.onNothing) request.onNothing();
    return;
  }
  // Both reply callbacks need the request after this call has returned, so they share one moved
  // copy; `request` is spent from here on.
  auto shared = std::make_shared<ViewedMemberRequest>(std::move(request));
  requests.call(
      Method::getUserProfile, *value,
      [&ctx, shared](const Json& rows) {
        const Json* row = firstRow(rows);
        if (!row) {
          if (shared->onNothing) shared->onNothing();
          return;
        }
        fillViewedMember(ctx.state.viewed, *row, ctx.state.captions,
                         {.captionScreen = shared->captionScreen,
                          .phrases = shared->phrases,
                          .currentYear = currentYear(*ctx.platform.clock),
                          .readJoinDate = shared->readJoinDate});
        if (shared->onFilled) shared->onFilled();
      },
      [shared] {
        if (shared->onNothing) shared->onNothing();
      });
}

}  // namespace velk
