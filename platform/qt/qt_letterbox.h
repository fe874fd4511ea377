#pragma once
// The stage's letterbox mapping (canvas scaled to fit, centred) applied to Qt widget
// geometry, for the overlays and the painter.
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include "engine/stage.h"

namespace velk {

struct WidgetLetterbox {
  Letterbox box;  // scale, offsetX, offsetY

  static WidgetLetterbox of(QSize widget) { return {Stage::fit(widget.width(), widget.height())}; }
  double scale() const { return box.scale; }
  QRectF toWidget(const CanvasRect& r) const {
    return {box.offsetX + r.x * box.scale, box.offsetY + r.y * box.scale, r.w * box.scale,
            r.h * box.scale};
  }
  QPointF toCanvas(QPointF p) const {
    return {(p.x() - box.offsetX) / box.scale, (p.y() - box.offsetY) / box.scale};
  }
  QRectF canvasInWidget() const { return toWidget(Stage::canvasRect()); }
  // Canvas units -> widget pixels, for a painter.
  QTransform transform() const { return {box.scale, 0, 0, box.scale, box.offsetX, box.offsetY}; }
};

}  // namespace velk
