#include "core/chat_log.h"

#include <algorithm>
#include <cstdio>

#include "core/conversation_index.h"
#include "core/wire/local_files.h"
#include "core/wire/message_rows.h"

namespace velk {
namespace {

// Keeps the members of each row in the order they arrived, so a merged log reads like one the
// append rule wrote.
using OrderedJson = nlohmann::ordered_json;

// For texts that parseRows has accepted already (which also bounds their nesting).
OrderedJson parseOrdered(std::string_view text) {
  return OrderedJson::parse(text.begin(), text.end(), nullptr, false);
}

// The append rule keeps the log one array only when each text is exactly one array whose only
// brackets are its own, with nothing but white space around it. The reader ends a text at a NUL
// byte, so a text holding one may carry bytes after its array that the rule would pull inside.
bool ruleFits(std::string_view text) {
  if (std::count(text.begin(), text.end(), '[') != 1 ||
      std::count(text.begin(), text.end(), ']') != 1 || text.find('\0') != std::string_view::npos) {
    return false;
  }
  constexpr std::string_view kSpace = " \t\n\r";
  const auto first = text.find_first_not_of(kSpace);
  const auto last = text.find_last_not_of(kSpace);
  return first != std::string_view::npos && text[first] == '[' && text[last] == ']';
}

std::string appendByRule(std::string_view oldText, std::string_view newText) {
  std::string out;
  out.reserve(oldText.size() + newText.size());
  for (char c : oldText) {
    if (c != ']') out += c;
  }
  for (char c : newText) out += c == '[' ? ',' : c;
  return out;
}

// The rows of a text that the reply reader accepts as an array: its elements that are objects,
// and whether it has any element at all.
struct ScannedRows {
  std::vector<JsonElementSpan> objects;
  bool empty = true;
};
std::optional<ScannedRows> scanRows(std::string_view text) {
  ScannedRows out;
  if (!scanJsonArray(text, &out.objects)) return std::nullopt;
  out.empty = out.objects.empty();
  std::erase_if(out.objects, [](const JsonElementSpan& e) { return !e.isObject; });
  return out;
}

std::optional<std::vector<JsonElementSpan>> objectRowSpans(std::string_view text) {
  auto rows = scanRows(text);
  if (!rows) return std::nullopt;
  return std::move(rows->objects);
}

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string chatLogFileName(const std::string& memberId) {
  return memberId + kChatLogSuffix;
}

std::string chatLogPath(const std::string& fileName) {
  return std::string(kMessagesFolder) + "/" + fileName;
}

std::string memberIdOfChatLog(const std::string& fileName) {
  const std::string suffix = kChatLogSuffix;
  if (fileName.size() > suffix.size() &&
      fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return fileName.substr(0, fileName.size() - suffix.size());
  }
  return fileName;
}

ChatLog readChatLog(const Files& files, const std::string& fileName) {
  ChatLog log;
  auto text = files.read(Folder::Documents, chatLogPath(fileName));
  if (!text) return log;
  auto rows = parseRows(*text);
  if (!rows) {
    log.state = ChatLog::State::Undecodable;
    return log;
  }
  log.state = ChatLog::State::Rows;
  log.rows.reserve(rows->size());
  for (const Json& row : *rows) {
    if (row.is_object()) log.rows.push_back(wire::messageRowFromJson(row));
  }
  return log;
}

ChatLogRows ChatLogRows::read(Files& files, const std::string& fileName,
                              std::chrono::nanoseconds trustGap) {
  ChatLogRows log;
  log.files_ = &files;
  log.fileName_ = fileName;
  const auto stamp = files.stamp(Folder::Documents, chatLogPath(fileName));
  if (stamp && log.openByIndex(*stamp, trustGap)) return log;
  switch (log.loadWhole()) {
    case ChatLog::State::Missing:
      return log;
    case ChatLog::State::Undecodable:
      log.state_ = ChatLog::State::Undecodable;
      return log;
    case ChatLog::State::Rows:
      break;
  }
  // Remembered again with the stamp, so that the next opening need not read the log whole.
  rememberRowSpans(files, fileName, log.text_, log.spans_, log.stamp_);
  log.state_ = ChatLog::State::Rows;
  log.count_ = log.spans_.size();
  return log;
}

bool ChatLogRows::openByIndex(const FileStamp& stamp, std::chrono::nanoseconds trustGap) {
  auto spans = recallRowSpansByStamp(*files_, fileName_, stamp, trustGap);
  if (!spans) return false;
  spans_ = std::move(*spans);
  stamp_ = stamp;
  if (!spans_.empty()) {
    // The rows a thread shows first: the last ones, as much as a short read brings.
    constexpr std::uint64_t kTailBytes = std::uint64_t{16} * 1024;
    const std::size_t last = spans_.size() - 1;
    const std::uint64_t end = std::uint64_t{spans_[last].offset} + spans_[last].length;
    auto first =
        std::lower_bound(spans_.begin(), spans_.end(), end > kTailBytes ? end - kTailBytes : 0,
                         [](const JsonElementSpan& s, std::uint64_t at) { return s.offset < at; });
    // A file changed under the read is read whole instead.
    if (!loadRange(std::min<std::size_t>(first - spans_.begin(), last), last)) {
      spans_.clear();
      stamp_.reset();
      return false;
    }
  }
  state_ = ChatLog::State::Rows;
  count_ = spans_.size();
  return true;
}

bool ChatLogRows::holds(std::size_t index) const {
  const JsonElementSpan& span = spans_[index];
  return span.offset >= textFrom_ &&
         std::uint64_t{span.offset} + span.length <= textFrom_ + text_.size();
}

bool ChatLogRows::loadRange(std::size_t first, std::size_t last) const {
  const std::string path = chatLogPath(fileName_);
  const std::uint64_t from = spans_[first].offset;
  const std::uint64_t to = std::uint64_t{spans_[last].offset} + spans_[last].length;
  auto part = files_->readRange(Folder::Documents, path, from, static_cast<std::size_t>(to - from));
  // Read from the version the spans are of, or not at all.
  if (!part || files_->stamp(Folder::Documents, path) != stamp_) return false;
  text_ = std::move(*part);
  textFrom_ = from;
  return true;
}

ChatLog::State ChatLogRows::loadWhole() const {
  const std::string path = chatLogPath(fileName_);
  const auto before = files_->stamp(Folder::Documents, path);
  auto text = files_->read(Folder::Documents, path);
  if (!text) return ChatLog::State::Missing;
  const auto after = files_->stamp(Folder::Documents, path);
  auto spans = recallRowSpans(*files_, fileName_, *text);
  if (!spans) spans = objectRowSpans(*text);
  if (!spans) return ChatLog::State::Undecodable;
  spans_ = std::move(*spans);
  text_ = std::move(*text);
  textFrom_ = 0;
  // A stamp vouches for these bytes only when the file did not change during the read.
  stamp_ = before && after && *before == *after ? after : std::nullopt;
  return ChatLog::State::Rows;
}

bool ChatLogRows::load(std::size_t index) const {
  if (!files_) return false;
  // A part around the row: the rows above it come next when the member scrolls up.
  constexpr std::size_t kBefore = 256, kAfter = 64;
  if (stamp_ && loadRange(index > kBefore ? index - kBefore : 0,
                          std::min(index + kAfter, spans_.size() - 1))) {
    return true;
  }
  // Another version: only one that appended to these rows may give them.
  return adoptNewerVersion() && index < spans_.size() && holds(index);
}

// An append (by the rule or merged as JSON) keeps every row before it, though a merge may move
// them. So the newer version must hold at least as many rows, and each row held of the old one
// must be the same row there: the same bytes, or the same JSON. Anything else (the log deleted,
// cut, or replaced by another writer's) gives no row any more.
bool ChatLogRows::adoptNewerVersion() const {
  const std::vector<JsonElementSpan> oldSpans = spans_;
  const std::string oldText = text_;
  const std::uint64_t oldFrom = textFrom_;
  if (loadWhole() != ChatLog::State::Rows || spans_.size() < count_) {
    replaced_ = true;
    return false;
  }
  for (std::size_t i = 0; i < count_ && i < oldSpans.size(); ++i) {
    const JsonElementSpan& was = oldSpans[i];
    if (was.offset < oldFrom || std::uint64_t{was.offset} + was.length > oldFrom + oldText.size()) {
      continue;  // not held: nothing to compare it with
    }
    const std::string_view before(oldText.data() + (was.offset - oldFrom), was.length);
    const std::string_view now(text_.data() + spans_[i].offset, spans_[i].length);
    if (before == now) continue;
    const Json a = Json::parse(before, nullptr, false), b = Json::parse(now, nullptr, false);
    if (a.is_discarded() || b.is_discarded() || a != b) {
      replaced_ = true;
      return false;
    }
  }
  return true;
}

std::optional<MessageRow> ChatLogRows::row(std::size_t index) const {
  if (replaced_ || index >= count_ || index >= spans_.size()) return std::nullopt;
  if (!holds(index) && !load(index)) return std::nullopt;
  const JsonElementSpan& span = spans_[index];
  const char* at = text_.data() + (span.offset - textFrom_);
  // The log was checked as JSON (now or when its index was made), so each element parses on its
  // own.
  Json row = Json::parse(at, at + span.length, nullptr, false);
  if (!row.is_object()) return std::nullopt;
  return wire::messageRowFromJson(row);
}

bool appendToChatLog(Files& files, const std::string& fileName, std::string_view newRows) {
  auto added = scanRows(newRows);
  if (!added) return false;
  const std::string path = chatLogPath(fileName);
  // The old log's rows, from its index when it has one for these bytes; checked otherwise.
  auto oldText = files.read(Folder::Documents, path);
  std::optional<ScannedRows> kept;
  if (oldText) {
    if (auto recalled = recallRowSpans(files, fileName, *oldText)) {
      // An index holds only the objects; an array without one needs the check to say if it is
      // empty.
      if (!recalled->empty()) kept = ScannedRows{std::move(*recalled), false};
    }
    if (!kept) kept = scanRows(*oldText);
  }

  std::string log;
  std::vector<JsonElementSpan> spans;
  if (!kept) {
    log = std::string(newRows);
    spans = std::move(added->objects);
  } else if (!kept->empty && !added->empty && ruleFits(*oldText) && ruleFits(newRows)) {
    log = appendByRule(*oldText, newRows);
    // The rule drops the old text's one `]` after its rows and keeps every other byte in place.
    spans = std::move(kept->objects);
    const auto shift = static_cast<std::uint32_t>(oldText->size() - 1);
    for (JsonElementSpan s : added->objects) spans.push_back({s.offset + shift, s.length, true});
  } else {
    OrderedJson merged = parseOrdered(*oldText);
    for (auto& row : parseOrdered(newRows)) merged.push_back(std::move(row));
    // Texts that are not valid UTF-8 never parse, so dumping cannot meet one.
    log = merged.dump();
    spans = objectRowSpans(log).value_or(std::vector<JsonElementSpan>{});
  }
  if (!files.writeAtomic(Folder::Documents, path, log)) return false;
  rememberRowSpans(files, fileName, log, spans, files.stamp(Folder::Documents, path));
  // The conversation list shows the log that grew last first.
  markConversationGrown(files, memberIdOfChatLog(fileName));
  return true;
}

void removeChatLog(Files& files, const std::string& fileName) {
  files.remove(Folder::Documents, chatLogPath(fileName));
  forgetRowSpans(files, fileName);
}

std::string posixDateTime(const LocalDateTime& at) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* day = kDays[((at.weekday % 7) + 7) % 7];
  const char* month = kMonths[std::clamp(at.month, 1, 12) - 1];
  char out[64];
  std::snprintf(out, sizeof out, "%s %s %2d %02d:%02d:%02d %d", day, month, at.day, at.hour,
                at.minute, at.second, at.year);
  return out;
}

bool isChatLogWriteLeftover(const std::string& fileName) {
  // Files::writeAtomic writes "<name>.tmp<pid>_<n>" beside the file before renaming it.
  auto at = fileName.rfind(".tmp");
  if (at == std::string::npos) return false;
  std::string_view rest = std::string_view(fileName).substr(at + 4);
  auto underscore = rest.find('_');
  return underscore != std::string_view::npos && allDigits(rest.substr(0, underscore)) &&
         allDigits(rest.substr(underscore + 1));
}

}  // namespace velk
