#include "engine/display_object.h"

#include <algorithm>

#include "engine/group.h"
#include "engine/shapes.h"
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
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new Kind is not handled.
  return "group";
}

DisplayObject::~DisplayObject() {
  if (stage_) stage_->transitions().cancel(*this);
}

CanvasRect DisplayObject::paintedBounds() const {
  if (const auto* group = dynamic_cast<const Group*>(this)) {
    // What its children paint; a scroll view paints its background besides.
    CanvasRect r = kind_ == Kind::Scroll ? ownPaintedBounds() : CanvasRect{};
    for (std::size_t i = 0; i < group->numChildren(); ++i) {
      const DisplayObject& c = *group->child(i);
      if (!c.isVisible() || c.alpha() <= 0) continue;
      r = unite(r, c.paintedBounds());
      if (r.w >= Stage::kCanvasWidth && r.h >= Stage::kCanvasHeight) break;  // all of it
    }
    return r;
  }
  return ownPaintedBounds();
}

CanvasRect DisplayObject::ownPaintedBounds() const {
  // Canvas units around the box for antialiased edges and letters' overhang, and the stroke
  // (drawn centred on the outline); widened before the cut, so that a line along an axis, whose
  // box has no height, still covers the pixels it paints.
  constexpr double kMargin = 12;
  double m = kMargin;
  if (const auto* shape = dynamic_cast<const Shape*>(this)) m += shape->strokeWidth();
  const CanvasRect b = transformBox(canvasTransform(), paintedLocalBox());
  CanvasRect r = intersect({b.x - m, b.y - m, b.w + 2 * m, b.h + 2 * m}, Stage::canvasRect());
  for (const Group* p = parent_; p && !isEmpty(r); p = p->parent()) {
    if (p->clipsChildren()) r = intersect(r, transformBox(p->canvasTransform(), p->localBox()));
  }
  return isEmpty(r) ? CanvasRect{} : r;
}

DisplayObject::Damage DisplayObject::damageBefore() const {
  if (!stage_) return {};
  if (stage_->damagesWholeCanvas()) return {true, false, {}};
  if (!canBeSeen()) return {};
  return {true, true, paintedBounds()};
}

void DisplayObject::changedFrom(const Damage& before) {
  if (!stage_) return;
  if (before.seen && !before.boxed) {
    stage_->markChanged();  // the whole canvas is to be painted already
    return;
  }
  CanvasRect area = before.box;
  if (canBeSeen()) area = unite(area, paintedBounds());
  // Unseen before and after (or nothing painted either way): no repaint.
  if (before.seen || !isEmpty(area)) stage_->markChanged(area);
}

void DisplayObject::changed() {
  if (!stage_) return;
  if (stage_->damagesWholeCanvas()) {
    stage_->markChanged();
  } else if (canBeSeen()) {
    stage_->markChanged(paintedBounds());
  }
}

namespace {

// An opaque layer over the whole canvas hides everything drawn before it: such a rect, or a
// group that holds one near its top (a screen's view with its background). Deeper layers are not
// looked for, so that the test stays cheap.
bool coversCanvas(const DisplayObject& o, int depth = 0) {
  if (o.kind() == Kind::Group && depth < 2 && o.isVisible() && o.alpha() >= 1) {
    const auto& group = static_cast<const Group&>(o);
    for (std::size_t i = 0; i < group.numChildren(); ++i) {
      if (coversCanvas(*group.child(i), depth + 1)) return true;
    }
    return false;
  }
  if (o.kind() != Kind::Rect) return false;
  const auto& rect = static_cast<const Rect&>(o);
  if (rect.fillColor().a < 1 || rect.cornerRadius() > 0) return false;
  for (const DisplayObject* a = &o; a; a = a->parent()) {
    if (!a->isVisible() || a->alpha() < 1) return false;
  }
  const Affine m = o.canvasTransform();
  if (m.b != 0 || m.c != 0) return false;
  const CanvasRect v = o.visibleBounds();
  return v.w >= Stage::kCanvasWidth && v.h >= Stage::kCanvasHeight;
}

}  // namespace

