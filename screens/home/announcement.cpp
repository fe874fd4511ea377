/*
 * Two checks on text that comes from the service. Both work by permission: what is not expressly
 * allowed is refused.
 */
#include "screens/home/announcement.h"

namespace velk {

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
