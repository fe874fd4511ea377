// Who uploaded each media file. A member's upload is recorded with the member, so that
// nobody else can replace the file or send it as their own message; a profile photo's name
// (client_<id>.jpg) belongs to that member from the start.
//
// Thread-safe: every call uses the calling thread's store connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/store.h"

namespace velk::service {

struct MediaRef {
  char host;  // 'A', 'B' or 'C'
  std::string name;
};

// Claims the name on the host for the member before the file is written: true when it was
// free or is already the member's, false when another member uploaded it or the name is
// another member's profile photo. Throws StoreError.
bool claimUpload(Store& store, char host, std::string_view name, long long member, long long now);

// True when the member uploaded the file.
bool uploadedBy(Store& store, const MediaRef& file, long long member);

// The media file an insertMsg value sends (a photo on host C, a voice note on host B);
// nullopt for texts, emotes, invitations and malformed values.
std::optional<MediaRef> mediaOfMessage(std::string_view insertMsgValue);

}  // namespace velk::service
