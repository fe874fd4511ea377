#include "platform/web/web_renderer.h"

#include <sstream>

#include "engine/image_header.h"
#include "platform/web/web_glue.h"

namespace velk {

WebRenderer::WebRenderer(std::string assetRoot, const std::string& index)
    : assetRoot_(std::move(assetRoot)) {
  std::istringstream lines(index);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string path;
    ImageSize size;
    if (!std::getline(fields, path, '\t') || !(fields >> size.width >> size.height)) continue;
    if (path.empty() || path.find("..") != std::string::npos) continue;
    sizes_[assetRoot_ + "/" + path] = size;
  }
}

ImageSize WebRenderer::imageSize(const std::string& path) const {
  if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
  if (path.empty()) return {};
  return imageSizeOfFile(path).value_or(ImageSize{});
}

TextExtent WebTextMetrics::measure(const std::string& utf8, const std::string& font, double size,
                                   double wrapWidth) const {
  double out[3] = {0, 0, 1};
  velk_js_measure(utf8.c_str(), font.c_str(), size, wrapWidth, out);
  return {out[0], out[1], out[2] < 1 ? 1 : static_cast<int>(out[2])};
}

}  // namespace velk
