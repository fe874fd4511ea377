/*
 * Animates object properties over time and blinks objects, driven by `step()`. Each request
 * becomes an `Item` in `items_`, and adding one schedules a frame. A step applies values, moves
 * finished items to `finishing_`, runs their completions and returns the time at which it next
 * needs to run. Cancelling only marks items, which `step()` later drops, so completions may cancel
 * or add freely. Items whose object cannot be seen ask for no frame-by-frame steps.
 */
#include "engine/transitions.h"

#include <algorithm>
#include <cmath>

#include "engine/display_object.h"
#include "engine/stage.h"

namespace velk {

namespace {
constexpr std::int64_t kFrameMs = 16;  // about 60 frames a second
}

double ease(Easing easing, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    case Easing::InOutQuad:
      // The two halves meet at t = 0.5, where both formulas give 0.5.
      return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::OutCubic: {
      double u = t - 1;
      return u * u * u + 1;
    }
    case Easing::OutExpo:
      // At t = 1 the formula alone gives 1 - 2^-10, about 0.999, so the end is returned as exactly
      // 1.
      return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
  }
  return t;
}

TransitionId Transitions::add(Item item) {
  item.id = nextId_++;
  TransitionId id = item.id;
  items_.push_back(std::move(item));
  stage_.scheduleFrame();
  return id;
}

static std::int64_t nowOf(Stage& stage) {
  return stage.platform().clock ? stage.platform().clock->nowMs() : 0;
}

TransitionId Transitions::to(DisplayObject& object, const TransitionTarget& target, int timeMs,
                             int delayMs, Easing easing, std::function<void()> onComplete) {
  // Only objects of this stage cancel their transitions when they go.
  if (object.stage() != &stage_ || object.aliveToken().expired()) return 0;
  std::int64_t now = nowOf(stage_);
  // Start values stay empty until the first step at or after the begin time, so a delayed
  // transition starts from wherever the object is by then. Negative times count as 0. At now =
  // 100, a delay of 50 and a time of 200 give begin 150 and end 350.
  Item item{0,
            &object,
            target,
            std::nullopt,
            now + std::max(0, delayMs),
            now + std::max(0, delayMs) + std::max(0, timeMs),
            easing,
            std::move(onComplete)};
  return add(std::move(item));
}

TransitionId Transitions::from(DisplayObject& object, const TransitionTarget& start, int timeMs,
                               int delayMs, Easing easing, std::function<void()> onComplete) {
  if (object.stage() != &stage_ || object.aliveToken().expired()) return 0;
  // Read before the setters below run, as these values become the target. With x at 500 and a
  // start of 100, the object jumps to 100 at once, even when there is a delay, and then moves back
  // to 500.
  Values now = valuesOf(object);
  TransitionTarget back;
  auto take = [](const std::optional<double>& from, std::optional<double>& back, double current,
                 auto set) {
    if (!from) return;
    back = current;
    set(*from);
  };
  take(start.x, back.x, now.x, [&](double v) { object.setX(v); });
  take(start.y, back.y, now.y, [&](double v) { object.setY(v); });
  take(start.xScale, back.xScale, now.xScale, [&](double v) { object.setXScale(v); });
  take(start.yScale, back.yScale, now.yScale, [&](double v) { object.setYScale(v); });
  take(start.rotation, back.rotation, now.rotation, [&](double v) { object.setRotation(v); });
  take(start.alpha, back.alpha, now.alpha, [&](double v) { object.setAlpha(v); });
  return to(object, back, timeMs, delayMs, easing, std::move(onComplete));
}

TransitionId Transitions::blink(DisplayObject& object, int periodMs, double faded) {
  if (object.stage() != &stage_ || object.aliveToken().expired()) return 0;
  const std::int64_t now = nowOf(stage_);
  // At least 1, because `blinkHalfMs` > 0 is what marks an item as a blink.
  const std::int64_t half = std::max(1, periodMs / 2);
  // With this end time `step()` does not count a blink as finished; it goes on until cancelled.
  Item item{0, &object, {}, std::nullopt, now, INT64_MAX, Easing::Linear, {}};
  item.blinkHalfMs = half;
  item.blinkFaded = std::clamp(faded, 0.0, 1.0);
  item.nextStepMs = now + half;
  return add(std::move(item));
}

// Returns when the blink next needs a step, or -1 while its object is unseen. The object's own
// alpha is left out of that test, since a blink may fade it to 0 and must still come back.
std::int64_t Transitions::stepBlink(Item& item, std::int64_t nowMs) {
  if (!item.object->canBeSeen(true)) {
    item.nextStepMs = -1;
    return -1;
  }
  if (item.nextStepMs < 0) {
    item.nextStepMs = nowMs + item.blinkHalfMs;  // seen again: a whole step before the next
  } else if (nowMs >= item.nextStepMs) {
    // One flip per call, however late. With a half of 1000, a step due at 1000 but run at 2500
    // sets the next to max(2000, 2501) = 2501.
    item.blinkIsFaded = !item.blinkIsFaded;
    item.object->setAlpha(item.blinkIsFaded ? item.blinkFaded : 1.0);
    // A late frame does not bunch the steps that follow.
    item.nextStepMs = std::max(item.nextStepMs + item.blinkHalfMs, nowMs + 1);
  }
  return item.nextStepMs;
}

