/*
 * Makes an object blink by chaining fades: the callback of each finished fade starts the next, so
 * one call keeps going by itself. BlinkingHints starts such chains for images and remembers them
 * weakly, so that stop() can end them together.
 */
#include "screens/common/blink.h"

namespace velk {
namespace {
constexpr double kFaded = 0.15;
}  // namespace

void blink(Transitions& transitions, DisplayObject& object, int periodMs) {
  Ref<DisplayObject> ref(&object);
  // Integer halves: an odd period of 1201 gives two fades of 600.
  const int half = periodMs / 2;
  transitions.to(
      object, {.alpha = kFaded}, half, 0, Easing::Linear, [&transitions, ref, periodMs, half] {
        if (!ref) return;
        transitions.to(*ref, {.alpha = 1}, half, 0, Easing::Linear, [&transitions, ref, periodMs] {
          if (ref) blink(transitions, *ref, periodMs);
        });
      });
}

Image* BlinkingHints::add(Transitions& transitions, Group& parent, const std::string& image,
                          double x, double y, const std::string& id) {
  Image* made = newImage(parent, image);
  made->setPosition(x, y);
  made->setId(id);
  blink(transitions, *made);
  hints_.emplace_back(made);
  return made;
}

void BlinkingHints::stop(Transitions& transitions, DisplayObject& tapped, bool opaque) {
  for (const auto& hint : hints_) {
    if (!hint) continue;
    // Cancelled before the alpha is set, or the running fade would overwrite it.
    transitions.cancel(*hint);
    if (opaque) hint->setAlpha(1);
  }
  tapped.setVisible(false);
}

}  // namespace velk
