#pragma once
// The chat logs: one file per other member, `messages/<id>.chat.velk` in the documents folder,
// holding the whole conversation of both directions as one JSON array of rows, oldest first.
// The server keeps a message only until the recipient's app has fetched it, so these files are
// the history; nothing here ever drops a row.
//
// Every write replaces the file through a temporary file and a rename, so a crash during an
// append leaves the old log or the new one, never half a file.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/chat_log_index.h"
#include "core/json_scan.h"
#include "core/model.h"
#include "core/wire/rows.h"
#include "platform/api/clock.h"
#include "platform/api/files.h"

namespace velk {

inline constexpr const char* kChatLogSuffix = ".chat.velk";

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

// A log checked as readChatLog would decode it, whose rows are decoded one at a time when asked
// for: a thread opens a long conversation without decoding all of it. The check is remembered in
// the log's index (core/chat_log_index.h): the same bytes are checked once, and a log that its
// index vouches for by its stamp is not even read whole, only the part holding the rows asked
// for.
class ChatLogRows {
 public:
  // Reads the log (or its index and its last rows); the log itself is never changed here, only
  // its index. `files` must outlive the rows, which read more of the log as they are asked for.
  static ChatLogRows read(Files& files, const std::string& fileName,
                          std::chrono::nanoseconds trustGap = kStampTrustGap);

  ChatLog::State state() const { return state_; }
  // The array elements that are objects, in file order, as readChatLog gives them.
  std::size_t size() const { return count_; }
  // Row `index`, decoded now; nullopt for an index out of range, or a row that cannot be read
  // any more. A log that grew since it was read (a fetch appended to it) still gives the same
  // rows: appends only add rows after them. Any other change found while reading a part (the
  // log deleted, cut, its rows rewritten, or replaced by another writer's) makes it replaced():
  // no row is given from then on, never one of the other version in this one's place.
  std::optional<MessageRow> row(std::size_t index) const;
  // The log changed since it was read in a way that is not an append: read it again.
  bool replaced() const { return replaced_; }
  // The row's length in the file, a hint of its size before it is decoded.
  std::size_t bytes(std::size_t index) const {
    return index < spans_.size() ? spans_[index].length : 0;
  }
  // How much of the log's text is held now: all of it after a check, the last rows' part after
  // an opening by the index.
  std::size_t heldBytes() const { return text_.size(); }

 private:
  // Takes the rows from the index when it vouches for the file's version `stamp`, and holds
  // the last of them; false, when it does not or the file changed meanwhile.
  bool openByIndex(const FileStamp& stamp, std::chrono::nanoseconds trustGap);
  bool holds(std::size_t index) const;
  // Makes row `index` held: a part of the same version of the log around it, or the whole
  // of a newer one.
  bool load(std::size_t index) const;
  // Holds the whole of a newer version of the log when it is an append of this one; false
  // (replaced_ set) when it is not.
  bool adoptNewerVersion() const;
  // Holds rows `first` to `last` of the version the spans are of; false when the file changed.
  bool loadRange(std::size_t first, std::size_t last) const;
  // Reads the whole log and finds its rows (by its index or a check); Missing or Undecodable
  // change nothing held.
  ChatLog::State loadWhole() const;

  ChatLog::State state_ = ChatLog::State::Missing;
  std::size_t count_ = 0;
  const Files* files_ = nullptr;
  std::string fileName_;
  // Where the rows lie, the part of the text held (bytes from textFrom_) and the version of the
  // file they are of (nullopt: none that a stamp can vouch for).
  mutable std::vector<JsonElementSpan> spans_;
  mutable std::string text_;
  mutable std::uint64_t textFrom_ = 0;
  mutable std::optional<FileStamp> stamp_;
  mutable bool replaced_ = false;
};

// Appends `newRows`, a JSON array text, to a log. A missing log is created holding exactly
// that text. An existing one gets the append rule of the format: every `]` of the old text
// is deleted and every `[` of the new text becomes `,`, so the old bytes and the received
// bytes stay as they were. That rule needs both texts to be non-empty arrays whose only
// brackets are their own, with nothing but white space around them; when either holds a bracket
// inside a value (which a server reply could), or is an empty array, the two arrays are merged as
// JSON instead, which gives the same rows. An old log that does not decode is replaced by the new
// rows: its content cannot be read back by anyone, and opening the thread would delete it. Returns
// false, changing nothing, when `newRows` is not a JSON array or the write fails. The log's index
// is brought up to date with it, and the conversation becomes the newest (conversation_index.h).
bool appendToChatLog(Files& files, const std::string& fileName, std::string_view newRows);

// Deletes a log (a deleted conversation, a block, a log that does not decode) and its index.
void removeChatLog(Files& files, const std::string& fileName);

// A sending time in the "%c" form of the POSIX locale, "Mon Mar  9 14:05:30 2026": English
// abbreviations and a space-padded day whatever the device's language.
std::string posixDateTime(const LocalDateTime& at);

// True for the stored list's entries that are leftovers of an interrupted write rather than
// logs.
bool isChatLogWriteLeftover(const std::string& fileName);

}  // namespace velk