// Leaves the object's values as they are. `finishing_` is searched too, so one completion can
// still silence another that waits in the same step.
void Transitions::cancel(TransitionId id) {
  for (auto& item : items_) {
    if (item.id == id) item.cancelled = true;
  }
  for (auto& item : finishing_) {
    if (item.id == id) item.cancelled = true;
  }
}

// Items hold a plain pointer, so an object's items must be cancelled before it is destroyed.
void Transitions::cancel(const DisplayObject& object) {
  for (auto& item : items_) {
    if (item.object == &object) item.cancelled = true;
  }
  for (auto& item : finishing_) {
    if (item.object == &object) item.cancelled = true;
  }
}

void Transitions::cancelAll() {
  for (auto& item : items_) item.cancelled = true;
  for (auto& item : finishing_) item.cancelled = true;
}

bool Transitions::running(const DisplayObject& object) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& item) { return item.object == &object && !item.cancelled; });
}

bool Transitions::empty() const {
  return std::none_of(items_.begin(), items_.end(), [](const Item& i) { return !i.cancelled; });
}

Transitions::Values Transitions::valuesOf(const DisplayObject& o) {
  return {o.x(), o.y(), o.xScale(), o.yScale(), o.rotation(), o.alpha()};
}

// Needs `startValues` to be set. Properties without a target are not written, so transitions of
// different properties can share an object.
void Transitions::apply(DisplayObject& object, const Item& item, double p) {
  const Values& s = *item.startValues;
  const TransitionTarget& t = item.target;
  auto mix = [p](double from, double to) { return from + (to - from) * p; };
  if (t.x) object.setX(mix(s.x, *t.x));
  if (t.y) object.setY(mix(s.y, *t.y));
  if (t.xScale) object.setXScale(mix(s.xScale, *t.xScale));
  if (t.yScale) object.setYScale(mix(s.yScale, *t.yScale));
  if (t.rotation) object.setRotation(mix(s.rotation, *t.rotation));
  if (t.alpha) object.setAlpha(mix(s.alpha, *t.alpha));
}

// Returns the time of the earliest step needed, or -1 when nothing is due, which includes the case
// where only unseen blinks remain.
std::int64_t Transitions::step(std::int64_t nowMs) {
  std::erase_if(items_, [](const Item& i) { return i.cancelled; });
  // Move the finished ones out first: their completions may start or cancel transitions.
  for (auto& item : items_) {
    if (nowMs < item.beginMs || item.blinkHalfMs > 0) continue;
    if (!item.startValues) item.startValues = valuesOf(*item.object);
    auto span = static_cast<double>(item.endMs - item.beginMs);
    // A span of 0 goes straight to the end and avoids a division by zero.
    double t = span <= 0 ? 1.0 : static_cast<double>(nowMs - item.beginMs) / span;
    apply(*item.object, item, t >= 1 ? 1.0 : ease(item.easing, t));
  }
  // The stable partition keeps completions in the order their transitions were added.
  auto done = std::stable_partition(items_.begin(), items_.end(),
                                    [nowMs](const Item& i) { return nowMs < i.endMs; });
  finishing_.insert(finishing_.end(), std::make_move_iterator(done),
                    std::make_move_iterator(items_.end()));
  items_.erase(done, items_.end());
  while (!finishing_.empty()) {
    // Taken out of the list before its callback runs, since the callback may call back into this
    // object.
    Item item = std::move(finishing_.front());
    finishing_.erase(finishing_.begin());
    if (!item.cancelled && item.onComplete) item.onComplete();
  }
  // Completions may have cancelled items whose objects are now gone, and the loop below uses those
  // pointers.
  std::erase_if(items_, [](const Item& i) { return i.cancelled; });
  std::int64_t next = -1;
  waitingUnseen_ = false;
  for (auto& item : items_) {
    std::int64_t due = item.beginMs;
    if (item.blinkHalfMs > 0) {
      due = stepBlink(item, nowMs);
      if (due < 0) {
        waitingUnseen_ = true;
        continue;
      }
    } else if (nowMs >= item.beginMs) {
      // A fade of the object itself must not count its own alpha of 0 as unseen.
      if (item.object->canBeSeen(item.target.alpha.has_value())) {
        // The last frame falls on the end itself: at 990 with an end of 1000, the next step is at
        // 1000, not 1006.
        due = std::min(item.endMs, nowMs + kFrameMs);
      } else {
        // Unseen, it skips the frames between but still wakes at its end, to set the final values
        // and run its completion.
        due = item.endMs;
        waitingUnseen_ = true;
      }
    }
    if (next < 0 || due < next) next = due;
  }
  return next;
}

}  // namespace velk
