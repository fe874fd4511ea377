/*
 * Fades an object to 0.15 and back in halves of 600 ms, each finished fade starting the next, so
 * one round takes 1.2 s.
 */
#include "screens/profile/blink.h"

namespace velk {
namespace {
constexpr int kHalfPeriodMs = 600;
constexpr double kFaded = 0.15;
}  // namespace

void blink(Transitions& transitions, DisplayObject& object) {
  Ref<DisplayObject> ref(&object);
  transitions.to(object, {.alpha = kFaded}, kHalfPeriodMs, 0, Easing::Linear, [&transitions, ref] {
    if (!ref) return;
    transitions.to(*ref, {.alpha = 1}, kHalfPeriodMs, 0, Easing::Linear, [&transitions, ref] {
      if (ref) blink(transitions, *ref);
    });
  });
}

}  // namespace velk
