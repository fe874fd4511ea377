#include "engine/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace velk {

Stage::Stage(Platform& platform)
    : platform_(platform), transitions_(*this), root_(std::make_unique<Group>()) {
  root_->attach(nullptr, this);
}

Stage::~Stage() {
  // The objects go while the other members still exist, because their destructors call back into
  // the stage, as a sprite does with spriteGone(). The timers capture this and must not outlive
  // it.
  root_.reset();
  retired_.clear();
  if (platform_.clock) {
    if (flushTimer_) platform_.clock->cancelTimer(flushTimer_);
    if (frameTimer_) platform_.clock->cancelTimer(frameTimer_);
  }
}

void Stage::setBackgroundColor(const Color& color) {
  background_ = color;
  markChanged();
}

// A 1080 x 2400 window gets scale 1 and bars of 240 above and below. An empty window gets the
// default scale of 1, which keeps windowToCanvas() from dividing by zero.
Letterbox Stage::fit(double windowWidth, double windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  double scale = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
  return {scale, (windowWidth - kCanvasWidth * scale) / 2,
          (windowHeight - kCanvasHeight * scale) / 2};
}

void Stage::setWindowSize(double width, double height) {
  letterbox_ = fit(width, height);
  markChanged();
}

Point Stage::windowToCanvas(Point w) const {
  return {(w.x - letterbox_.offsetX) / letterbox_.scale,
          (w.y - letterbox_.offsetY) / letterbox_.scale};
}

Point Stage::canvasToWindow(Point c) const {
  return {c.x * letterbox_.scale + letterbox_.offsetX, c.y * letterbox_.scale + letterbox_.offsetY};
}

bool Stage::damagesWholeCanvas() const {
  const CanvasRect c = canvasRect();
  return damage_.x <= c.x && damage_.y <= c.y && damage_.x + damage_.w >= c.x + c.w &&
         damage_.y + damage_.h >= c.y + c.h;
}

void Stage::markChanged(const CanvasRect& area) {
  const CanvasRect cut = intersect(area, canvasRect());
  if (isEmpty(cut)) return;
  const CanvasRect before = damage_;
  damage_ = isEmpty(damage_) ? cut : unite(damage_, cut);
  if (before.x == damage_.x && before.y == damage_.y && before.w == damage_.w &&
      before.h == damage_.h && repaintDue_) {
    ++revision_;
    return;  // already asked for
  }
  notifyChanged();
}

void Stage::markChanged() {
  damage_ = canvasRect();
  notifyChanged();
}

void Stage::notifyChanged() {
  ++revision_;
  repaintDue_ = true;
  if (onChanged_) onChanged_();
  // A seen change may have uncovered held sprites or transitions waiting unseen: look again
  // (frames look on their own).
  if (!inFrame_ && (!held_.empty() || transitions_.waitingUnseen())) scheduleFrame();
}

void Stage::requestSettle(std::weak_ptr<const char> alive, std::function<void()> work) {
  settleQueue_.push_back({std::move(alive), std::move(work)});
}

void Stage::settle() const {
  // Work may ask for more; a few rounds settle any sane layout, and a bound keeps a layout
  // that keeps asking from hanging the app.
  for (int round = 0; round < 8 && !settleQueue_.empty(); ++round) {
    // The queue is moved out first because work may append to it while the loop runs; such
    // additions wait for the next round. Whatever is left after the last round stays queued for
    // the next settle().
    auto queue = std::move(settleQueue_);
    settleQueue_.clear();
    for (auto& item : queue) {
      if (!item.alive.expired()) item.work();
    }
  }
}

// --- taps ---

namespace {

bool shown(const DisplayObject& o) {
  return o.isVisible() && o.alpha() > 0;
}

// Visits the children of `group` top-down; `visit` returns true to stop. Returns whether one did.
template <class Fn>
bool topDown(const Group& group, Point p, Fn&& visit) {
  // A point outside a clipping group cannot reach its children, however far they extend.
  if (group.clipsChildren() && !group.containsPoint(p)) return false;
  for (std::size_t i = group.numChildren(); i-- > 0;) {
    DisplayObject* c = group.child(i);
    if (!c || !shown(*c)) continue;
    // Children are drawn over their group, so they are tried before it.
    if (auto* g = dynamic_cast<Group*>(c)) {
      if (topDown(*g, p, visit)) return true;
    }
    if (visit(*c)) return true;
  }
  return false;
}

}  // namespace

