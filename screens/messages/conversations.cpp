#include "screens/messages/conversations.h"

#include "core/chat_log.h"
#include "core/local_files.h"
#include "screens/components/photo_cache.h"
#include "shared/codec.h"

namespace velk::messages {

std::string ConversationRow::label() const {
  std::string out = "ID. " + memberId;
  if (!stored) out += " - " + name;
  return out;
}

std::string ConversationRow::countText() const {
  return stored ? "" : "(" + unreadCount + ")";
}

std::vector<ConversationRow> unreadConversations(const Json& rows) {
  std::vector<ConversationRow> out;
  if (!rows.is_array()) return out;
  for (const Json& row : rows) {
    auto sender = rowText(row, "Sender_ID");
    if (!sender) continue;
    ConversationRow c;
    c.memberId = *sender;
    c.name = reClean(rowString(row, "User_Name"));
    c.unreadCount = rowString(row, "TheCount");
    c.chatLogFile = chatLogFileName(*sender);
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ConversationRow> storedConversations(const Files& files) {
  std::vector<ConversationRow> out;
  for (const std::string& name : files.list(Folder::Documents, kMessagesFolder)) {
    if (isChatLogWriteLeftover(name)) continue;
    ConversationRow c;
    c.memberId = memberIdOfChatLog(name);
    c.chatLogFile = name;
    c.stored = true;
    out.push_back(std::move(c));
  }
  return out;
}

bool anyPhotoCached(const Files& files, const std::vector<ConversationRow>& rows) {
  for (const auto& row : rows) {
    if (files.exists(Folder::Temporary, memberPhotoFile(row.memberId))) return true;
  }
  return false;
}

}  // namespace velk::messages
