#include "screens/common/placeholder_screen.h"

#include "screens/common/widgets.h"

namespace velk {

void PlaceholderScreen::create(Group& view) {
  state_.sceneName = name_;
  newStatusStrip(view, state_);
  newLabel(view, state_, name_, Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2, state_.currFontE,
           60, kColour1, 0, name_ + ".placeholder");
  Image* back = newImage(view, "images/home/back.png");
  back->setPosition(90, state_.stBarH + 90);
  back->setId(name_ + ".back");
  back->setOnTap([this] {
    go("home");
    return true;
  });
}

}  // namespace velk
