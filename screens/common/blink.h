#pragma once
// Blinking hints, captions and pointers: the object fades to a trace and back, over and over,
// one fade out and one back per period, until its transitions are cancelled (or it is removed).
#include "engine/engine.h"

namespace velk {

inline constexpr int kDefaultBlinkPeriodMs = 1200;

void blink(Transitions& transitions, DisplayObject& object, int periodMs = kDefaultBlinkPeriodMs);

}  // namespace velk
