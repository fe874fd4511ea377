/*
 * Paints through the shared StagePainter into off-screen images, either one object saved as a JPEG
 * or the whole canvas returned as a QImage, and reads image sizes from files. Both paintings
 * advance the painter's frame count and trim its caches, just as a window repaint does.
 */
#include "platform/qt/qt_renderer.h"

#include "engine/image_header.h"
#include "platform/api/file_writes.h"

#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

#include "platform/qt/qt_stage_painter.h"

namespace velk {

bool QtRenderer::renderToJpeg(const DisplayObject& object, const std::string& destPath,
                              int quality) {
  const CanvasRect bounds = object.canvasBounds();
  // Rounded up so that a partly covered last pixel is kept: 100.2 units give 101 pixels.
  const int w = static_cast<int>(std::ceil(bounds.w));
  const int h = static_cast<int>(std::ceil(bounds.h));
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // Scoped so that painting has ended before the image is saved.
    QPainter painter(&image);
    setQualityHints(painter);
    // Parents' transforms first; paintObject adds the object's own.
    Affine parents;
    if (const Group* parent = object.parent()) {
      parents = parent->canvasTransform() * parent->childTransform();
    }
    // Points pass through the parents' transforms first and this shift last, so bounds at x = 300
    // start at pixel 0.
    painter.translate(-bounds.x, -bounds.y);
    painter.setTransform(toQTransform(parents), true);
    painter_.paintObject(painter, object);
  }
  // QSaveFile replaces destPath only on commit, so a failed encoding leaves an earlier file
  // intact.
  QSaveFile out(QString::fromStdString(destPath));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (!image.save(&out, "JPEG", std::clamp(quality, 0, 100))) {
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) return false;
  // Only after the commit, since StagePainter compares write counts to find stale cached pictures.
  noteFileWritten(destPath);
  return true;
}

ImageSize QtRenderer::imageSize(const std::string& path) const {
  // PNG and JPEG headers are read directly: asking Qt would load and probe every image format
  // plugin (SVG's library among them) before the first screen.
  if (const auto size = imageSizeOfFile(path)) return *size;
  QImageReader reader(QString::fromStdString(path));
  const QSize size = reader.size();
  if (!size.isValid()) return {};
  return {size.width(), size.height()};
}

QImage QtRenderer::renderCanvas(const Stage& stage, double scale) const {
  const int w = static_cast<int>(std::lround(Stage::kCanvasWidth * scale));
  const int h = static_cast<int>(std::lround(Stage::kCanvasHeight * scale));
  // At least one pixel each way, as a tiny scale rounds to 0.
  QImage image(std::max(1, w), std::max(1, h), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter painter(&image);
  setQualityHints(painter);
  painter.scale(scale, scale);
  painter_.paintCanvas(painter, stage);
  return image;
}

}  // namespace velk
