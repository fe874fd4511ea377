#pragma once
// The service's announcements: a text with an optional link, an image, or a sound, shown once
// per device. The rules here decide what a reply row shows and whether its file name and link
// may be used; they are pure so that every hostile value is tested.
#include <cstdint>
#include <optional>
#include <string>

#include "core/wire/rows.h"

namespace velk {

struct Announcement {
  enum class Kind { Text, Image, Sound, RaisedSound, Other };
  std::int64_t id = 0;
  Kind kind = Kind::Other;
  std::string title;    // decoded
  std::string content;  // decoded
  std::string url;      // decoded: a link (text) or a file name on the media host
  double pitch() const { return kind == Kind::RaisedSound ? 1.6 : 1.0; }
};

// The announcement of a reply, when its first row has an ID greater than 0 (a whole number).
std::optional<Announcement> readAnnouncement(const Json& rows);

// A file name from the service is used only when it is plain: not empty, no separators, no
// "..", nothing but letters, digits, '.', '_' and '-'.
bool plainMediaFileName(const std::string& name);

// Links from the service go to the system only with the scheme http or https.
bool openableLink(const std::string& url);

}  // namespace velk
