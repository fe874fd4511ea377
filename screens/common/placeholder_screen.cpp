/*
 * Builds a simple page from the shared widgets: the strip, the name as a label and a back image
 * that leads to `home`. The ids start with the screen's name, which tells one such page from
 * another.
 */
#include "screens/common/placeholder_screen.h"

#include "screens/common/widgets.h"

namespace velk {

void PlaceholderScreen::create(Group& view) {
  newStatusStrip(view, state_);
  newLabel(view, state_,
           {.text = name_,
            .x = Stage::kCanvasWidth / 2,
            .y = Stage::kCanvasHeight / 2,
            .font = state_.latinFont,
            .size = 60,
            .color = kColour1,
            .id = name_ + ".placeholder"});
  Image* back = newImage(view, "images/home/back.png");
  back->setTurnsWithMirror(true);  // points back, along the reading direction
  // Measured from the strip's lower edge, so the gap stays 90 whatever the bar's height.
  back->setPosition(90, state_.statusBarHeight + 90);
  back->setId(name_ + ".back");
  back->setOnTap([this] {
    go("home");
    return true;
  });
}

}  // namespace velk
