#pragma once
// Pieces several screens draw the same way.
#include <string>

#include "core/state.h"
#include "engine/engine.h"

namespace velk {

// The loading spinner: 16 frames of 200 x 200 from an 800 x 800 sheet, sequence "Walk" over
// frames 1-16 in 500 ms, looping; playing, centred at (x, y).
Sprite* newSpinner(Group& parent, double x, double y, const std::string& id);

// The strip of the status bar's height across the top, in the first theme colour.
Rect* newStatusStrip(Group& parent, const AppState& state);

// A single-line (width 0) or wrapped text centred at (x, y) in the language's direction.
Text* newLabel(Group& parent, const AppState& state, const std::string& text, double x, double y,
               const std::string& font, double size, const Color& color = colors::black,
               double wrapWidth = 0, const std::string& id = "");

}  // namespace velk
