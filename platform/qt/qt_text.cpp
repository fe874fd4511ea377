/*
 * Turns the app's font names into Qt fonts and lays out text for measuring and drawing. measure()
 * builds a TextBlock with a font from qtFont() and reads its box; draw() paints the layout such a
 * block holds. The bundled fonts can wait: a folder left in pendingFontDir() is loaded by the
 * first qtFont() call, which also empties it.
 */
#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFontDatabase>
#include <QPainter>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr const char* kLatinFamily = "Carlito";
constexpr const char* kArabicFamily = "Noto Sans Arabic";

std::string& pendingFontDir() {
  static std::string dir;
  return dir;
}

}  // namespace

void loadBundledFontsWhenNeeded(const std::string& assetDir) {
  pendingFontDir() = assetDir;
}

Qt::LayoutDirection readingDirection(const QString& text, bool rightToLeft) {
  // Digits, spaces and punctuation fall through to the next character, so "12 ab" reads left to
  // right even on a right-to-left screen.
  for (const QChar c : text) {
    switch (c.direction()) {
      case QChar::DirL:
        return Qt::LeftToRight;
      case QChar::DirR:
      case QChar::DirAL:
        return Qt::RightToLeft;
      default:
        break;
    }
  }
  return rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
}

int loadBundledFonts(const std::string& assetDir) {
  const QDir dir(QString::fromStdString(assetDir) + "/fonts");
  int loaded = 0;
  for (const QString& file : dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name))
    if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0) ++loaded;
  return loaded;
}

QFont qtFont(const std::string& name, double size) {
  if (!pendingFontDir().empty()) {
    // Taken out and cleared before loading, so later calls find nothing pending and the files are
    // registered once.
    const std::string dir = std::move(pendingFontDir());
    pendingFontDir().clear();
    loadBundledFonts(dir);
  }
  QFont font;
  const bool arabic = name == "GE_SS_Two_Medium";
  // The first family that holds a glyph wins, so Latin text in the Arabic font and Arabic text
  // in the Latin font both draw with proper glyphs and shaping.
  if (arabic) {
    font.setFamilies({kArabicFamily, kLatinFamily});
    font.setWeight(QFont::Medium);
  } else {
    font.setFamilies({kLatinFamily, kArabicFamily});
    font.setWeight(name == "calibrib" || name.empty() ? QFont::Bold : QFont::Normal);
  }
  // QFont takes whole pixel sizes above zero: 12.5 becomes 13, while 0.3 rounds to 0 and is raised
  // to 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  // Unhinted outlines scale evenly, so the layout does not change with the window size.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

TextBlock::TextBlock(const QString& text, const QFont& font, double wrapWidth, TextAlign align,
                     bool rightToLeft) {
  QString body = text;
  // QTextLayout does not break a line at "\n" but does at the line separator; one character
  // replaces one, so positions stay the same.
  body.replace(QLatin1Char('\n'), QChar::LineSeparator);
  layout_ = std::make_unique<QTextLayout>(body, font);
  QTextOption option;
  Qt::Alignment h = align == TextAlign::Center  ? Qt::AlignHCenter
                    : align == TextAlign::Right ? Qt::AlignRight
                                                : Qt::AlignLeft;
  // AlignAbsolute stops Qt from swapping left and right in a right-to-left text.
  option.setAlignment(h | Qt::AlignAbsolute);
  option.setTextDirection(readingDirection(body, rightToLeft));
  option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                   : QTextOption::NoWrap);
  layout_->setTextOption(option);
  layout_->setCacheEnabled(true);

  // First pass without a width to find the natural width of a single-line text.
  const double lineWidth = wrapWidth > 0 ? wrapWidth : 1e7;
  double y = 0;
  double widest = 0;
  layout_->beginLayout();
  for (;;) {
    QTextLine line = layout_->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(lineWidth);
    line.setPosition(QPointF(0, y));
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout_->endLayout();
  // Rounded up so that the second pass has room for the widest line: 87.3 becomes 88.
  width_ = wrapWidth > 0 ? wrapWidth : std::ceil(widest);
  height_ = std::ceil(y);

  if (wrapWidth <= 0) {
    // Align single lines inside their own natural width.
    y = 0;
    // Centre and right alignment need the real width, as the first pass placed each line within
    // 1e7 units. Only the horizontal place changes: without wrapping the lines are the same, so
    // height_ stands.
    layout_->beginLayout();
    for (;;) {
      QTextLine line = layout_->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width_);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout_->endLayout();
  }
}

void TextBlock::draw(QPainter& painter, double x, double y) const {
  layout_->draw(&painter, QPointF(x, y));
}

TextExtent QtTextMetrics::measure(const std::string& utf8, const std::string& font, double size,
                                  double wrapWidth) const {
  // Alignment does not enter width() or height(), so a fixed one serves for measuring.
  TextBlock block(QString::fromStdString(utf8), qtFont(font, size), wrapWidth, TextAlign::Left,
                  false);
  return {block.width(), block.height(), std::max(1, block.lines())};
}

QString isolateSignedNumbers(const QString& text) {
  static const QChar kIsolateLeftToRight(0x2066), kPopIsolate(0x2069);
  QString out;
  out.reserve(text.size() + 4);
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('+') || i + 1 >= text.size() || !text[i + 1].isDigit()) {
      out += text[i];
      continue;
    }
    qsizetype end = i + 1;
    while (end < text.size() && text[end].isDigit()) ++end;
    out += kIsolateLeftToRight;
    out += text.mid(i, end - i);
    out += kPopIsolate;
    // In "a +96 b" the sign is at 2 and end stops at 5; stepping back to 4 lets the loop's own
    // increment go on at the space.
    i = end - 1;
  }
  return out;
}

}  // namespace velk
