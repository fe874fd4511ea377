/*
 * Answers image sizes from an index parsed once at construction, or else from the file's header.
 * It also draws an object into a JPEG with the painter the screen uses, and measures texts through
 * the glue.
 */
#include "platform/web/web_renderer.h"

#include <cmath>
#include <sstream>

#include "engine/group.h"
#include "engine/image_header.h"
#include "platform/web/web_glue.h"

namespace velk {

WebRenderer::WebRenderer(std::string assetRoot, const std::string& index, WebPainter& painter)
    : assetRoot_(std::move(assetRoot)), painter_(painter) {
  std::istringstream lines(index);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string path;
    ImageSize size;
    // A malformed line is skipped and reading goes on. "a.png", a tab, then "64 32" gives 64 by
    // 32; if a path repeats, its last line wins.
    if (!std::getline(fields, path, '\t') || !(fields >> size.width >> size.height)) continue;
    if (path.empty() || path.find("..") != std::string::npos) continue;
    sizes_[assetRoot_ + "/" + path] = size;
  }
}

bool WebRenderer::renderToJpeg(const DisplayObject& object, const std::string& destPath,
                               int quality) {
  const CanvasRect bounds = object.canvasBounds();
  // Rounded up, so that a fractional edge keeps its pixel: 100.2 wide needs 101.
  const int w = static_cast<int>(std::ceil(bounds.w));
  const int h = static_cast<int>(std::ceil(bounds.h));
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  // Parents' transforms first, moved so that the object's bounds start at the origin;
  // paintObject adds the object's own.
  Affine m = Affine::translate(-bounds.x, -bounds.y);
  if (const Group* parent = object.parent()) {
    m = m * parent->canvasTransform() * parent->childTransform();
  }
  velk_js_jpeg_begin(w, h, m.a, m.b, m.c, m.d, m.tx, m.ty);
  painter_.paintObject(object);
  return velk_js_jpeg_end(destPath.c_str(), quality);
}

// An empty path or an unreadable header gives a default ImageSize, not an error.
ImageSize WebRenderer::imageSize(const std::string& path) const {
  if (auto it = sizes_.find(path); it != sizes_.end()) return it->second;
  if (path.empty()) return {};
  return imageSizeOfFile(path).value_or(ImageSize{});
}

TextExtent WebTextMetrics::measure(const std::string& utf8, const std::string& font, double size,
                                   double wrapWidth) const {
  double out[3] = {0, 0, 1};
  velk_js_measure(utf8.c_str(), font.c_str(), size, wrapWidth, out);
  // Reports at least one line, even for an empty text.
  return {out[0], out[1], out[2] < 1 ? 1 : static_cast<int>(out[2])};
}

}  // namespace velk
