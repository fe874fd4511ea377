/*
 * Turns a message row, or the state of the poll, into a decision that the thread view carries out.
 * Stored rows go through one switch and fetched rows through another, since a fetched voice note
 * or photo must be downloaded before it can be drawn. Results depend on the arguments alone, so
 * the caller looks up the photo's file and the unread count first.
 */
#include "screens/messages/thread_rows.h"

#include <algorithm>

#include "core/wire/sql.h"
#include "screens/messages/emote_table.h"
#include "screens/messages/media_names.h"

namespace velk::messages {

bool mediaNameUsable(const MessageRow& row) {
  return isPlainMediaName(row.content);
}

RowDrawing historyDrawing(const MessageRow& row, bool photoCached) {
  switch (row.kind()) {
    case MessageKind::Text:
      return RowDrawing::Text;
    case MessageKind::Emote:
      return emoteOfContent(row.content) ? RowDrawing::Emote : RowDrawing::Skip;
    case MessageKind::VoiceRaised:
    case MessageKind::VoiceNote:
      // Drawn without asking for the file, which is looked up when the icon is tapped; a photo
      // needs its file now, for its size.
      return row.content.empty() ? RowDrawing::Skip : RowDrawing::Voice;
    case MessageKind::Photo:
      return mediaNameUsable(row) && photoCached ? RowDrawing::Photo : RowDrawing::Skip;
    case MessageKind::Invitation:
    case MessageKind::Other:
      return RowDrawing::Skip;
  }
  return RowDrawing::Skip;
}

FetchAction fetchAction(const MessageRow& row) {
  // Rows without a code are quick messages, which a fetch stores but does not draw.
  if (!row.givenKind) return FetchAction::Skip;
  switch (row.kind()) {
    case MessageKind::Text:
      return FetchAction::Text;
    case MessageKind::Emote:
      return emoteOfContent(row.content) ? FetchAction::Emote : FetchAction::Skip;
    case MessageKind::VoiceRaised:
    case MessageKind::VoiceNote:
      return mediaNameUsable(row) ? FetchAction::DownloadVoice : FetchAction::Skip;
    case MessageKind::Photo:
      return mediaNameUsable(row) ? FetchAction::DownloadPhoto : FetchAction::Skip;
    case MessageKind::Invitation:
      return row.content.empty() ? FetchAction::Skip : FetchAction::OfferInvitation;
    case MessageKind::Other:
      return FetchAction::Skip;
  }
  return FetchAction::Skip;
}

bool isOtherMembersRow(const MessageRow& row, const std::string& otherId) {
  return row.senderId == otherId;
}

std::optional<std::string> highestFetchedId(const std::vector<MessageRow>& rows) {
  std::optional<std::string> best;
  for (const auto& row : rows) {
    if (!isDecimalId(row.id)) continue;
    // Leading zeros go so that length ranks the numbers: "007" becomes "7". The min keeps the last
    // digit of an all-zero id, so "000" becomes "0".
    std::string id = row.id.substr(std::min(row.id.find_first_not_of('0'), row.id.size() - 1));
    // Equal-length digit runs compare as numbers when compared as texts.
    if (!best || id.size() > best->size() || (id.size() == best->size() && id > *best)) best = id;
  }
  return best;
}

double dateCentreX(double iconX, double dateWidth, double viewWidth) {
  constexpr double kMargin = 20;
  const double low = kMargin + dateWidth / 2, high = viewWidth - kMargin - dateWidth / 2;
  // Must come before the clamp, which is undefined when low exceeds high.
  if (low > high) return viewWidth / 2;  // wider than the view: centred
  // A date 300 wide in a view of 1000 may centre from 170 to 830, so an icon at 150 gives 170.
  return std::clamp(iconX, low, high);
}

PollTurn nextPollTurn(int unreadMessageCount, bool threadViewShown) {
  if (unreadMessageCount <= 0) return PollTurn::WaitAgain;
  // After End the thread view starts a new cycle once an open thread shows again.
  return threadViewShown ? PollTurn::Fetch : PollTurn::End;
}

}  // namespace velk::messages
