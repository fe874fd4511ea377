/*
 * Does the 2D arithmetic for placing and hit-testing objects, without keeping state. Transforms
 * combine by multiplication and are undone by inverting; rectangles are carried through them as
 * axis-aligned boxes, which can then be joined, cut or tested.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {

// The right-hand transform applies first: translate(10, 0) * scale(2, 2) takes (3, 0) to (16, 0).
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverted(bool* ok) const {
  double det = a * d - b * c;
  if (std::abs(det) < 1e-12) {
    if (ok) *ok = false;
    // Sends every point to (1e12, 1e12), far outside ordinary boxes, for callers that pass no
    // `ok`.
    return {0, 0, 0, 0, 1e12, 1e12};
  }
  if (ok) *ok = true;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::rotate(double degrees) {
  double r = degrees * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

CanvasRect transformBox(const Affine& m, const CanvasRect& box) {
  // Rotation can make any corner the extreme one: a 10 x 10 box at the origin turned by 45 degrees
  // spans about 14.1 each way, with x from -7.07.
  Point corners[4] = {m.map({box.x, box.y}), m.map({box.x + box.w, box.y}),
                      m.map({box.x, box.y + box.h}), m.map({box.x + box.w, box.y + box.h})};
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool isEmpty(const CanvasRect& r) {
  return r.w <= 0 || r.h <= 0;
}

CanvasRect unite(const CanvasRect& a, const CanvasRect& b) {
  // An empty box is ignored, so its position does not stretch the union.
  if (isEmpty(a)) return b;
  if (isEmpty(b)) return a;
  double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

CanvasRect intersect(const CanvasRect& a, const CanvasRect& b) {
  double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  double x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Boxes that only share an edge do not overlap: 0..10 and 10..20 give an empty result at 10.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const CanvasRect& r, Point p) {
  // All edges are inclusive, so a point on the border between two adjoining boxes lies in both.
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

}  // namespace velk
