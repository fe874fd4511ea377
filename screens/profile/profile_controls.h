#pragma once
// The controls the own-profile screens draw alike: the back button in the top corner, the
// theme-blue title that fades in, and the wide caption buttons.
#include <functional>
#include <string>

#include "core/state.h"
#include "engine/engine.h"

namespace velk {

// The back arrow at (90, 90) below the status bar.
ImageButton* newBackButton(Group& view, const AppState& state, std::function<void()> onRelease,
                           const std::string& id);

// A single-line title in the first theme colour centred at (x, y), fading in over 1 s.
Text* newFadingTitle(Group& view, const AppState& state, Transitions& transitions,
                     const std::string& text, double x, double y, const std::string& id);

// A button with a caption in the language's font and size.
struct CaptionButton {
  std::string label;
  double x = 0, y = 0;
  std::function<void()> onRelease;
  std::string id;
  bool small = false;  // the narrow pair of images beside a title instead of the wide pair
};
ImageButton* newCaptionButton(Group& view, const AppState& state, CaptionButton button);

}  // namespace velk
