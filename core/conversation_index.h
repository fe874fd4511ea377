#pragma once
// What the conversation list knows of each stored conversation beyond its chat log: the other
// member's name (from the unread list, the thread and the profile) and which log grew last.
// Kept in the documents folder as `conversations.velk`, one JSON object by member id:
// {"12": {"name": "Sara", "seq": 7}}; a higher seq grew later. Written whole (atomically) on
// each change; a missing or unreadable file reads as empty and is replaced by the next change,
// while the chat logs themselves are never touched here.
#include <map>
#include <string>
#include <vector>

#include "platform/api/files.h"

namespace velk {

inline constexpr const char* kConversationIndexFile = "conversations.velk";

struct ConversationFacts {
  std::string name;   // "" while no name is known
  long long seq = 0;  // 0 for a log that has not grown since the index began
};

std::map<std::string, ConversationFacts> readConversationIndex(const Files& files);
// Keeps each member's name (by member id); empty names and those already kept change nothing,
// and the file is written once for all.
void rememberConversationNames(Files& files, const std::map<std::string, std::string>& names);
// The member's chat log just grew: the conversation becomes the newest.
void markConversationGrown(Files& files, const std::string& memberId);
// Member ids newest first: by seq, then those without one by their id as a number.
void sortNewestFirst(std::vector<std::string>& memberIds,
                     const std::map<std::string, ConversationFacts>& index);

}  // namespace velk
