/*
 * Posts a quick message and handles its reply in two steps: the log entry of an accepted message
 * is written first, whatever the state of `screen`, and the callback follows only if `screen` is
 * alive.
 */
#include "screens/components/quick_message_send.h"

#include "core/app_work.h"
#include "core/state.h"
#include "platform/api/platform.h"
#include "screens/components/local_time.h"

namespace velk {

void sendQuickMessage(AppContext& ctx, QuickMessageSend send, const Watch& screen,
                      std::function<void(const QuickMessageReply&)> onReply,
                      std::function<void()> onFailed) {
  // Copied beforehand because `send` is moved into the reply handler within the same call, where
  // the order of evaluating arguments is not fixed.
  const std::string payload = send.payload;
  ctx.work.call(
      Method::insertMsg, payload,
      [&ctx, send = std::move(send), screen, onReply = std::move(onReply)](const Json& rows) {
        const QuickMessageReply reply = readQuickMessageReply(rows, send.captions);
        if (reply.outcome == QuickMessageReply::Outcome::Accepted) {
          // The sender and the date are read when the reply arrives, not when the message is
          // posted.
          appendQuickMessageToChatLog(
              *ctx.platform.files, send.recipientId,
              quickMessageLogEntry(send.codecText, ctx.state.user.id, send.recipientId,
                                   sentDateNow(*ctx.platform.clock)));
        }
        if (!screen.expired() && onReply) onReply(reply);
      },
      [screen, onFailed = std::move(onFailed)] {
        if (!screen.expired() && onFailed) onFailed();
      });
}

}  // namespace velk
