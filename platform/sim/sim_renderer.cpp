/*
 * Answers render and image-size requests without drawing: a render writes a flat JPEG of the
 * object's scaled size and is recorded if the write succeeds.
 */
#include "platform/sim/sim_renderer.h"

#include <cmath>
#include <filesystem>

#include "engine/display_object.h"
#include "engine/image_header.h"
#include "platform/sim/sim_files.h"

namespace velk {

bool SimRenderer::renderToJpeg(const DisplayObject& object, const std::string& destPath,
                               int quality) {
  CanvasRect box = object.localBox();
  // The absolute scale keeps mirrored objects positive: width 101 at scale -0.5 gives 50.5,
  // rounded to 51.
  int w = static_cast<int>(std::lround(box.w * std::abs(object.xScale())));
  int h = static_cast<int>(std::lround(box.h * std::abs(object.yScale())));
  if (failing_ || w <= 0 || h <= 0) return false;
  if (!writeBytes(destPath, flatJpeg(w, h))) return false;
  renders_.push_back({destPath, quality, w, h});
  return true;
}

ImageSize SimRenderer::imageSize(const std::string& path) const {
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return missing_;
  // An existing file whose size cannot be read gives a default ImageSize, not missing_.
  return imageSizeOfFile(path).value_or(ImageSize{});
}

}  // namespace velk
