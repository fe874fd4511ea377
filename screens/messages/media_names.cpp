/*
 * Makes the names of recorded and photographed files from the member id and local time, and checks
 * names and link parts before they become a path or URL. The functions keep no state; a refused
 * name or base comes back as nullopt.
 */
#include "screens/messages/media_names.h"

namespace velk::messages {
namespace {

std::string dateParts(const LocalDateTime& at) {
  return std::to_string(at.year) + "_" + std::to_string(at.month) + "_" + std::to_string(at.day) +
         "_" + std::to_string(at.hour) + "_" + std::to_string(at.minute) + "_" +
         std::to_string(at.second);
}

}  // namespace

std::string recordingFileName(const std::string& userId, const LocalDateTime& at) {
  return userId + "_" + dateParts(at) + ".wav";
}

PhotoNames photoFileNames(const std::string& userId, const LocalDateTime& at) {
  const std::string parts = dateParts(at);
  return {userId + "_sent_" + parts + ".jpg", userId + "_sent2_" + parts + ".jpg"};
}

bool isPlainMediaName(const std::string& name) {
  if (name.empty() || name.size() > kMaxMediaNameLength) return false;
  if (name[0] == '.') return false;  // ".", ".." and hidden files
  // Read as unsigned, so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and
  // count as control bytes.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return name.find("..") == std::string::npos;
}

std::optional<std::string> mediaPath(const std::string& name, bool own) {
  if (!isPlainMediaName(name)) return std::nullopt;
  return own ? name : std::string(kReceivedMediaFolder) + "/" + name;
}

std::optional<std::string> roomLink(const std::string& base, const std::string& roomName) {
  if (roomName.empty() || base.rfind("https://", 0) != 0) return std::nullopt;
  std::string trimmed = base;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed.size() <= 8) return std::nullopt;  // "https://" and no host
  return trimmed + "/r/" + percentEncode(roomName);
}

}  // namespace velk::messages
