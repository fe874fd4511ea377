#pragma once
// The replies the screens act on, other than member records and message rows, mapped to the
// typed records of core/model.h: the one place on the app side that spells their keys. Every
// mapper accepts any JSON value and never throws; what does not decode gives nullopt or nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"
#include "core/wire/rows.h"

namespace velk::wire {

// The result code `F1` of a reply's first row (a send, a quick message): nullopt when there is
// no row or no numeric code.
std::optional<double> resultCode(const Json& rows);

// The announcement of a reply, when its first row has an ID greater than 0 (a whole number
// that br.br can record).
std::optional<Announcement> announcementFromRows(const Json& rows);

// One entry per element of the unread-list reply that has a Sender_ID, in reply order; a count
// that is not a whole number counts as 0.
std::vector<UnreadConversation> unreadConversationsFromRows(const Json& rows);

// Whether a thread fetch returned message rows (its first row carries an ID) rather than a
// reply meaning "none".
bool carriesMessageRows(const Json& rows);

// The lookup values' groups of a reply or cache text (a JSON array whose first element carries
// `F1`: groups joined by "#"); nullopt when it is not such an array.
std::optional<std::vector<std::string>> lookupGroupsFromText(std::string_view text);

}  // namespace velk::wire
