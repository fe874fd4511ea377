#include "core/chat_log.h"

#include <algorithm>
#include <cstdio>

#include "core/local_files.h"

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

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

MessageKind MessageRow::kind() const {
  if (!Msg_Type || *Msg_Type == "1") return MessageKind::Text;
  const std::string& code = *Msg_Type;
  if (code == "2") return MessageKind::Photo;
  if (code == "3") return MessageKind::VoiceRaised;
  if (code == "4") return MessageKind::Emote;
  if (code == "5") return MessageKind::VoiceNote;
  if (code == "6") return MessageKind::Invitation;
  return MessageKind::Other;
}

MessageRow MessageRow::fromJson(const Json& row) {
  MessageRow out;
  out.ID = rowString(row, "ID");
  out.the_Msg = rowString(row, "the_Msg");
  out.Sender_ID = rowString(row, "Sender_ID");
  out.User_ID = rowString(row, "User_ID");
  out.Sent_Date = rowString(row, "Sent_Date");
  out.Msg_Type = rowText(row, "Msg_Type");
  return out;
}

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
    if (row.is_object()) log.rows.push_back(MessageRow::fromJson(row));
  }
  return log;
}

ChatLogRows ChatLogRows::read(const Files& files, const std::string& fileName) {
  ChatLogRows log;
  auto text = files.read(Folder::Documents, chatLogPath(fileName));
  if (!text) return log;
  std::vector<JsonElementSpan> elements;
  if (!scanJsonArray(*text, &elements)) {
    log.state_ = ChatLog::State::Undecodable;
    return log;
  }
  log.state_ = ChatLog::State::Rows;
  log.text_ = std::move(*text);
  for (const JsonElementSpan& e : elements) {
    if (e.isObject) log.spans_.push_back(e);
  }
  return log;
}

std::optional<MessageRow> ChatLogRows::row(std::size_t index) const {
  if (index >= spans_.size()) return std::nullopt;
  const JsonElementSpan& span = spans_[index];
  const char* at = text_.data() + span.offset;
  // The whole text was checked as JSON, so each element parses on its own.
  Json row = Json::parse(at, at + span.length, nullptr, false);
  if (!row.is_object()) return std::nullopt;
  return MessageRow::fromJson(row);
}

std::size_t ChatLogRows::bytes(std::size_t index) const {
  return index < spans_.size() ? spans_[index].length : 0;
}

bool appendToChatLog(Files& files, const std::string& fileName, std::string_view newRows) {
  auto added = parseRows(newRows);
  if (!added) return false;
  const std::string path = chatLogPath(fileName);
  auto oldText = files.read(Folder::Documents, path);
  if (!oldText) return files.writeAtomic(Folder::Documents, path, std::string(newRows));

  auto kept = parseRows(*oldText);
  if (!kept) return files.writeAtomic(Folder::Documents, path, std::string(newRows));
  if (!kept->empty() && !added->empty() && ruleFits(*oldText) && ruleFits(newRows)) {
    return files.writeAtomic(Folder::Documents, path, appendByRule(*oldText, newRows));
  }
  OrderedJson merged = parseOrdered(*oldText);
  for (auto& row : parseOrdered(newRows)) merged.push_back(std::move(row));
  // Texts that are not valid UTF-8 never parse, so dumping cannot meet one.
  return files.writeAtomic(Folder::Documents, path, merged.dump());
}

std::string ownRowText(const std::string& content, const std::string& senderId,
                       const std::string& recipientId, const std::string& sentDate,
                       const std::optional<std::string>& kind) {
  OrderedJson row = OrderedJson::object();
  row["ID"] = "0";
  row["the_Msg"] = content;
  row["Sender_ID"] = senderId;
  row["User_ID"] = recipientId;
  row["Sent_Date"] = sentDate;
  if (kind) row["Msg_Type"] = *kind;
  // Replacement instead of throwing: a text from the platform that is not valid UTF-8 must
  // still give a row that decodes.
  return OrderedJson::array({row}).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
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
