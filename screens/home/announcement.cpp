#include "screens/home/announcement.h"

#include <cmath>

#include "shared/codec.h"

namespace velk {

std::optional<Announcement> readAnnouncement(const Json& rows) {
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

bool plainMediaFileName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name.find("..") != std::string::npos) return false;
  if (name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool openableLink(const std::string& url) {
  auto starts = [&](const char* scheme) {
    const std::string s(scheme);
    if (url.size() <= s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != s[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace velk
