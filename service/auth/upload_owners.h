// Who uploaded each media file, and its size. A member's upload is recorded with the member,
// so that nobody else can replace the file or send it as their own message; names that carry
// a member id belong to that member from the start, so that nobody can take the names the
// member's app will give its next photo or voice note.
//
// Thread-safe: every call uses the calling thread's store connection.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "service/store/store.h"

namespace velk::service {

struct MediaRef {
  char host;  // 'A', 'B' or 'C'
  std::string name;
};

// The outcome of claiming a name for an upload.
enum class Claim {
  Claimed,    // free, or already the member's: the member may write it
  NotYours,   // another member uploaded it, or the name is another member's (see below)
  OverQuota,  // the member's stored uploads and this one would pass the quota
};

// The member a name belongs to from the start, whoever uploads it first: "<id>_..." on any
// host (the app names a member's photos and voice notes so) and a profile photo
// "client_<id>.jpg" on host A. nullopt for other names.
std::optional<long long> ownerByName(char host, std::string_view name);

// Claims the name on the host for the member before the file is written, with its size:
// the member's uploads (other files, plus this one in place of its older bytes) must stay
// within quotaBytes. Runs in its own transaction (uploads of one member take turns). Throws
// StoreError.
Claim claimUpload(Store& store, char host, std::string_view name, long long member, long long now,
                  long long bytes, long long quotaBytes);

// True when the member uploaded the file.
bool uploadedBy(Store& store, const MediaRef& file, long long member);

// The media file an insertMsg value sends (a photo on host C, a voice note on host B);
// nullopt for texts, emotes, invitations and malformed values.
std::optional<MediaRef> mediaOfMessage(std::string_view insertMsgValue);

}  // namespace velk::service
