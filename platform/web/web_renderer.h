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
#include "platform/web/web_painter.h"

namespace velk {

class WebRenderer : public Renderer {
 public:
  // `assetRoot` is the folder the index's paths are relative to; `index` its text. Drawings
  // go through `painter`, as on the screen.
  WebRenderer(std::string assetRoot, const std::string& index, WebPainter& painter);
  // Draws with the browser's canvas and its JPEG encoder; images not decoded yet are left
  // out (a picked photo is decoded before the pick reports).
  bool renderToJpeg(const DisplayObject& object, const std::string& destPath, int quality) override;
  ImageSize imageSize(const std::string& path) const override;
  std::size_t indexedAssets() const { return sizes_.size(); }

 private:
  std::string assetRoot_;
  WebPainter& painter_;
  std::unordered_map<std::string, ImageSize> sizes_;  // by absolute path
};

class WebTextMetrics : public TextMetrics {
 public:
  TextExtent measure(const std::string& utf8, const std::string& font, double size,
                     double wrapWidth) const override;
};

}  // namespace velk
