#pragma once
// Pieces several screens draw the same way.
#include <string>

#include "core/state.h"
#include "engine/engine.h"

namespace velk {

// The loading spinner: 16 frames of 200 x 200 from an 800 x 800 sheet, sequence "Walk" over
// frames 1-16 in 500 ms, looping; playing, centred at (x, y).
Sprite* newSpinner(Group& parent, double x, double y, const std::string& id);
// Shows a spinner in front of everything its parent holds: what a screen builds after its
// spinner (cards, rows, boxes) must not cover it.
void showSpinner(Sprite& spinner);

// The strip of the status bar's height across the top, in the first theme colour.
Rect* newStatusStrip(Group& parent, const AppState& state);

struct LabelOptions {
  std::string text;
  double x = 0, y = 0;  // the centre
  std::string font;     // "" for the language's font (fontFamily)
  double size = 0;      // 0 for the language's body size (fontSize)
  Color color = colors::black;
  double wrapWidth = 0;  // 0 for a single line
  std::string id;
};

// A single-line or wrapped text centred at (x, y) in the language's direction.
Text* newLabel(Group& parent, const AppState& state, const LabelOptions& options);

}  // namespace velk
