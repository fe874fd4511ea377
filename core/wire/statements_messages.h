#pragma once
// The statements and body values of the chat: the conversation list, the thread's fetch and
// marking read, sending, the invitation approval, report, block and the profile request. A
// builder that needs an id returns nullopt when it is not a run of decimal digits; the caller
// then sends nothing.
#include <optional>
#include <string>

#include "core/wire/statements_home.h"

namespace velk::statements {

// Who has sent the member messages that are still unread, with the count per sender.
std::optional<std::string> unreadConversations(const std::string& userId);

// The other member's unread messages to the member, oldest first.
std::optional<std::string> threadUnread(const std::string& otherId, const std::string& userId);

// Marks read the other member's messages to the member up to `highestId`.
std::optional<std::string> markThreadRead(const std::string& highestId, const std::string& otherId,
                                          const std::string& userId);

// Marks accepted the first invitation row with this room name. The room name comes from
// another member, so it stands as a literal with its quotes doubled.
std::string approveInvitation(const std::string& roomName);

// The `I_U_C` value: sender, recipient, content and kind joined by "#". The content is in
// codec form or an app-made file name or emote number, so it holds no "#"; one that does, or
// a kind that is not digits, gives nullopt.
std::optional<std::string> sendMessageValue(const std::string& senderId,
                                            const std::string& recipientId,
                                            const std::string& content, const std::string& kind);

// The `U1` value of a report. (The block and profile values are the member actions' own:
// statements_home.h.)
std::optional<std::string> reportValue(const std::string& reportedId);

}  // namespace velk::statements
