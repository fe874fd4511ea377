#pragma once
// Text objects: one line, or wrapped at a width. Sizes come from the platform's TextMetrics so
// that layout matches what the backend draws.
#include <string>

#include "engine/colour.h"
#include "engine/display_object.h"

namespace velk {

class Group;

enum class TextAlign { Left, Center, Right };

struct TextOptions {
  std::string text;  // UTF-8
  double x = 0, y = 0;
  double width = 0;  // 0: a single line as wide as the text; > 0: wrapped at this width
  std::string font;  // "calibrib", "GE_SS_Two_Medium", ...
  double fontSize = 40;
  TextAlign align = TextAlign::Left;  // of the lines within the box
  bool rightToLeft = false;           // lay the text out right to left (Arabic)
  Color color = colors::black;
};

class Text : public DisplayObject {
 public:
  explicit Text(const TextOptions& options);
  const std::string& text() const { return o_.text; }
  void setText(const std::string& utf8);
  const std::string& font() const { return o_.font; }
  void setFont(const std::string& font);
  double fontSize() const { return o_.fontSize; }
  void setFontSize(double size);
  double wrapWidth() const { return o_.width; }
  void setWrapWidth(double width);
  TextAlign align() const { return o_.align; }
  void setAlign(TextAlign align);
  // The alignment as drawn: in a mirrored (right-to-left) frame the lines start at the right,
  // so Left and Right trade places.
  TextAlign shownAlign() const;
  bool rightToLeft() const { return o_.rightToLeft; }
  void setRightToLeft(bool rtl);
  const Color& color() const { return o_.color; }
  void setColor(const Color& color);
  // Lines after wrapping, as measured.
  int lineCount() const;

  // Width: the wrap width when wrapping, else the measured line; height: the measured lines.
  CanvasRect localBox() const override;
  std::string shownText() const override { return o_.text; }

 private:
  void measure() const;
  TextOptions o_;
  mutable bool measured_ = false;
  mutable double w_ = 0, h_ = 0;
  mutable int lines_ = 1;
};

Text* newText(Group& parent, const TextOptions& options);

}  // namespace velk
