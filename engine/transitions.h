#pragma once
// Tweens of position, scale, rotation and alpha. The stage owns one Transitions and drives it
// from its frame timer on the platform clock, so transitions run on virtual time under the sim.
// Completions run from that timer, never inside the call that started the transition.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velk {

class DisplayObject;
class Stage;

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutExpo };
// Eased progress for linear progress t in 0..1.
double ease(Easing easing, double t);

// The properties to animate; unset ones are left alone.
struct TransitionTarget {
  std::optional<double> x, y, xScale, yScale, rotation, alpha;
};

using TransitionId = std::uint64_t;

class Transitions {
 public:
  explicit Transitions(Stage& stage) : stage_(stage) {}

  // Animates from the values the object has when the delay has passed to `target`, over
  // `timeMs` (0 = at the next frame). `onComplete` runs once after the last step; it does not
  // run for a cancelled transition. Returns an id that is never 0; an object that is not on this
  // stage (a stand-alone or removed one) is left alone and gets 0.
  TransitionId to(DisplayObject& object, const TransitionTarget& target, int timeMs,
                  int delayMs = 0, Easing easing = Easing::Linear,
                  std::function<void()> onComplete = {});
  // Puts the object at `start` at once and animates back to the values it had before the call.
  TransitionId from(DisplayObject& object, const TransitionTarget& start, int timeMs,
                    int delayMs = 0, Easing easing = Easing::Linear,
                    std::function<void()> onComplete = {});
  // Blinks the object: its alpha steps to `faded` half a period from now, back to 1 after the
  // other half, and so on until cancelled. Only the steps ask for frames, and none while the
  // object cannot be seen: the blink stands still then and goes on, half a period later, once a
  // seen change shows it again. Returns 0 like to().
  TransitionId blink(DisplayObject& object, int periodMs, double faded);
  void cancel(TransitionId id);
  // Every transition of this object (not of its children).
  void cancel(const DisplayObject& object);
  void cancelAll();
  bool running(const DisplayObject& object) const;
  bool empty() const;

  // Applies every transition at `nowMs`, runs due completions. Returns the next time a step is
  // due (the earliest start or end, or now + one frame), -1 when nothing is left. A running
  // transition of an object that cannot be seen asks for no frame before its end: its steps
  // would show nothing.
  std::int64_t step(std::int64_t nowMs);
  // Whether the last step left a running transition waiting unseen for its end (the stage steps
  // again when something seen changes, as that may uncover it).
  bool waitingUnseen() const { return waitingUnseen_; }

 private:
  struct Values {
    double x, y, xScale, yScale, rotation, alpha;
  };
  struct Item {
    TransitionId id;
    DisplayObject* object;
    TransitionTarget target;
    std::optional<Values> startValues;  // captured when the delay is over
    std::int64_t beginMs, endMs;
    Easing easing;
    std::function<void()> onComplete;
    bool cancelled = false;
    // Blinks only: half a period, the alpha of the faded step, the next step's time (-1 while
    // standing still unseen) and whether it shows faded now.
    std::int64_t blinkHalfMs = 0;
    double blinkFaded = 0;
    std::int64_t nextStepMs = -1;
    bool blinkIsFaded = false;
  };
  // Steps a blink at `nowMs` if due; returns when it is due next, or -1 while unseen.
  static std::int64_t stepBlink(Item& item, std::int64_t nowMs);
  TransitionId add(Item item);
  static Values valuesOf(const DisplayObject& object);
  static void apply(DisplayObject& object, const Item& item, double progress);

  Stage& stage_;
  std::vector<Item> items_;
  std::vector<Item> finishing_;  // ended in the current step, completions not yet run
  TransitionId nextId_ = 1;
  bool waitingUnseen_ = false;
};

}  // namespace velk
