#pragma once
// Fonts and text layout shared by measuring and painting, so that a text measured for layout
// draws at exactly the measured size. Font names are the app's own ("calibrib",
// "GE_SS_Two_Medium"); sizes are pixel sizes in the units of the painter they are drawn with.
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <string>

#include "engine/text.h"  // TextAlign
#include "platform/api/text_metrics.h"

class QPainter;

namespace velk {

// Registers the font files (.ttf, .otf) under `assetDir`/fonts with Qt, so that the app's
// families are there on a device without the system packages. Returns how many were loaded;
// a missing folder or an unreadable file is skipped (the installed fonts then serve).
int loadBundledFonts(const std::string& assetDir);
// The same, put off until the first font is asked for (qtFont), so that a first frame without
// text does not wait for the fonts. Call once, from the event thread.
void loadBundledFontsWhenNeeded(const std::string& assetDir);

// The installed font for one of the app's font names ("calibrib" is the bold Latin font); other
// names get the Latin font at normal weight, "" the bold one. Arabic glyphs come from the
// Arabic font whichever name is asked for.
QFont qtFont(const std::string& name, double size);

// The reading direction of a text: that of its first letter with a direction (Arabic or Hebrew
// right to left, Latin and the like left to right), so that an Arabic member name on an English
// screen still ends with its ".." at the left; `rightToLeft` (the screen's direction) only for a
// text without such a letter (digits, punctuation).
Qt::LayoutDirection readingDirection(const QString& text, bool rightToLeft);

// One laid-out text. Wrapping at `wrapWidth` (<= 0: a single line, line breaks still count);
// alignment is literal (Left is left even for right-to-left text); the reading direction is
// readingDirection(text, rightToLeft).
class TextBlock {
 public:
  TextBlock(const QString& text, const QFont& font, double wrapWidth, TextAlign align,
            bool rightToLeft);
  // The box of the text: the wrap width (or the widest line) by the sum of line heights.
  double width() const { return width_; }
  double height() const { return height_; }
  int lines() const { return layout_->lineCount(); }
  // Draws with the top-left corner of the box at (x, y) in the painter's current pen.
  void draw(QPainter& painter, double x, double y) const;

 private:
  std::unique_ptr<QTextLayout> layout_;
  double width_ = 0;
  double height_ = 0;
};

// For a right-to-left paragraph: every number written with a leading "+" (a phone number such
// as "+962791234567") wrapped in a left-to-right isolate, so that the sign stays in front of
// its digits instead of being moved to their other end by the paragraph's direction. Only for
// drawing; the text itself is unchanged for everything else.
QString isolateSignedNumbers(const QString& text);

class QtTextMetrics : public TextMetrics {
 public:
  TextExtent measure(const std::string& utf8, const std::string& font, double size,
                     double wrapWidth) const override;
};

}  // namespace velk
