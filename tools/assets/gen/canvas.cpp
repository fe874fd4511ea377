/*
 * Supplies the canvases, coordinate mapping, pens and paths that the drawing routines build on,
 * plus a fallback counter that worker threads share. The counter's map is touched only under its
 * mutex.
 */
#include "tools/assets/gen/canvas.h"

#include <algorithm>

namespace velk::assets {

void GenContext::note(const QString& topic) {
  std::lock_guard lock(mutex_);
  ++notes_[topic];
}

std::map<QString, int> GenContext::notes() const {
  // Returns a copy made under the lock, so the caller can iterate while other threads go on
  // counting.
  std::lock_guard lock(mutex_);
  return notes_;
}

QImage blankCanvas(const PixelSize& size) {
  QImage img(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void toDesignBox(QPainter& p, const QRectF& box) {
  double side = std::min(box.width(), box.height());
  // Translation comes first because its offset is in box units. A 200 x 100 box gets side 100, an
  // offset of (50, 0) and scale 1.
  p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  p.scale(side / 100.0, side / 100.0);
}

QPen glyphPen(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

QString wordFont() {
  return QStringLiteral("Carlito");
}

QPainterPath heartPath(double cx, double cy, double r) {
  // Two lobes and a point, drawn as cubic curves so it stays smooth at every size.
  QPainterPath path;
  double top = cy - r * 0.55;
  // Starts at the bottom point, climbs the left side to the notch at top, then mirrors the same
  // offsets back down.
  path.moveTo(cx, cy + r * 0.95);
  path.cubicTo(cx - r * 0.35, cy + r * 0.62, cx - r * 1.05, cy + r * 0.2, cx - r * 1.0,
               cy - r * 0.3);
  path.cubicTo(cx - r * 0.95, cy - r * 0.85, cx - r * 0.25, cy - r * 1.05, cx, top);
  path.cubicTo(cx + r * 0.25, cy - r * 1.05, cx + r * 0.95, cy - r * 0.85, cx + r * 1.0,
               cy - r * 0.3);
  path.cubicTo(cx + r * 1.05, cy + r * 0.2, cx + r * 0.35, cy + r * 0.62, cx, cy + r * 0.95);
  path.closeSubpath();
  return path;
}

QPainterPath roundedRect(const QRectF& r, double radius) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  return path;
}

}  // namespace velk::assets
