/*
 * Converts message rows between JSON and MessageRow, and builds the text of the app's own rows.
 * Both kind lookups search the same table, so the code written for a listed kind reads back as
 * that kind.
 */
#include "core/wire/message_rows.h"

#include <array>
#include <utility>

namespace velk::wire {
namespace {

using OrderedJson = nlohmann::ordered_json;

// The size is part of the type, so a new kind needs the 6 raised as well as its pair added.
constexpr std::array<std::pair<MessageKind, const char*>, 6> kKindCodes = {{
    {MessageKind::Text, "1"},
    {MessageKind::Photo, "2"},
    {MessageKind::VoiceRaised, "3"},
    {MessageKind::Emote, "4"},
    {MessageKind::VoiceNote, "5"},
    {MessageKind::Invitation, "6"},
}};

}  // namespace

std::string messageKindCode(MessageKind kind) {
  for (const auto& [k, code] : kKindCodes) {
    if (k == kind) return code;
  }
  return "";
}

MessageKind messageKindOfCode(std::string_view code) {
  for (const auto& [kind, c] : kKindCodes) {
    if (code == c) return kind;
  }
  return MessageKind::Other;
}

MessageRow messageRowFromJson(const Json& row) {
  MessageRow out;
  out.id = rowString(row, "ID");
  out.content = rowString(row, "the_Msg");
  out.senderId = rowString(row, "Sender_ID");
  out.recipientId = rowString(row, "User_ID");
  out.sentDate = rowString(row, "Sent_Date");
  // An absent code leaves givenKind empty, whereas an unknown one such as "9" sets it to Other.
  if (auto code = rowText(row, "Msg_Type")) out.givenKind = messageKindOfCode(*code);
  return out;
}

std::string ownRowText(const std::string& content, const std::string& senderId,
                       const std::string& recipientId, const std::string& sentDate,
                       const std::optional<std::string>& kind) {
  // ordered_json keeps the members in the order they are added; the default nlohmann::json would
  // sort them by key.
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

std::string ownRowText(const MessageRow& echo) {
  std::optional<std::string> code;
  // No kind leaves the code absent and the member out. A kind of Other gives "", so the member is
  // still written, with an empty text.
  if (echo.givenKind) code = messageKindCode(*echo.givenKind);
  return ownRowText(echo.content, echo.senderId, echo.recipientId, echo.sentDate, code);
}

}  // namespace velk::wire
