#pragma once
// Blinking hints, captions and pointers: the object steps down to a trace and back up, over and
// over, once each per period, until its transitions are cancelled (or it is removed). Only the
// steps are drawn, and a blink that cannot be seen stands still (Transitions::blink).
#include <string>
#include <vector>

#include "engine/engine.h"

namespace velk {

inline constexpr int kDefaultBlinkPeriodMs = 1200;

void blink(Transitions& transitions, DisplayObject& object, int periodMs = kDefaultBlinkPeriodMs);

// The blinking hints of one screen, stopped together: once the member follows one, none blinks
// any more. Holds weak references; objects removed meanwhile are passed over.
class BlinkingHints {
 public:
  // A blinking image at (x, y) in `parent`; the caller gives it its tap.
  Image* add(Transitions& transitions, Group& parent, const std::string& image, double x, double y,
             const std::string& id);
  // Stops every blink, each back at full opacity when `opaque` (else where its fade was), and
  // hides `tapped`.
  void stop(Transitions& transitions, DisplayObject& tapped, bool opaque);
  void clear() { hints_.clear(); }

 private:
  std::vector<Ref<DisplayObject>> hints_;
};

}  // namespace velk
