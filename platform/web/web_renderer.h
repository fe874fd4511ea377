#pragma once
// Image sizes and text metrics in the browser. The app's assets are fetched by URL when drawn,
// so their files in the app's file system are empty stand-ins: their sizes come from the
// asset index the build writes (path, width, height per line). Other files (downloaded
// photos) are measured from their headers. Texts are measured by the browser's own layout, the
// one that draws them.
#include <string>
#include <unordered_map>

#include "platform/api/renderer.h"
#include "platform/api/text_metrics.h"

namespace velk {

class WebRenderer : public Renderer {
 public:
  // `assetRoot` is the folder the index's paths are relative to; `index` its text.
  WebRenderer(std::string assetRoot, const std::string& index);
  // Not yet in the browser: false, so callers keep their fallback.
  bool renderToJpeg(const DisplayObject&, const std::string&, int) override { return false; }
  ImageSize imageSize(const std::string& path) const override;
  std::size_t indexedAssets() const { return sizes_.size(); }

 private:
  std::string assetRoot_;
  std::unordered_map<std::string, ImageSize> sizes_;  // by absolute path
};

class WebTextMetrics : public TextMetrics {
 public:
  TextExtent measure(const std::string& utf8, const std::string& font, double size,
                     double wrapWidth) const override;
};

}  // namespace velk
