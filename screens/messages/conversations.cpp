/*
 * Builds the rows of the conversation list and words their label and count. For the unread reply
 * the log file name is derived from the member id; for the messages folder it goes the other way,
 * the id coming from the file name and the member's name from the conversation index. The stored
 * flag then decides which wording a row gets.
 */
#include "screens/messages/conversations.h"

#include <map>

#include "core/chat_log.h"
#include "core/conversation_index.h"
#include "core/wire/local_files.h"
#include "core/wire/replies.h"
#include "screens/components/photo_cache.h"
#include "shared/codec.h"

namespace velk::messages {

std::string ConversationRow::label() const {
  std::string out = "ID. " + memberId;
  if (!stored || !name.empty()) out += " - " + name;
  return out;
}

std::string ConversationRow::countText() const {
  return stored ? "" : "(" + std::to_string(unreadCount) + ")";
}

std::vector<ConversationRow> unreadConversations(const Json& rows) {
  std::vector<ConversationRow> out;
  for (auto& unread : wire::unreadConversationsFromRows(rows)) {
    ConversationRow c;
    // Must come before the next line, which moves the member id out of the reply's row.
    c.chatLogFile = chatLogFileName(unread.memberId);
    c.memberId = std::move(unread.memberId);
    c.name = std::move(unread.name);
    c.unreadCount = unread.unreadCount;
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ConversationRow> storedConversations(const Files& files) {
  const auto index = readConversationIndex(files);
  std::map<std::string, ConversationRow> byId;
  std::vector<std::string> ids;
  for (const std::string& name : files.list(Folder::Documents, kMessagesFolder)) {
    if (isChatLogWriteLeftover(name)) continue;
    ConversationRow c;
    c.memberId = memberIdOfChatLog(name);
    c.chatLogFile = name;
    c.stored = true;
    if (auto it = index.find(c.memberId); it != index.end()) c.name = it->second.name;
    // Two files can give the same id, such as "12" and "12.chat.velk". The first one listed makes
    // the row and the id enters ids once, so moving each row out of byId below is sound.
    if (byId.emplace(c.memberId, c).second) ids.push_back(c.memberId);
  }
  sortNewestFirst(ids, index);
  std::vector<ConversationRow> out;
  out.reserve(ids.size());
  for (const auto& id : ids) out.push_back(std::move(byId[id]));
  return out;
}

std::string conversationTitle(const Files& files, const std::string& memberId) {
  const auto index = readConversationIndex(files);
  auto it = index.find(memberId);
  if (it == index.end() || it->second.name.empty()) return "ID. " + memberId;
  return it->second.name;
}

bool anyPhotoCached(const Files& files, const std::vector<ConversationRow>& rows) {
  for (const auto& row : rows) {
    if (files.exists(Folder::Temporary, memberPhotoFile(row.memberId))) return true;
  }
  return false;
}

}  // namespace velk::messages
