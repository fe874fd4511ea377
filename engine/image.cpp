/*
 * Turns a logical image path into the file to load and its natural size, then builds image objects
 * from the result. resolveAsset() settles a base path, looks beside it for a denser file, and last
 * asks the renderer for the size. newImage() reaches the platform through the parent's stage and
 * does this lookup once, when the object is made.
 */
#include "engine/image.h"

#include <filesystem>
#include <system_error>

#include "engine/group.h"
#include "engine/stage.h"
#include "platform/api/platform.h"

namespace velk {
namespace fs = std::filesystem;

namespace {

bool isFile(const std::string& path) {
  // The error_code overload reports failure without throwing, so a missing path simply counts as
  // no file.
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// "images/a/b.png" + "@2x" -> "images/a/b@2x.png"
std::string withSuffix(const std::string& path, const std::string& suffix) {
  std::size_t slash = path.find_last_of('/');
  std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder name: "a.b/c" becomes "a.b/c@2x".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

AssetRef resolveAsset(const Platform& platform, const std::string& path) {
  AssetRef ref;
  ref.logical = path;
  if (path.empty()) return ref;
  std::string base;
  if (fs::path(path).is_absolute()) {
    base = path;
  } else if (platform.assetDir.empty()) {
    // No asset folder: never look relative to the working folder.
    if (platform.renderer) {
      ImageSize s = platform.renderer->imageSize("");
      ref.naturalWidth = s.width;
      ref.naturalHeight = s.height;
    }
    return ref;
  } else {
    // A logical path never climbs out of the asset folder.
    for (const auto& part : fs::path(path)) {
      // Compares whole path parts, so a name such as "a..b.png" still passes. A refused path keeps
      // only its logical name, with no file and a zero size.
      if (part == "..") return ref;
    }
    base = (fs::path(platform.assetDir) / path).string();
  }
  bool baseExists = isFile(base);
  ref.file = baseExists ? base : "";
  ref.fileScale = 1;
  struct Alt {
    double scale;
    const char* suffix;
  };
  // Tries the densest file first and stops at the first hit. A display scale of 3 skips "@4x" and
  // tries "@2x".
  for (const Alt& alt : {Alt{4, "@4x"}, Alt{2, "@2x"}}) {
    if (platform.displayScale < alt.scale) continue;
    std::string candidate = withSuffix(base, alt.suffix);
    if (isFile(candidate)) {
      ref.file = candidate;
      ref.fileScale = alt.scale;
      break;
    }
  }
  if (!platform.renderer) return ref;
  if (ref.file.empty()) {
    // Real renderers say 0 x 0 for a missing file; a test backend may give a stand-in size.
    ImageSize s = platform.renderer->imageSize(base);
    ref.naturalWidth = s.width;
    ref.naturalHeight = s.height;
    return ref;
  }
  if (baseExists) {
    // Measured on the plain file even when a denser one was chosen, so the layout size is the same
    // on every display.
    ImageSize s = platform.renderer->imageSize(base);
    ref.naturalWidth = s.width;
    ref.naturalHeight = s.height;
  } else {
    ImageSize s = platform.renderer->imageSize(ref.file);
    // With no plain file, pixels are scaled back: a "@2x" file 200 pixels wide has a natural width
    // of 100.
    ref.naturalWidth = s.width / ref.fileScale;
    ref.naturalHeight = s.height / ref.fileScale;
  }
  return ref;
}

std::string resolveAssetPath(const Platform& platform, const std::string& path) {
  return resolveAsset(platform, path).file;
}

std::string shownImageName(const std::string& path) {
  if (path.empty() || !fs::path(path).is_absolute()) return path;
  return fs::path(path).filename().string();
}

Image::Image(AssetRef asset, double w, double h)
    : DisplayObject(Kind::Image), asset_(std::move(asset)), w_(w), h_(h) {}

void Image::setSize(double w, double h) {
  changing([&] {
    w_ = w;
    h_ = h;
  });
}

Image* newImage(Group& parent, const std::string& path, double width, double height) {
  AssetRef ref;
  if (Stage* s = parent.stage()) {
    ref = resolveAsset(s->platform(), path);
  } else {
    // Without a stage there is no platform to ask, so the image has no file, and a size not given
    // stays 0.
    ref.logical = path;
  }
  double w = width > 0 ? width : ref.naturalWidth;
  double h = height > 0 ? height : ref.naturalHeight;
  return parent.add(std::make_unique<Image>(std::move(ref), w, h));
}

}  // namespace velk
