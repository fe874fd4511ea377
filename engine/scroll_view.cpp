/*
 * Scrolling moves a content group beneath a fixed, clipped box: the offset is the content's
 * negated position and is stored nowhere else. Jumps, drags and transition steps therefore report
 * through the content's moved() hook, which runs the scroll handler. An animated scroll also
 * records its vertical destination and end time, so that shiftOffset() and shiftTarget() can
 * redirect it when content above changes height.
 */
#include "engine/scroll_view.h"

#include <algorithm>
#include <limits>

#include "engine/stage.h"

namespace velk {

namespace {

// The moving part of a scroll view: tells its view whenever it moves.
class ScrollContent : public Group {
 public:
  explicit ScrollContent(ScrollView& view) : view_(view) {}

 private:
  void moved() override { view_.contentMoved(); }
  ScrollView& view_;
};

}  // namespace

ScrollView::ScrollView(const ScrollOptions& options)
    : Group(Kind::Scroll, options.x, options.y), o_(options) {
  content_ = add(std::make_unique<ScrollContent>(*this));
}

void ScrollView::setSize(double w, double h) {
  changing([&] {
    o_.width = w;
    o_.height = h;
  });
  // A resize leaves the content where it is but changes how much of it shows, so the handler is
  // run by hand.
  contentMoved();
}

void ScrollView::contentMoved() {
  if (onScrolled_) {
    // Called through a copy: a handler that replaces onScrolled_ would otherwise destroy the
    // function being run.
    auto handler = onScrolled_;
    handler();
  }
}

void ScrollView::reserveContentHeight(double height) {
  reservedHeight_ = height;
}

std::optional<double> ScrollView::scrollTargetY() const {
  const Stage* s = stage();
  // targetY_ is still set after a scroll ends or a drag cancels it, so it counts only while a
  // transition runs.
  if (!targetY_ || !s || !s->transitions().running(*content_)) return std::nullopt;
  return targetY_;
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
  return std::max({0.0, box.y + box.h, reservedHeight_});
}

double ScrollView::scrollX() const {
  return -content_->x();
}
double ScrollView::scrollY() const {
  return -content_->y();
}

double ScrollView::clampX(double offset) const {
  if (o_.horizontalScrollDisabled) return scrollX();
  // The inner max keeps the upper bound from going below 0, as std::clamp requires: content 1200
  // wide in a 500 view allows 0 to 700, content 300 wide only 0.
  return std::clamp(offset, 0.0, std::max(0.0, contentWidth() - o_.width));
}

double ScrollView::clampY(double offset) const {
  if (o_.verticalScrollDisabled) return scrollY();
  return std::clamp(offset, 0.0, std::max(0.0, contentHeight() - o_.height));
}

void ScrollView::scrollToPosition(double offsetX, double offsetY, int timeMs) {
  if (beforeScroll_ && !o_.verticalScrollDisabled) {
    auto handler = beforeScroll_;
    offsetY = handler(offsetY);
  }
  double tx = clampX(offsetX), ty = clampY(offsetY);
  Stage* s = stage();
  // Cancelled after the handler, which may itself have restarted the old scroll through
  // shiftOffset() or shiftTarget().
  if (s) s->transitions().cancel(*content_);
  targetY_.reset();
  if (timeMs <= 0 || !s) {
    content_->setPosition(-tx, -ty);
    return;
  }
  TransitionTarget target;
  target.x = -tx;
  target.y = -ty;
  targetY_ = ty;
  targetEndMs_ = s->platform().clock ? s->platform().clock->nowMs() + timeMs : 0;
  s->transitions().to(*content_, target, timeMs, 0, Easing::OutQuad);
}

void ScrollView::shiftOffset(double dy, bool alsoTarget) {
  // Read before the cancel, since scrollTargetY() gives nothing once the transition has stopped.
  const std::optional<double> target = scrollTargetY();
  Stage* s = stage();
  if (target && s) s->transitions().cancel(*content_);
  content_->setY(content_->y() - dy);
  if (target && s) restartScroll(*target + (alsoTarget ? dy : 0));
}

void ScrollView::shiftTarget(double dy) {
  const std::optional<double> target = scrollTargetY();
  Stage* s = stage();
  if (!target || !s) return;
  s->transitions().cancel(*content_);
  restartScroll(*target + dy);
}

// Callers have checked the stage and cancelled the old transition. The end time stays fixed: a
// 1000 ms scroll redirected after 400 ms gets 600 ms for the new way. Without a clock nothing is
// left, so it jumps.
void ScrollView::restartScroll(double targetY) {
  Stage* s = stage();
  const std::int64_t now = s->platform().clock ? s->platform().clock->nowMs() : targetEndMs_;
  const std::int64_t left = targetEndMs_ - now;
  if (left <= 0) {
    targetY_.reset();
    content_->setY(-targetY);
    return;
  }
  targetY_ = targetY;
  TransitionTarget to;
  to.y = -targetY;
  s->transitions().to(*content_, to, static_cast<int>(left), 0, Easing::OutQuad);
}

void ScrollView::scrollTo(Edge edge, int timeMs) {
  // The bottom is asked for as far as it goes: rows laid out before the scroll may move it.
  double y = edge == Edge::Top ? 0 : std::numeric_limits<double>::max();
  scrollToPosition(scrollX(), y, timeMs);
}

void ScrollView::dragBy(double dx, double dy) {
  if (Stage* s = stage()) s->transitions().cancel(*content_);
  // Content follows the finger, so the offset goes the other way: at offset 100, a drag of +30
  // gives 70.
  content_->setPosition(-clampX(scrollX() - dx), -clampY(scrollY() - dy));
}

void ScrollView::notifyDragEnded() {
  if (onDragEnded_) {
    auto handler = onDragEnded_;
    handler();
  }
}

// A scroll view is its box, not the union of its content: what lies outside is clipped.
CanvasRect ScrollView::canvasBounds() const {
  return ownCanvasBounds();
}

bool ScrollView::containsPoint(Point canvasPoint) const {
  return ownBoxContains(canvasPoint);
}

Affine ScrollView::childTransform() const {
  CanvasRect box = localBox();
  // Puts the content's origin at the box's top-left corner whatever the anchor: a centred 200 by
  // 100 view shifts it by (-100, -50).
  return Affine::translate(box.x, box.y);
}

ScrollView* newScrollView(Group& parent, const ScrollOptions& options) {
  return parent.add(std::make_unique<ScrollView>(options));
}

}  // namespace velk
