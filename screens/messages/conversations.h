#pragma once
// The two sources of the conversation list: the unread list the service sends, and the stored
// list built from the chat logs on the device.
#include <string>
#include <vector>

#include "core/wire/rows.h"
#include "platform/api/files.h"

namespace velk::messages {

// The most conversations the list shows from one unread reply; the rest stay unread on the
// service and are listed once these are read.
inline constexpr std::size_t kListedConversations = 200;

struct ConversationRow {
  std::string memberId;       // as the reply or the file name gives it
  std::string name;           // User_Name through reClean; stored rows: the name kept, or ""
  long long unreadCount = 0;  // 0 for stored rows
  std::string chatLogFile;    // "<id>.chat.velk"
  bool stored = false;

  // "ID. 12 - A" for unread rows and stored ones whose name is kept, else "ID. 12".
  std::string label() const;
  // "(3)", or "" for stored rows.
  std::string countText() const;
};

// One row per member of the unread-list reply (core/wire/replies.h), in reply order.
std::vector<ConversationRow> unreadConversations(const Json& rows);

// One row per file of the messages folder, the conversation whose log grew last first (then
// the rest by member id as a number), with the member's name where one is kept
// (conversation_index.h): the member id is the file name without ".chat.velk" (the whole name
// when it does not end so). Folders and the leftovers of an interrupted log write are not
// conversations.
std::vector<ConversationRow> storedConversations(const Files& files);

// A thread's title: the member's kept name, or "ID. <id>" while none is known.
std::string conversationTitle(const Files& files, const std::string& memberId);

// Whether any of the rows' members has a photo in the photo cache.
bool anyPhotoCached(const Files& files, const std::vector<ConversationRow>& rows);

}  // namespace velk::messages
