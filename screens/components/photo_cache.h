#pragma once
// The app-wide photo cache: one file per member, `client_<id>.jpg` in the temporary folder,
// downloaded from the member-photo host (MediaBase::memberPhotos). A photo counts as cached when
// its file exists and reads as an image; a file that does not read as one is deleted and counts as
// missing, so that the next look fetches it again. No index, size limit or expiry: files leave
// the cache through clearLocalCaches, a new download, or the system emptying the folder.
#include <functional>
#include <optional>
#include <string>

#include "core/lifetime.h"
#include "engine/image.h"

namespace velk {

struct AppContext;
struct AppState;

// "client_<id>.jpg".
std::string memberPhotoFile(const std::string& memberId);

// The cached photo of a member, resolved for drawing (natural size known), or nullopt when it
// is missing or unreadable (an unreadable file is deleted here).
std::optional<AssetRef> cachedMemberPhoto(AppContext& ctx, const std::string& memberId);

// How a photo download ended.
enum class PhotoDownload {
  Stored,  // ended without error and a readable photo is in the cache
  NoFile,  // ended without error but no readable photo is there (an unreadable one is deleted)
  Failed,  // the transfer failed
};

// Downloads the member's photo into the cache. `done` runs later, on the event thread, only
// while `watch` is alive; it gets the photo (when Stored) for drawing.
void fetchMemberPhoto(AppContext& ctx, Watch watch, const std::string& memberId,
                      std::function<void(PhotoDownload, const std::optional<AssetRef>&)> done);

// Downloads the member's photo again over the cached file and draws nothing; the newer file
// shows the next time a card or a profile draws it. The completion is ignored, so it runs on
// whatever screen is current.
void refreshMemberPhoto(AppContext& ctx, const std::string& memberId);

// The card rule for a cached photo: while fewer than two photos have been refreshed in this
// run (`photoRefreshCount`), counts one more and returns true (the caller then refreshes it).
bool takePhotoRefresh(AppState& state);

}  // namespace velk
