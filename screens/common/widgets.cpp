#include "screens/common/widgets.h"

namespace velk {

Sprite* newSpinner(Group& parent, double x, double y, const std::string& id) {
  SpriteSheet sheet;
  sheet.path = "images/general/ss0.png";
  sheet.frameWidth = 200;
  sheet.frameHeight = 200;
  sheet.frameCount = 16;
  sheet.sheetWidth = 800;
  sheet.sheetHeight = 800;
  SpriteSequence walk;
  walk.name = "Walk";
  walk.start = 1;
  walk.count = 16;
  walk.timeMs = 500;
  walk.loopCount = 0;
  Sprite* spinner = newSprite(parent, sheet, {walk});
  spinner->setPosition(x, y);
  spinner->setId(id);
  spinner->play();
  return spinner;
}

Rect* newStatusStrip(Group& parent, const AppState& state) {
  Rect* strip =
      newRect(parent, Stage::kCanvasWidth / 2, state.stBarH / 2, Stage::kCanvasWidth, state.stBarH);
  strip->setFillColor(kColour1);
  return strip;
}

Text* newLabel(Group& parent, const AppState& state, const std::string& text, double x, double y,
               const std::string& font, double size, const Color& color, double wrapWidth,
               const std::string& id) {
  TextOptions o;
  o.text = text;
  o.x = x;
  o.y = y;
  o.width = wrapWidth;
  o.font = font;
  o.fontSize = size;
  o.align = TextAlign::Center;
  o.rightToLeft = state.rightToLeftLayout();
  o.color = color;
  Text* label = newText(parent, o);
  if (!id.empty()) label->setId(id);
  return label;
}

}  // namespace velk
