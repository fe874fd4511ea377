/*
 * Each builder fills an engine object from fixed values or the app state, adds it to the given
 * parent and returns it for further changes. The returned pointers are for adjusting only; callers
 * do not delete them.
 */
#include "screens/common/widgets.h"

namespace velk {

Sprite* newSpinner(Group& parent, double x, double y, const std::string& id) {
  SpriteSheet sheet;
  sheet.path = "images/general/ss0.png";
  sheet.frameWidth = 200;
  sheet.frameHeight = 200;
  // A sheet of 800 x 800 holds 4 rows of 4 frames of 200 x 200, which gives 16.
  sheet.frameCount = 16;
  sheet.sheetWidth = 800;
  sheet.sheetHeight = 800;
  SpriteSequence walk;
  walk.name = "Walk";
  walk.start = 1;
  walk.count = 16;
  walk.timeMs = 500;
  // Zero means repeat for ever, not play zero times.
  walk.loopCount = 0;
  Sprite* spinner = newSprite(parent, sheet, {walk});
  spinner->setPosition(x, y);
  spinner->setId(id);
  spinner->play();
  return spinner;
}

void showSpinner(Sprite& spinner) {
  spinner.setVisible(true);
  spinner.toFront();
}

Rect* newStatusStrip(Group& parent, const AppState& state) {
  // A rectangle is placed by its centre: a bar 60 high has its centre at y = 30 and so touches the
  // top edge.
  Rect* strip = newRect(parent, Stage::kCanvasWidth / 2, state.statusBarHeight / 2,
                        Stage::kCanvasWidth, state.statusBarHeight);
  strip->setFillColor(kColour1);
  return strip;
}

Text* newLabel(Group& parent, const AppState& state, const LabelOptions& options) {
  TextOptions o;
  o.text = options.text;
  o.x = options.x;
  o.y = options.y;
  o.width = options.wrapWidth;
  o.font = options.font.empty() ? state.fontFamily : options.font;
  // A negative size also falls back to the language's size.
  o.fontSize = options.size > 0 ? options.size : state.fontSize;
  o.align = TextAlign::Center;
  o.rightToLeft = state.rightToLeftLayout();
  o.color = options.color;
  Text* label = newText(parent, o);
  if (!options.id.empty()) label->setId(options.id);
  return label;
}

}  // namespace velk
