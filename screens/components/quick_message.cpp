/*
 * Turns an insertMsg reply code into an outcome with its alert phrase, and builds and stores the
 * chat-log entry of an accepted message. Reading a reply changes nothing; only the append touches
 * files.
 */
#include "screens/components/quick_message.h"

#include "core/chat_log.h"
#include "core/wire/local_files.h"
#include "core/wire/message_rows.h"
#include "core/wire/replies.h"
#include "core/wire/sql.h"

namespace velk {

QuickMessageCaptions QuickMessageCaptions::home() {
  return {3, 18, 19, 20, 98, 99};
}

QuickMessageCaptions QuickMessageCaptions::favourites() {
  return {11, 18, 19, 20, 87, 88};
}

QuickMessageReply readQuickMessageReply(const Json& rows, const QuickMessageCaptions& c) {
  using Outcome = QuickMessageReply::Outcome;
  auto code = wire::resultCode(rows);
  if (!code) return {};
  // With the home captions, code 4 gives Refused with phrase 98; a code such as 7 passes every
  // test and ends as Unknown with phrase 0.
  if (*code == 1) return {Outcome::Accepted, c.accepted};
  if (*code == 2) return {Outcome::Refused, c.refused2};
  if (*code == 3) return {Outcome::Refused, c.refused3};
  if (*code == 4) return {Outcome::Refused, c.refused4};
  if (*code == 5) return {Outcome::Refused, c.refused5};
  return {};
}

std::string quickMessageLogEntry(const std::string& codecText, const std::string& senderId,
                                 const std::string& recipientId, const std::string& sentDate) {
  // The chat's own row of a sent message, without a kind: the chat shows it as text.
  return wire::ownRowText(codecText, senderId, recipientId, sentDate, std::nullopt);
}

bool appendQuickMessageToChatLog(Files& files, const std::string& recipientId,
                                 const std::string& entry) {
  // The id becomes part of a file name, so it is checked before the folder or a log is touched.
  if (!isDecimalId(recipientId)) return false;
  ensureMessagesFolder(files);
  return appendToChatLog(files, chatLogFileName(recipientId), entry);
}

}  // namespace velk
