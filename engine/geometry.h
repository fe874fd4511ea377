#pragma once
// Points, boxes and 2D affine transforms of the stage. Canvas units throughout.
#include "platform/api/native_ui.h"  // CanvasRect: x, y (top-left), w, h

namespace velk {

struct Point {
  double x = 0, y = 0;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty), the usual 2x3 matrix layout.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * other: apply `other` first, then this.
  Affine operator*(const Affine& o) const;
  // Inverse transform; identity-like zero matrix when singular (a zero scale), which maps every
  // point far away so that nothing hits.
  Affine inverted(bool* ok = nullptr) const;

  static Affine translate(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(double degrees);
};

// Axis-aligned box around `box` after transforming its four corners.
CanvasRect transformBox(const Affine& m, const CanvasRect& box);
// Smallest box holding both; an empty box (w or h <= 0) is ignored.
CanvasRect unite(const CanvasRect& a, const CanvasRect& b);
// Overlap of both; w = h = 0 when they do not meet.
CanvasRect intersect(const CanvasRect& a, const CanvasRect& b);
bool isEmpty(const CanvasRect& r);
bool contains(const CanvasRect& r, Point p);

}  // namespace velk
