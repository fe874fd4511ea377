/*
 * Reads the service's answer to a quick message and keeps the sent message in the recipient's chat
 * log. quickMessageLogEntry builds a one-row JSON array as text, which appendQuickMessageToChatLog
 * splices into the stored array.
 */
#include "screens/members/quick_message.h"

#include "core/local_files.h"
#include "core/sql.h"

namespace velk {

QuickMessageCaptions QuickMessageCaptions::home() {
  return {3, 18, 19, 20, 98, 99};
}

QuickMessageCaptions QuickMessageCaptions::favourites() {
  return {11, 18, 19, 20, 87, 88};
}

QuickMessageReply readQuickMessageReply(const Json& rows, const QuickMessageCaptions& c) {
  using Outcome = QuickMessageReply::Outcome;
  const Json* row = firstRow(rows);
  auto code = row ? rowNumber(*row, "F1") : std::nullopt;
  // No row or no numeric F1 gives the default reply, as does a code outside 1 to 5.
  if (!code) return {};
  if (*code == 1) return {Outcome::Accepted, c.accepted};
  if (*code == 2) return {Outcome::Refused, c.refused2};
  if (*code == 3) return {Outcome::Refused, c.refused3};
  if (*code == 4) return {Outcome::Refused, c.refused4};
  if (*code == 5) return {Outcome::Refused, c.refused5};
  return {};
}

std::string quickMessageLogEntry(const std::string& codecText, const std::string& senderId,
                                 const std::string& recipientId, const std::string& sentDate) {
  // Built by hand: the members' order is part of the log's format.
  auto str = [](const std::string& s) {
    // Dumping quotes and escapes the value; the replace handler substitutes invalid UTF-8, where
    // the default one would throw.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  return "[{\"ID\":\"0\",\"the_Msg\":" + str(codecText) + ",\"Sender_ID\":" + str(senderId) +
         ",\"User_ID\":" + str(recipientId) + ",\"Sent_Date\":" + str(sentDate) + "}]";
}

bool appendQuickMessageToChatLog(Files& files, const std::string& recipientId,
                                 const std::string& entry) {
  // The id becomes part of the file name, so it is checked before any path is built.
  if (!isDecimalId(recipientId)) return false;
  mkDirChk(files);
  const std::string name = std::string(kMessagesFolder) + "/" + recipientId + ".chat.velk";
  auto old = files.read(Folder::Documents, name);
  auto oldRows = old ? parseRows(*old) : std::nullopt;
  auto newRows = parseRows(entry);
  if (!newRows) return false;
  // A log that is absent, unparsable or without rows is replaced by the entry alone.
  if (!oldRows || oldRows->empty()) return files.writeAtomic(Folder::Documents, name, entry);
  // The log's own append rule: the old array's closing bracket goes, the entry's opening
  // bracket becomes a comma, and every byte before stays as it was.
  std::string text = *old;
  const auto close = text.find_last_of(']');
  text.erase(close);
  // Drops the entry's first character, which must be its bracket: [A] and [B] become [A,B].
  return files.writeAtomic(Folder::Documents, name, text + "," + entry.substr(1));
}

}  // namespace velk
