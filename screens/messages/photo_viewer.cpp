/*
 * Lays one photo over the thread, with viewer_ as the sole mark of an open one: open() sets it,
 * remove() clears it, and the delayed half of close() tests it again.
 */
#include "screens/messages/photo_viewer.h"

#include "screens/common/fit_to_box.h"

namespace velk {

namespace {
constexpr int kViewerCloseMs = 500;
}  // namespace

PhotoViewer::PhotoViewer(AppContext& ctx, ChatHost& host, std::function<void()> onClosed)
    : ctx_(ctx), host_(host), onClosed_(std::move(onClosed)) {}

bool PhotoViewer::open(Group& parent, const std::string& file) {
  if (viewer_) return false;
  AssetRef asset = resolveAsset(ctx_.platform, ctx_.platform.files->path(Folder::Temporary, file));
  // The height limit of 1e9 is out of reach, so only the width counts and a tall photo may run
  // past the bottom.
  const PhotoSize size =
      fitToBox(asset.naturalWidth, asset.naturalHeight, Stage::kCanvasWidth, 1e9, FitMode::Fit);
  Image* photo = newImage(parent, asset.logical, size.width, size.height);
  photo->setPosition(Stage::kCanvasWidth / 2, ctx_.state.statusBarHeight + size.height / 2);
  photo->setId("messages.viewer");
  photo->setOnTap([this] {
    close();
    return true;
  });
  viewer_ = photo;
  return true;
}

void PhotoViewer::close() {
  if (!viewer_) return;
  remove();
  host_.after(kViewerCloseMs, [this] {
    if (!viewer_) onClosed_();
  });
}

void PhotoViewer::remove() {
  if (viewer_) viewer_->removeSelf();
  // Cleared so that a second call does nothing and open() works again.
  viewer_ = nullptr;
}

}  // namespace velk
