/*
 * Holds the setters, hit test and bounds of the vector shapes, and the helpers that create one
 * inside a parent group. Setters that can alter a shape's box write inside changing(); those that
 * affect only its look write first and then call changed().
 */
#include "engine/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/group.h"

namespace velk {

void Shape::setFillColor(const Color& color) {
  fill_ = color;
  changed();
}
void Shape::setStrokeColor(const Color& color) {
  stroke_ = color;
  changed();
}
void Shape::setStrokeWidth(double width) {
  changing([&] { strokeWidth_ = std::max(0.0, width); });
}

void Rect::setSize(double w, double h) {
  changing([&] {
    w_ = w;
    h_ = h;
  });
}
void Rect::setCornerRadius(double r) {
  radius_ = std::max(0.0, r);
  changed();
}

void Circle::setRadius(double r) {
  changing([&] { radius_ = std::max(0.0, r); });
}

bool Circle::containsPoint(Point canvasPoint) const {
  if (!DisplayObject::containsPoint(canvasPoint)) return false;
  // Mapped back to local coordinates, so the test stays a plain distance check under any
  // transform. With radius 10 centred on the origin, (8, 8) is inside the box but misses: 128 >
  // 100.
  Point local = canvasTransform().inverted().map(canvasPoint);
  CanvasRect box = localBox();
  double dx = local.x - (box.x + radius_), dy = local.y - (box.y + radius_);
  return dx * dx + dy * dy <= radius_ * radius_;
}

Line::Line(Point end) : Shape(Kind::Line), end_(end) {
  // Shapes start with stroke width 0, which would leave a line with nothing to draw.
  setStrokeWidth(1);
}

void Line::setEnd(Point end) {
  changing([&] { end_ = end; });
}

CanvasRect Line::localBox() const {
  double half = strokeWidth() / 2;
  // The end may lie left of or above the origin: end (-30, 0) with width 4 spans x from -32 to 2.
  double x0 = std::min(0.0, end_.x) - half, x1 = std::max(0.0, end_.x) + half;
  double y0 = std::min(0.0, end_.y) - half, y1 = std::max(0.0, end_.y) + half;
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect* newRect(Group& parent, double x, double y, double w, double h) {
  Rect* r = parent.add(std::make_unique<Rect>(w, h));
  r->setPosition(x, y);
  return r;
}

Rect* newRoundedRect(Group& parent, double x, double y, double w, double h, double cornerRadius) {
  Rect* r = parent.add(std::make_unique<Rect>(w, h, cornerRadius));
  r->setPosition(x, y);
  return r;
}

Circle* newCircle(Group& parent, double x, double y, double radius) {
  Circle* c = parent.add(std::make_unique<Circle>(radius));
  c->setPosition(x, y);
  return c;
}

Line* newLine(Group& parent, double x1, double y1, double x2, double y2) {
  // The end is stored relative to the start: (10, 20) to (40, 60) gives (30, 40).
  Line* l = parent.add(std::make_unique<Line>(Point{x2 - x1, y2 - y1}));
  l->setPosition(x1, y1);
  return l;
}

}  // namespace velk
