#pragma once
// The two sources of the conversation list: the unread list the service sends, and the stored
// list built from the chat logs on the device.
#include <string>
#include <vector>

#include "core/rows.h"
#include "platform/api/files.h"

namespace velk::messages {

// The most conversations the list shows from one unread reply; the rest stay unread on the
// service and are listed once these are read.
inline constexpr std::size_t kListedConversations = 200;

struct ConversationRow {
  std::string memberId;     // as the reply or the file name gives it
  std::string name;         // the unread list's User_Name through reClean; "" for stored rows
  std::string unreadCount;  // TheCount; "" for stored rows
  std::string chatLogFile;  // "<id>.chat.velk"
  bool stored = false;

  // "ID. 12 - A" for unread rows, "ID. 12" for stored ones.
  std::string label() const;
  // "(3)", or "" for stored rows.
  std::string countText() const;
};

// One row per element of the unread-list reply that has a Sender_ID, in reply order.
std::vector<ConversationRow> unreadConversations(const Json& rows);

// One row per file of the messages folder in the order the folder lists them: the member id is
// the file name without ".chat.velk" (the whole name when it does not end so). Folders and the
// leftovers of an interrupted log write are not conversations.
std::vector<ConversationRow> storedConversations(const Files& files);

// Whether any of the rows' members has a photo in the photo cache.
bool anyPhotoCached(const Files& files, const std::vector<ConversationRow>& rows);

}  // namespace velk::messages
