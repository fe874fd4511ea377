/*
 * Keeps member photos as files in the temporary folder and answers whether a usable one is there.
 * A look-up tests that the file exists and then that it has a natural size; a fetch repeats the
 * same look-up once its transfer ends, so a successful transfer can still yield no photo. The
 * refresh count lives in the app state, so its callers share one allowance.
 */
#include "screens/components/photo_cache.h"

#include <utility>

#include "core/app_work.h"
#include "core/context.h"
#include "core/state.h"
#include "core/web_service.h"
#include "platform/api/files.h"
#include "platform/api/platform.h"

namespace velk {

namespace {
constexpr int kRefreshesPerRun = 2;
}  // namespace

std::string memberPhotoFile(const std::string& memberId) {
  return "client_" + memberId + ".jpg";
}

std::optional<AssetRef> cachedMemberPhoto(AppContext& ctx, const std::string& memberId) {
  Files& files = *ctx.platform.files;
  const std::string name = memberPhotoFile(memberId);
  const std::string path = files.path(Folder::Temporary, name);
  if (path.empty() || !files.exists(Folder::Temporary, name)) return std::nullopt;
  AssetRef photo = resolveAsset(ctx.platform, path);
  if (photo.naturalWidth > 0 && photo.naturalHeight > 0) return photo;
  // A truncated or foreign file would draw as nothing for ever; without it the photo is
  // fetched again.
  files.remove(Folder::Temporary, name);
  return std::nullopt;
}

void fetchMemberPhoto(AppContext& ctx, Watch watch, const std::string& memberId,
                      std::function<void(PhotoDownload, const std::optional<AssetRef>&)> done) {
  // The callback keeps a reference to ctx but its own copy of the id, so only ctx has to outlive
  // the transfer.
  ctx.web.download({std::move(watch), ""}, MediaBase::memberPhotos, memberPhotoFile(memberId),
                   [&ctx, memberId, done = std::move(done)](bool ok) {
                     if (!done) return;
                     // A failed transfer is reported without a look at the cache, even if an older
                     // file is there.
                     if (!ok) {
                       done(PhotoDownload::Failed, std::nullopt);
                       return;
                     }
                     auto photo = cachedMemberPhoto(ctx, memberId);
                     done(photo ? PhotoDownload::Stored : PhotoDownload::NoFile, photo);
                   });
}

void refreshMemberPhoto(AppContext& ctx, const std::string& memberId) {
  // The app's own work outlives the screen that asks; nobody needs to hear the outcome.
  ctx.web.download({ctx.work.watch(), ""}, MediaBase::memberPhotos, memberPhotoFile(memberId),
                   [](bool) {});
}

bool takePhotoRefresh(AppState& state) {
  // Counts 0 and 1 pass and become 1 and 2; a third call returns false and leaves 2.
  if (state.photoRefreshCount >= kRefreshesPerRun) return false;
  ++state.photoRefreshCount;
  return true;
}

}  // namespace velk
