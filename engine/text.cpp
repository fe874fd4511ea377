/*
 * Holds a text's options and answers how large it is drawn. Setters that can alter the size clear
 * `measured_` inside `changing()`, and the next `localBox()` or `lineCount()` measures again
 * through the platform's text metrics. Alignment and colour leave the measured size alone, so
 * their setters only call `changed()`.
 */
#include "engine/text.h"

#include "engine/group.h"
#include "engine/stage.h"

namespace velk {

Text::Text(const TextOptions& options) : DisplayObject(Kind::Text), o_(options) {
  setPosition(options.x, options.y);
}

void Text::setText(const std::string& utf8) {
  // Setting the same text again keeps the cached measurement and reports no change.
  if (utf8 == o_.text) return;
  changing([&] {
    o_.text = utf8;
    measured_ = false;
  });
}
void Text::setFont(const std::string& font) {
  changing([&] {
    o_.font = font;
    measured_ = false;
  });
}
void Text::setFontSize(double size) {
  changing([&] {
    o_.fontSize = size;
    measured_ = false;
  });
}
void Text::setWrapWidth(double width) {
  changing([&] {
    o_.width = width;
    measured_ = false;
  });
}
TextAlign Text::shownAlign() const {
  if (o_.align == TextAlign::Center || !mirrored()) return o_.align;
  return o_.align == TextAlign::Left ? TextAlign::Right : TextAlign::Left;
}

void Text::setAlign(TextAlign align) {
  o_.align = align;
  changed();
}
void Text::setRightToLeft(bool rtl) {
  changing([&] {
    o_.rightToLeft = rtl;
    measured_ = false;
  });
}
void Text::setColor(const Color& color) {
  o_.color = color;
  changed();
}

// Fills the mutable cache on demand, so const readers must call it before they use `w_`, `h_` or
// `lines_`.
void Text::measure() const {
  if (measured_) return;
  TextExtent e;
  Stage* s = stage();
  if (s && s->platform().textMetrics) {
    e = s->platform().textMetrics->measure(o_.text, o_.font, o_.fontSize, o_.width);
  }
  // A wrapped text takes the full wrap width: at width 350 the box is 350 wide even if its longest
  // line measures 300.
  w_ = o_.width > 0 ? o_.width : e.width;
  h_ = e.height;
  lines_ = e.lines;
  // Without metrics (a stand-alone tree) the result is not cached, so that it is right later.
  measured_ = s && s->platform().textMetrics;
}

int Text::lineCount() const {
  measure();
  return lines_;
}

CanvasRect Text::localBox() const {
  measure();
  return anchoredBox(w_, h_);
}

Text* newText(Group& parent, const TextOptions& options) {
  return parent.add(std::make_unique<Text>(options));
}

}  // namespace velk
