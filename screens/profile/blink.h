#pragma once
// The blinking of hints and edit icons on the own-profile screens: the object fades to a trace
// and back, over and over, until its transitions are cancelled (or it is removed).
#include "engine/engine.h"

namespace velk {

void blink(Transitions& transitions, DisplayObject& object);

}  // namespace velk
