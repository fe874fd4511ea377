#include "core/wire/replies.h"

#include <cmath>

#include "shared/codec.h"

namespace velk::wire {

std::optional<double> resultCode(const Json& rows) {
  const Json* row = firstRow(rows);
  return row ? rowNumber(*row, "F1") : std::nullopt;
}

std::optional<Announcement> announcementFromRows(const Json& rows) {
  const Json* row = firstRow(rows);
  if (!row) return std::nullopt;
  auto id = rowNumber(*row, "ID");
  // br.br holds a whole decimal number; anything else could never be recorded.
  if (!id || *id <= 0 || *id != std::floor(*id) || *id > 9e15) return std::nullopt;
  Announcement a;
  a.id = static_cast<std::int64_t>(*id);
  a.title = reClean(rowString(*row, "Title"));
  a.content = reClean(rowString(*row, "Ann_Content"));
  a.url = reClean(rowString(*row, "URL"));
  auto type = rowNumber(*row, "Ann_Type");
  if (type && *type == 1) a.kind = Announcement::Kind::Text;
  if (type && *type == 2) a.kind = Announcement::Kind::Image;
  if (type && *type == 3) a.kind = Announcement::Kind::Sound;
  if (type && *type == 4) a.kind = Announcement::Kind::RaisedSound;
  return a;
}

std::vector<UnreadConversation> unreadConversationsFromRows(const Json& rows) {
  std::vector<UnreadConversation> out;
  if (!rows.is_array()) return out;
  for (const Json& row : rows) {
    auto sender = rowText(row, "Sender_ID");
    if (!sender) continue;
    UnreadConversation c;
    c.memberId = *sender;
    c.name = reClean(rowString(row, "User_Name"));
    const auto count = rowNumber(row, "TheCount");
    if (count && *count == std::floor(*count) && *count >= 0 && *count < 1e15) {
      c.unreadCount = static_cast<long long>(*count);
    }
    out.push_back(std::move(c));
  }
  return out;
}

bool carriesMessageRows(const Json& rows) {
  const Json* first = firstRow(rows);
  return first && rowText(*first, "ID").has_value();
}

std::optional<std::vector<std::string>> lookupGroupsFromText(std::string_view text) {
  auto rows = parseRows(text);
  if (!rows) return std::nullopt;
  const Json* row = firstRow(*rows);
  if (!row) return std::nullopt;
  auto f1 = rowText(*row, "F1");
  if (!f1) return std::nullopt;
  return split(*f1, "#");
}

}  // namespace velk::wire