bool DisplayObject::canBeSeen(bool ignoreOwnAlpha) const {
  if (!stage_) return false;
  const DisplayObject* o = this;
  for (; o->parent_; o = o->parent_) {
    if (!o->visible_ || (o->alpha_ <= 0 && !(ignoreOwnAlpha && o == this))) return false;
    const Group& p = *o->parent_;
    for (std::size_t i = static_cast<std::size_t>(p.indexOf(o)) + 1; i < p.numChildren(); ++i) {
      if (coversCanvas(*p.child(i))) return false;
    }
  }
  // A removed object keeps its stage pointer but is no longer under the root.
  return o == &stage_->root() && o->visible_ && o->alpha_ > 0;
}

void DisplayObject::setX(double x) {
  const Damage before = damageBefore();
  x_ = x;
  changedFrom(before);
  moved();
}
void DisplayObject::setY(double y) {
  const Damage before = damageBefore();
  y_ = y;
  changedFrom(before);
  moved();
}
void DisplayObject::setPosition(double x, double y) {
  const Damage before = damageBefore();
  x_ = x;
  y_ = y;
  changedFrom(before);
  moved();
}
void DisplayObject::setAnchor(double ax, double ay) {
  changing([&] {
    anchorX_ = ax;
    anchorY_ = ay;
  });
}
void DisplayObject::setXScale(double s) {
  const Damage before = damageBefore();
  xScale_ = s;
  changedFrom(before);
}
void DisplayObject::setYScale(double s) {
  const Damage before = damageBefore();
  yScale_ = s;
  changedFrom(before);
}
void DisplayObject::setScale(double sx, double sy) {
  const Damage before = damageBefore();
  xScale_ = sx;
  yScale_ = sy;
  changedFrom(before);
}
void DisplayObject::setRotation(double degrees) {
  const Damage before = damageBefore();
  rotation_ = degrees;
  changedFrom(before);
}
void DisplayObject::setAlpha(double alpha) {
  const Damage before = damageBefore();
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  changedFrom(before);
}
void DisplayObject::setVisible(bool visible) {
  changing([&] { visible_ = visible; });
}

// A 100 x 40 box with the default anchor gives {-50, -20, 100, 40}; anchor (0, 0) gives {0, 0,
// 100, 40}.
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
  changing([&] { turnsWithMirror_ = turns; });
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
  // Each round adds one level, nearest parent first: childTransform() applies to the child's
  // result, then localTransform() takes it one level further up.
  for (const Group* p = parent_; p; p = p->parent()) {
    m = p->localTransform() * p->childTransform() * m;
  }
  return m;
}

CanvasRect DisplayObject::canvasBounds() const {
  return ownCanvasBounds();
}

CanvasRect DisplayObject::ownCanvasBounds() const {
  return transformBox(canvasTransform(), localBox());
}

CanvasRect DisplayObject::visibleBounds() const {
  CanvasRect r = intersect(canvasBounds(), Stage::canvasRect());
  for (const Group* p = parent_; p && !isEmpty(r); p = p->parent()) {
    // The clip is the parent's axis-aligned canvas box, so under a rotated parent the result can
    // be larger than what really shows; containsPoint() tests exactly.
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
  return ownBoxContains(canvasPoint);
}

bool DisplayObject::ownBoxContains(Point canvasPoint) const {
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
  // The parent repaints what the object covered.
  std::unique_ptr<DisplayObject> self = parent_->detach(this);
  if (!self) return;
  kill();
  if (Stage* s = stage_) s->retire(std::move(self));
  // Without a stage there is no event loop to defer to, and no tap can be running: free now.
}

void DisplayObject::kill() {
  if (stage_) stage_->transitions().cancel(*this);
  // Expires the token that Refs watch, while the memory itself may live on until the stage frees
  // it.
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
