#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/stage.h"

namespace velk {

ScrollView::ScrollView(const ScrollOptions& options) : Group(Kind::Scroll), o_(options) {
  setPosition(options.x, options.y);
  content_ = add(std::make_unique<Group>());
}

void ScrollView::setSize(double w, double h) {
  o_.width = w;
  o_.height = h;
  changed();
}

void ScrollView::setBackgroundColor(std::optional<Color> color) {
  o_.backgroundColor = color;
  changed();
}

double ScrollView::contentWidth() const {
  CanvasRect box = content_->localBox();
  return std::max(0.0, box.x + box.w);
}

double ScrollView::contentHeight() const {
  CanvasRect box = content_->localBox();
  return std::max(0.0, box.y + box.h);
}

double ScrollView::scrollX() const {
  return -content_->x();
}
double ScrollView::scrollY() const {
  return -content_->y();
}

double ScrollView::clampX(double offset) const {
  if (o_.horizontalScrollDisabled) return scrollX();
  return std::clamp(offset, 0.0, std::max(0.0, contentWidth() - o_.width));
}

double ScrollView::clampY(double offset) const {
  if (o_.verticalScrollDisabled) return scrollY();
  return std::clamp(offset, 0.0, std::max(0.0, contentHeight() - o_.height));
}

void ScrollView::scrollToPosition(double offsetX, double offsetY, int timeMs) {
  double tx = clampX(offsetX), ty = clampY(offsetY);
  Stage* s = stage();
  if (s) s->transitions().cancel(*content_);
  if (timeMs <= 0 || !s) {
    content_->setPosition(-tx, -ty);
    return;
  }
  TransitionTarget target;
  target.x = -tx;
  target.y = -ty;
  s->transitions().to(*content_, target, timeMs, 0, Easing::OutQuad);
}

void ScrollView::scrollTo(Edge edge, int timeMs) {
  double y = edge == Edge::Top ? 0 : contentHeight() - o_.height;
  scrollToPosition(scrollX(), y, timeMs);
}

void ScrollView::dragBy(double dx, double dy) {
  if (Stage* s = stage()) s->transitions().cancel(*content_);
  content_->setPosition(-clampX(scrollX() - dx), -clampY(scrollY() - dy));
}

void ScrollView::notifyDragEnded() {
  if (onDragEnded_) {
    auto handler = onDragEnded_;
    handler();
  }
}

CanvasRect ScrollView::canvasBounds() const {
  return DisplayObject::canvasBounds();
}

bool ScrollView::containsPoint(Point canvasPoint) const {
  return DisplayObject::containsPoint(canvasPoint);
}

Affine ScrollView::childTransform() const {
  CanvasRect box = localBox();
  return Affine::translate(box.x, box.y);
}

ScrollView* newScrollView(Group& parent, const ScrollOptions& options) {
  return parent.add(std::make_unique<ScrollView>(options));
}

}  // namespace velk
