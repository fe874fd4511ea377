/*
 * Starts blinks through Transitions and remembers the hints of a screen, so that one call can end
 * them together.
 */
#include "screens/common/blink.h"

namespace velk {
namespace {
constexpr double kFaded = 0.15;
}  // namespace

void blink(Transitions& transitions, DisplayObject& object, int periodMs) {
  transitions.blink(object, periodMs, kFaded);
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
    // Null once the object has been removed.
    if (!hint) continue;
    transitions.cancel(*hint);
    if (opaque) hint->setAlpha(1);
  }
  // Hidden whether or not it is one of the hints. The list is kept; clear() empties it.
  tapped.setVisible(false);
}

}  // namespace velk