bool Stage::inputBlocked() const {
  return platform_.ui && platform_.ui->alertShown();
}

bool Stage::tap(Point canvas) {
  settle();
  if (!shown(*root_) || inputBlocked()) return false;
  // An object whose handleTap() returns false lets the search go on to what lies beneath it.
  return topDown(*root_, canvas, [&](DisplayObject& o) {
    return o.tappable() && o.containsPoint(canvas) && o.handleTap();
  });
}

DisplayObject* Stage::topmostTappableAt(Point canvas) const {
  settle();
  DisplayObject* found = nullptr;
  if (!shown(*root_)) return nullptr;
  topDown(*root_, canvas, [&](DisplayObject& o) {
    if (o.tappable() && o.containsPoint(canvas)) found = &o;
    return found != nullptr;
  });
  return found;
}

ScrollView* Stage::scrollViewAt(Group& group, Point p) {
  ScrollView* found = nullptr;
  topDown(group, p, [&](DisplayObject& o) {
    if (o.kind() == Kind::Scroll && o.containsPoint(p)) found = static_cast<ScrollView*>(&o);
    return found != nullptr;
  });
  return found;
}

ImageButton* Stage::buttonAt(Group& group, Point p) {
  ImageButton* found = nullptr;
  topDown(group, p, [&](DisplayObject& o) {
    if (o.kind() == Kind::Button && o.containsPoint(p)) found = static_cast<ImageButton*>(&o);
    // Another tappable object above stops the search: it would take the tap.
    return found != nullptr || (o.tappable() && o.containsPoint(p));
  });
  return found;
}

void Stage::cancelPointer() {
  if (!pointerActive_) return;
  // Cleared first, so that later moves and the release of this press are ignored until the next
  // pointerDown().
  pointerActive_ = false;
  if (pressed_ && !pressAlive_.expired()) pressed_->setPressed(false);
  pressed_ = nullptr;
  // A drag that was under way settles as if the finger had lifted.
  if (dragging_ && dragView_ && !dragAlive_.expired()) dragView_->notifyDragEnded();
  dragging_ = false;
  dragView_ = nullptr;
}

void Stage::pointerDown(Point canvas) {
  if (inputBlocked()) {
    cancelPointer();
    return;
  }
  settle();
  pointerActive_ = true;
  dragging_ = false;
  downAt_ = lastAt_ = canvas;
  dragView_ = shown(*root_) ? scrollViewAt(*root_, canvas) : nullptr;
  dragAlive_ = dragView_ ? dragView_->aliveToken() : std::weak_ptr<const char>();
  pressed_ = shown(*root_) ? buttonAt(*root_, canvas) : nullptr;
  pressAlive_ = pressed_ ? pressed_->aliveToken() : std::weak_ptr<const char>();
  if (pressed_) pressed_->setPressed(true);
}

void Stage::pointerMove(Point canvas) {
  if (!pointerActive_) return;
  if (inputBlocked()) {
    cancelPointer();
    return;
  }
  if (!dragging_ && std::hypot(canvas.x - downAt_.x, canvas.y - downAt_.y) > kDragThreshold) {
    dragging_ = true;
    if (pressed_ && !pressAlive_.expired()) pressed_->setPressed(false);
    pressed_ = nullptr;
  }
  if (dragging_ && dragView_ && !dragAlive_.expired()) {
    // In a mirrored screen the content runs the other way across the canvas.
    const double across = dragView_->canvasTransform().a < 0 ? -1 : 1;
    dragView_->dragBy(across * (canvas.x - lastAt_.x), canvas.y - lastAt_.y);
  }
  lastAt_ = canvas;
}

