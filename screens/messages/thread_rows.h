#pragma once
// What the chat thread does with each row: how a stored row is drawn, what a fetched row sets
// off, the highest id a fetch marks read, and the turn of the poll cycle. Pure rules, so the
// thread view only places what they decide.
#include <optional>
#include <string>
#include <vector>

#include "core/chat_log.h"

namespace velk::messages {

enum class RowDrawing { Skip, Text, Emote, Voice, Photo };

// A row of the chat log. Emotes need a number of the table, voice notes a content, photos a
// plain name whose file is in the temporary folder (`photoCached` reports that). Invitations
// and unknown kinds are never drawn.
RowDrawing historyDrawing(const MessageRow& row, bool photoCached);

enum class FetchAction { Skip, Text, Emote, DownloadVoice, DownloadPhoto, OfferInvitation };

// A row of a fetch reply: drawn as new, downloaded first, offered as an invitation, or only
// stored. Media whose name is not a plain file name are only stored.
FetchAction fetchAction(const MessageRow& row);

// Whether a voice or photo row may download and play its file: a plain name.
bool mediaNameUsable(const MessageRow& row);

// The other member's rows stand on the left, every other row (own ones) on the right.
bool isOtherMembersRow(const MessageRow& row, const std::string& otherId);

// The highest ID of a fetch, compared as numbers, as decimal digits; nullopt when no row has
// an ID that is a run of decimal digits (nothing is then marked read).
std::optional<std::string> highestFetchedId(const std::vector<MessageRow>& rows);

// One turn of the poll cycle, 5 s after a fetch reply.
enum class PollTurn {
  WaitAgain,  // no unread message anywhere: check again in 5 s
  Fetch,      // unread messages and the thread on screen: fetch after 500 ms
  End,        // unread messages but no thread view shown: the cycle ends
};
PollTurn nextPollTurn(int unreadMessageCount, bool threadViewShown);

// Where a date under an icon is centred: under the icon, moved in just enough that the whole
// date stays inside the thread view (dates are wider than the icons at the edges).
double dateCentreX(double iconX, double dateWidth, double viewWidth);

inline constexpr int kPollPeriodMs = 5000;
// The most rows one fetch of a thread takes from its reply; the rest come with the next fetch.
inline constexpr std::size_t kFetchedRowsPerSlice = 200;
inline constexpr int kFetchDelayMs = 500;

}  // namespace velk::messages
