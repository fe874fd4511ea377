#pragma once
// The send of a quick message, shared by the screens that offer it. The send is the member's
// own work, so it goes on the app's lifetime owner (ctx.work): the chat-log entry of an accepted
// message is written even when the member has left the screen before the reply.
#include <functional>
#include <string>

#include "core/context.h"
#include "core/lifetime.h"
#include "screens/components/quick_message.h"

namespace velk {

struct QuickMessageSend {
  std::string payload;      // the insertMsg value, as built when the member tapped OK
  std::string recipientId;  // whose chat log gets the entry
  std::string codecText;    // the text as sent, in codec form
  QuickMessageCaptions captions;
};

// Posts the message; on an accepted reply appends its entry to the recipient's log. `onReply`
// (with the reply read) and `onFailed` (the reply did not decode) run afterwards on the event
// thread, only while `screen` lives.
void sendQuickMessage(AppContext& ctx, QuickMessageSend send, const Watch& screen,
                      std::function<void(const QuickMessageReply&)> onReply,
                      std::function<void()> onFailed);

}  // namespace velk
