#pragma once
// Bitmaps from the app's assets or from files (photos in the temporary folder).
#include <string>

#include "engine/display_object.h"

namespace velk {

class Group;
struct Platform;

// Which file shows a logical image path on this display.
struct AssetRef {
  std::string logical;   // as the caller named it: "images/home/search.png" or an absolute path
  std::string file;      // absolute path of the file to load; "" when none exists
  double fileScale = 1;  // pixels of `file` per unit of natural size: 1, 2 ("@2x") or 4 ("@4x")
  double naturalWidth = 0, naturalHeight = 0;  // canvas units; 0 when the file is unreadable
};

// Relative paths are looked up under platform.assetDir; from a display scale of 4 the
// "name@4x.ext" file is preferred, from 2 "name@2x.ext", each only when it exists, falling back
// to the plain name. Absolute paths are used as they are. The natural size is the plain file's
// pixel size (or the chosen alternative's size divided by its scale), read through
// platform.renderer. Never fails: a missing file gives an empty `file` and the size the
// renderer reports for a missing file (0 x 0 on real backends). With an empty assetDir
// relative paths are always missing.
AssetRef resolveAsset(const Platform& platform, const std::string& path);
// resolveAsset(platform, path).file
std::string resolveAssetPath(const Platform& platform, const std::string& path);
// What a tester reads for an image: the logical path, or only the file name of an absolute path.
std::string shownImageName(const std::string& path);

class Image : public DisplayObject {
 public:
  Image(AssetRef asset, double w, double h);
  const std::string& path() const { return asset_.logical; }
  const AssetRef& asset() const { return asset_; }
  void setSize(double w, double h);
  CanvasRect localBox() const override { return anchoredBox(w_, h_); }
  std::string shownText() const override { return {}; }
  std::string shownImage() const override { return shownImageName(asset_.logical); }

 private:
  AssetRef asset_;
  double w_, h_;
};

// `width`/`height` <= 0 take the image's natural size. A missing file still gives an object
// (of the given size, else 0 x 0) so that screens need no special case.
Image* newImage(Group& parent, const std::string& path, double width = 0, double height = 0);

}  // namespace velk
