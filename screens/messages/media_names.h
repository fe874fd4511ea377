#pragma once
// Names of the media a chat moves: the files the member records and photographs, and the
// checks on names that arrive in other members' messages before they touch a file or a URL.
#include <optional>
#include <string>

#include "core/url.h"
#include "platform/api/clock.h"

namespace velk::messages {

// "<id>_<year>_<month>_<day>_<hour>_<minute>_<second>.wav", numbers without leading zeros.
std::string recordingFileName(const std::string& userId, const LocalDateTime& at);

// The captured photo ("<id>_sent_<parts>.jpg") and the copy that is uploaded and sent
// ("<id>_sent2_<parts>.jpg"), both from the same moment.
struct PhotoNames {
  std::string captured;
  std::string sent;
};
PhotoNames photoFileNames(const std::string& userId, const LocalDateTime& at);

// Whether a media name from a message may name a file of the temporary folder: not empty, at
// most kMaxMediaNameLength bytes, no separators, no control bytes, no "..", no leading ".". A row
// whose name fails is stored but its media is neither downloaded nor played.
inline constexpr std::size_t kMaxMediaNameLength = 128;
bool isPlainMediaName(const std::string& name);

// Other members' media lie in this sub-folder of the temporary folder, under the names their
// messages give: no name another member chooses can replace a file of the app's own (the photo
// cache's "client_<id>.jpg", the member's own recordings and photos).
inline constexpr const char* kReceivedMediaFolder = "chat-media";
// Where a message's media lies, relative to the temporary folder: the member's own (`own`)
// under its name, anyone else's in kReceivedMediaFolder; nullopt for a name that is not plain.
std::optional<std::string> mediaPath(const std::string& name, bool own);

// The link of a video room: the base with any trailing "/" removed, "/r/" and the room name
// percent-encoded. nullopt unless the base is an https address or the room name is empty.
std::optional<std::string> roomLink(const std::string& base, const std::string& roomName);

}  // namespace velk::messages
