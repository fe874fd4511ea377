#pragma once
// The chat logs: one file per other member, `messages/<id>.chat.velk` in the documents folder,
// holding the whole conversation of both directions as one JSON array of rows, oldest first.
// The server keeps a message only until the recipient's app has fetched it, so these files are
// the history; nothing here ever drops a row.
//
// Every write replaces the file through a temporary file and a rename, so a crash during an
// append leaves the old log or the new one, never half a file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_scan.h"
#include "core/rows.h"
#include "engine/platform/clock.h"
#include "engine/platform/files.h"

namespace velk {

inline constexpr const char* kChatLogSuffix = ".chat.velk";

// Message kinds (`Msg_Type`).
enum class MessageKind { Text, Photo, VoiceRaised, VoiceNote, Emote, Invitation, Other };

// One message as the server returns it and the log stores it. Numbers in a reply are read as
// their decimal text.
struct MessageRow {
  std::string ID;
  std::string the_Msg;
  std::string Sender_ID;
  std::string User_ID;
  std::string Sent_Date;
  std::optional<std::string> Msg_Type;  // absent in rows the quick message writes

  // Code 1 or no code is text; 2 photo; 3 voice note played raised; 5 voice note; 4 emote;
  // 6 invitation; anything else Other.
  MessageKind kind() const;
  static MessageRow fromJson(const Json& row);
};

// "<memberId>.chat.velk".
std::string chatLogFileName(const std::string& memberId);
// The log's name inside the documents folder: "messages/<fileName>".
std::string chatLogPath(const std::string& fileName);
// The member id of a log file name: the name without ".chat.velk" (the whole name when it does
// not end so).
std::string memberIdOfChatLog(const std::string& fileName);

struct ChatLog {
  enum class State { Missing, Undecodable, Rows };
  State state = State::Missing;
  std::vector<MessageRow> rows;  // array elements that are objects, in file order
};

// Reads and decodes a whole log. A file that is not a JSON array is Undecodable (the thread
// deletes it); the file is never changed here.
ChatLog readChatLog(const Files& files, const std::string& fileName);

// A log read whole and checked as readChatLog would decode it, whose rows are decoded one at a
// time when asked for: a thread opens a long conversation without decoding all of it.
class ChatLogRows {
 public:
  // Reads the log; the file is never changed here.
  static ChatLogRows read(const Files& files, const std::string& fileName);

  ChatLog::State state() const { return state_; }
  // The array elements that are objects, in file order, as readChatLog gives them.
  std::size_t size() const { return spans_.size(); }
  // Row `index`, decoded now; nullopt for an index out of range.
  std::optional<MessageRow> row(std::size_t index) const;
  // The row's length in the file, a hint of its size before it is decoded.
  std::size_t bytes(std::size_t index) const;

 private:
  ChatLog::State state_ = ChatLog::State::Missing;
  std::string text_;
  std::vector<JsonElementSpan> spans_;
};

// Appends `newRows`, a JSON array text, to a log. A missing log is created holding exactly
// that text. An existing one gets the append rule of the format: every `]` of the old text
// is deleted and every `[` of the new text becomes `,`, so the old bytes and the received
// bytes stay as they were. That rule needs both texts to be non-empty arrays whose only
// brackets are their own, with nothing but white space around them; when either holds a bracket
// inside a value (which a server reply could), or is an empty array, the two arrays are merged as
// JSON instead, which gives the same rows. An old log that does not decode is replaced by the new
// rows: its content cannot be read back by anyone, and opening the thread would delete it. Returns
// false, changing nothing, when `newRows` is not a JSON array or the write fails.
bool appendToChatLog(Files& files, const std::string& fileName, std::string_view newRows);

// The array of one row that the app writes for a message it sent: the members ID ("0"),
// the_Msg, Sender_ID, User_ID, Sent_Date and Msg_Type in this order, every value a JSON string,
// no spaces between the tokens. Without a kind the Msg_Type member is left out.
std::string ownRowText(const std::string& content, const std::string& senderId,
                       const std::string& recipientId, const std::string& sentDate,
                       const std::optional<std::string>& kind);

// A sending time in the "%c" form of the POSIX locale, "Mon Mar  9 14:05:30 2026": English
// abbreviations and a space-padded day whatever the device's language.
std::string posixDateTime(const LocalDateTime& at);

// True for the stored list's entries that are leftovers of an interrupted write rather than
// logs.
bool isChatLogWriteLeftover(const std::string& fileName);

}  // namespace velk
