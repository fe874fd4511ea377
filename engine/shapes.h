#pragma once
// Vector shapes: rectangles (optionally with rounded corners), circles and straight lines.
// Fills default to white, strokes to none (width 0).
#include "engine/colour.h"
#include "engine/display_object.h"

namespace velk {

class Group;

class Shape : public DisplayObject {
 public:
  const Color& fillColor() const { return fill_; }
  void setFillColor(const Color& color);
  const Color& strokeColor() const { return stroke_; }
  void setStrokeColor(const Color& color);
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double width);

 protected:
  explicit Shape(Kind kind) : DisplayObject(kind) {}

 private:
  Color fill_ = colors::white;
  Color stroke_ = colors::black;
  double strokeWidth_ = 0;
};

class Rect : public Shape {
 public:
  Rect(double w, double h, double cornerRadius = 0)
      : Shape(Kind::Rect), w_(w), h_(h), radius_(cornerRadius) {}
  void setSize(double w, double h);
  double cornerRadius() const { return radius_; }  // 0 = square corners
  void setCornerRadius(double r);
  CanvasRect localBox() const override { return anchoredBox(w_, h_); }

 private:
  double w_, h_, radius_;
};

class Circle : public Shape {
 public:
  explicit Circle(double radius) : Shape(Kind::Circle), radius_(radius) {}
  double radius() const { return radius_; }
  void setRadius(double r);
  CanvasRect localBox() const override { return anchoredBox(2 * radius_, 2 * radius_); }
  // A circle is hit inside its round outline only.
  bool containsPoint(Point canvasPoint) const override;

 private:
  double radius_;
};

// A segment from its origin (0, 0) = (x, y) to end() in local coordinates; drawn with the
// stroke colour and width (default black, 1). It ignores the anchor and the fill.
class Line : public Shape {
 public:
  explicit Line(Point end);
  Point end() const { return end_; }
  void setEnd(Point end);
  // The segment's box widened by half the stroke width on each side.
  CanvasRect localBox() const override;

 protected:
  bool usesAnchor() const override { return false; }

 private:
  Point end_;
};

// Centred at (x, y) by default, like every anchored object.
Rect* newRect(Group& parent, double x, double y, double w, double h);
Rect* newRoundedRect(Group& parent, double x, double y, double w, double h, double cornerRadius);
Circle* newCircle(Group& parent, double x, double y, double radius);
// From (x1, y1) to (x2, y2) in the parent's coordinates.
Line* newLine(Group& parent, double x1, double y1, double x2, double y2);

}  // namespace velk
