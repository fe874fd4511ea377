#include "screens/common/blink.h"

namespace velk {
namespace {
constexpr double kFaded = 0.15;
}  // namespace

void blink(Transitions& transitions, DisplayObject& object, int periodMs) {
  Ref<DisplayObject> ref(&object);
  const int half = periodMs / 2;
  transitions.to(
      object, {.alpha = kFaded}, half, 0, Easing::Linear, [&transitions, ref, periodMs, half] {
        if (!ref) return;
        transitions.to(*ref, {.alpha = 1}, half, 0, Easing::Linear, [&transitions, ref, periodMs] {
          if (ref) blink(transitions, *ref, periodMs);
        });
      });
}

}  // namespace velk