void Stage::pointerUp(Point canvas) {
  if (!pointerActive_) return;
  if (inputBlocked()) {
    cancelPointer();
    return;
  }
  // The release point counts as a move too, so a jump past the threshold on release is a drag.
  pointerMove(canvas);
  pointerActive_ = false;
  if (pressed_ && !pressAlive_.expired()) pressed_->setPressed(false);
  pressed_ = nullptr;
  if (dragging_) {
    dragging_ = false;
    if (dragView_ && !dragAlive_.expired()) dragView_->notifyDragEnded();
    dragView_ = nullptr;
    return;
  }
  dragView_ = nullptr;
  // The tap goes to where the press began, even if the finger slid a little before lifting.
  tap(downAt_);
}

// --- deferred deletion and frames ---

void Stage::retire(std::unique_ptr<DisplayObject> object) {
  retired_.push_back(std::move(object));
  // One pending timer serves all objects retired until it fires. Without a clock they stay until
  // flushRetired() is called or the stage is destroyed.
  if (flushTimer_ == 0 && platform_.clock) {
    flushTimer_ = platform_.clock->startTimer(0, [this] {
      flushTimer_ = 0;
      flushRetired();
    });
  }
}

void Stage::flushRetired() {
  while (!retired_.empty()) {
    // Destroying an object may retire others, so the batch is detached from retired_ first and the
    // loop runs until nothing is added.
    auto batch = std::move(retired_);
    retired_.clear();
    batch.clear();
  }
}

void Stage::spriteStarted(Sprite* sprite) {
  held_.erase(sprite);
  sprites_.insert(sprite);
  scheduleFrame();
}

void Stage::spriteGone(Sprite* sprite) {
  sprites_.erase(sprite);
  held_.erase(sprite);
}

void Stage::scheduleFrame() {
  if (!platform_.clock) return;
  const std::int64_t now = platform_.clock->nowMs();
  if (frameTimer_ != 0) {
    if (frameDueMs_ <= now) return;
    // Armed for later (a sprite's next frame, the end of an unseen transition): sooner now.
    platform_.clock->cancelTimer(frameTimer_);
  }
  frameDueMs_ = now;
  frameTimer_ = platform_.clock->startTimer(0, [this] { frame(); });
}

void Stage::frame() {
  frameTimer_ = 0;
  inFrame_ = true;
  std::int64_t now = platform_.clock->nowMs();
  std::int64_t next = transitions_.step(now);
  // Held sprites that can be seen again go on from where they stood.
  std::vector<Sprite*> held(held_.begin(), held_.end());
  for (Sprite* s : held) {
    if (s->aliveToken().expired() || !s->isPlaying()) {
      held_.erase(s);
    } else if (s->canBeSeen()) {
      held_.erase(s);
      s->resumeAt(now);
      sprites_.insert(s);
    }
  }
  std::vector<Sprite*> sprites(sprites_.begin(), sprites_.end());
  for (Sprite* s : sprites) {
    if (!sprites_.contains(s)) continue;  // destroyed by an earlier handler of this frame
    if (s->aliveToken().expired()) {      // removed from the stage, not yet freed
      sprites_.erase(s);
      continue;
    }
    const bool seen = s->canBeSeen();
    std::int64_t due = s->advanceTo(now);
    if (!sprites_.contains(s)) continue;  // its end handler destroyed it
    if (!seen && s->isPlaying()) {
      // Held on the frame it has now, so that it goes on from the frame it stood on.
      s->holdAt(now);
      sprites_.erase(s);
      held_.insert(s);
      continue;
    }
    if (due < 0 && !s->isPlaying()) {
      sprites_.erase(s);
    } else if (due >= 0 && (next < 0 || due < next)) {
      next = due;
    }
  }
  inFrame_ = false;
  // A handler above may already have asked for a frame at once.
  if (frameTimer_ != 0 || next < 0) return;
  frameDueMs_ = std::max<std::int64_t>(now + 1, next);
  frameTimer_ = platform_.clock->startTimer(frameDueMs_ - now, [this] { frame(); });
}

}  // namespace velk
