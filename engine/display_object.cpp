#include "engine/display_object.h"

#include <algorithm>

#include "engine/group.h"
#include "engine/stage.h"

namespace velk {

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::Image:
      return "image";
    case Kind::Text:
      return "text";
    case Kind::Rect:
      return "rect";
    case Kind::Circle:
      return "circle";
    case Kind::Line:
      return "line";
    case Kind::Sprite:
      return "sprite";
    case Kind::Button:
      return "button";
    case Kind::CheckBox:
      return "checkbox";
    case Kind::Radio:
      return "radio";
    case Kind::Scroll:
      return "scroll";
    case Kind::Group:
      return "group";
  }
  return "group";
}

DisplayObject::~DisplayObject() {
  if (stage_) stage_->transitions().cancel(*this);
}

void DisplayObject::changed() {
  if (stage_) stage_->markChanged();
}

void DisplayObject::setX(double x) {
  x_ = x;
  changed();
  moved();
}
void DisplayObject::setY(double y) {
  y_ = y;
  changed();
  moved();
}
void DisplayObject::setPosition(double x, double y) {
  x_ = x;
  y_ = y;
  changed();
  moved();
}
void DisplayObject::setAnchor(double ax, double ay) {
  anchorX_ = ax;
  anchorY_ = ay;
  changed();
}
void DisplayObject::setXScale(double s) {
  xScale_ = s;
  changed();
}
void DisplayObject::setYScale(double s) {
  yScale_ = s;
  changed();
}
void DisplayObject::setScale(double sx, double sy) {
  xScale_ = sx;
  yScale_ = sy;
  changed();
}
void DisplayObject::setRotation(double degrees) {
  rotation_ = degrees;
  changed();
}
void DisplayObject::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  changed();
}
void DisplayObject::setVisible(bool visible) {
  visible_ = visible;
  changed();
}

CanvasRect DisplayObject::anchoredBox(double w, double h) const {
  if (!usesAnchor()) return {0, 0, w, h};
  return {-anchorX_ * w, -anchorY_ * h, w, h};
}

namespace {
// Kinds whose content (photos, letters, flags, emotes, button faces) keeps its pixels in a
// mirrored frame; shapes and groups are symmetric or mirror with their children.
bool keepsPixels(Kind kind) {
  switch (kind) {
    case Kind::Image:
    case Kind::Text:
    case Kind::Sprite:
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Radio:
      return true;
    default:
      return false;
  }
}
}  // namespace

void DisplayObject::setTurnsWithMirror(bool turns) {
  turnsWithMirror_ = turns;
  changed();
}

bool DisplayObject::mirrored() const {
  bool odd = false;
  for (const Group* p = parent_; p; p = p->parent()) {
    if (p->mirrorWidth() > 0) odd = !odd;
  }
  return odd;
}

Affine DisplayObject::localTransform() const {
  Affine m =
      Affine::translate(x_, y_) * Affine::rotate(rotation_) * Affine::scale(xScale_, yScale_);
  if (keepsPixels(kind_) && !turnsWithMirror_ && mirrored()) {
    // The frame's flip turns the box about the anchor point to its mirrored place, and the
    // pixels with it; a second flip turns the pixels back, and the shift keeps the box there.
    const CanvasRect box = localBox();
    m = m * Affine::scale(-1, 1) * Affine::translate(-(2 * box.x + box.w), 0);
  }
  return m;
}

Affine DisplayObject::canvasTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) {
    m = p->localTransform() * p->childTransform() * m;
  }
  return m;
}

CanvasRect DisplayObject::canvasBounds() const {
  return transformBox(canvasTransform(), localBox());
}

CanvasRect DisplayObject::visibleBounds() const {
  CanvasRect r = intersect(canvasBounds(), Stage::canvasRect());
  for (const Group* p = parent_; p && !isEmpty(r); p = p->parent()) {
    if (p->clipsChildren()) r = intersect(r, transformBox(p->canvasTransform(), p->localBox()));
  }
  return isEmpty(r) ? CanvasRect{r.x, r.y, 0, 0} : r;
}

bool DisplayObject::effectivelyVisible() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->visible_ || o->alpha_ <= 0) return false;
  }
  return true;
}

bool DisplayObject::containsPoint(Point canvasPoint) const {
  bool ok = false;
  Point local = canvasTransform().inverted(&ok).map(canvasPoint);
  if (!ok || !contains(localBox(), local)) return false;
  for (const Group* p = parent_; p; p = p->parent()) {
    if (!p->clipsChildren()) continue;
    Point inParent = p->canvasTransform().inverted(&ok).map(canvasPoint);
    if (!ok || !contains(p->localBox(), inParent)) return false;
  }
  return true;
}

void DisplayObject::setOnTap(std::function<bool()> listener) {
  onTap_ = std::move(listener);
}

bool DisplayObject::receivesTaps() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (o->tappable()) return true;
  }
  return false;
}

bool DisplayObject::handleTap() {
  if (!onTap_) return false;
  // Keep the listener alive while it runs, even if it replaces itself or removes the object.
  auto listener = onTap_;
  return listener();
}

void DisplayObject::removeSelf() {
  if (!parent_) return;
  std::unique_ptr<DisplayObject> self = parent_->detach(this);
  if (!self) return;
  kill();
  if (Stage* s = stage_) {
    s->markChanged();
    s->retire(std::move(self));
  }
  // Without a stage there is no event loop to defer to, and no tap can be running: free now.
}

void DisplayObject::kill() {
  if (stage_) stage_->transitions().cancel(*this);
  alive_.reset();
  killChildren();
}

void DisplayObject::toFront() {
  if (parent_) parent_->toFront(*this);
}
void DisplayObject::toBack() {
  if (parent_) parent_->toBack(*this);
}

void DisplayObject::attach(Group* parent, Stage* stage) {
  parent_ = parent;
  setStageRecursive(stage);
}

}  // namespace velk
