/*
 * Turns a style word into a head-and-shoulders figure: one function reads the word, one derives
 * colours from the theme, and one paints the shapes. Coordinates are units of a box about 100 wide
 * and high, so the caller must scale and place the painter first. Shapes are painted from back to
 * front, which makes the order of the drawing steps decide what covers what.
 */
#include "tools/assets/gen/figures.h"

#include <QPainterPath>

#include "tools/assets/gen/canvas.h"

namespace velk::assets {

// An unknown word returns false and leaves out untouched.
bool figureStyleFromArg(const std::string& arg, FigureStyle& out) {
  if (arg == "neutral")
    out = FigureStyle::Neutral;
  else if (arg == "male")
    out = FigureStyle::Male;
  else if (arg == "female")
    out = FigureStyle::Female;
  else if (arg == "hijab")
    out = FigureStyle::Hijab;
  else
    return false;
  return true;
}

FigureColours themeFigureColours(FigureStyle style) {
  QColor body = style == FigureStyle::Male      ? theme::kBlue
                : style == FigureStyle::Neutral ? theme::kSlate
                                                : theme::kOrange;
  // Mixes a channel with 60 % white: 0 becomes 0.6 and 1 stays 1, so the result never leaves the
  // valid range.
  auto lighter = [](float c) { return static_cast<float>(c * 0.4 + 0.6); };
  QColor head =
      QColor::fromRgbF(lighter(body.redF()), lighter(body.greenF()), lighter(body.blueF()));
  return {body, head, body.darker(150)};
}

namespace {

void drawGlasses(QPainter& p, double x, double y, const QColor& frame) {
  p.setPen(glyphPen(frame, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(x - 7, y), 5.5, 5.5);
  p.drawEllipse(QPointF(x + 7, y), 5.5, 5.5);
  // The lenses have radius 5.5 and sit 7 to each side, so their inner edges are 1.5 from the
  // middle, where the bridge starts and ends.
  p.drawLine(QPointF(x - 1.5, y), QPointF(x + 1.5, y));
  p.setPen(Qt::NoPen);
}

}  // namespace

void drawFigure(QPainter& p, FigureStyle style, const FigureColours& c,
                const FigureDetails& details) {
  // Moves the head, hair, scarf and glasses together, while the shoulders stay centred on 50.
  const double x = 50 + details.headShift;
  p.save();
  p.setPen(Qt::NoPen);
  if (style == FigureStyle::Female) {
    // Long hair behind the head, falling to the shoulders on both sides.
    QPainterPath hair;
    hair.moveTo(x - 21, 40);
    hair.cubicTo(x - 25, 8, x + 25, 8, x + 21, 40);
    // A hairLength of 0 ends the hair at 56 with a flare of 4, and 1 ends it at 78 with a flare of
    // 9.
    double end = 56 + 22 * details.hairLength, flare = 4 + 5 * details.hairLength;
    hair.cubicTo(x + 22, end - 20, x + 21 + flare * 0.6, end - 8, x + 21 + flare, end);
    hair.lineTo(x + 14, end + 2);
    hair.lineTo(x - 14, end + 2);
    hair.lineTo(x - 21 - flare, end);
    hair.cubicTo(x - 21 - flare * 0.6, end - 8, x - 22, end - 20, x - 21, 40);
    p.setBrush(c.hair);
    p.drawPath(hair);
  }
  QPainterPath shoulders;
  shoulders.moveTo(10, 104);
  shoulders.cubicTo(12, 72, 30, 64, 50, 64);
  shoulders.cubicTo(70, 64, 88, 72, 90, 104);
  shoulders.closeSubpath();
  p.setBrush(c.body);
  p.drawPath(shoulders);

  if (style == FigureStyle::Hijab) {
    // A scarf that frames the face, closes under the chin and drapes over the shoulders.
    QPainterPath scarf;
    scarf.moveTo(x, 16);
    scarf.cubicTo(x + 26, 16, x + 28, 44, x + 25, 58);
    scarf.cubicTo(x + 32, 68, x + 36, 80, x + 36, 108);
    scarf.lineTo(x - 36, 108);
    scarf.cubicTo(x - 36, 80, x - 32, 68, x - 25, 58);
    scarf.cubicTo(x - 28, 44, x - 26, 16, x, 16);
    p.setBrush(c.hair);
    p.drawPath(scarf);
    // The scarf is one filled shape, so the face has to be painted over it to appear as an
    // opening.
    p.setBrush(c.head);
    p.drawEllipse(QPointF(x, 43), 13, 16);
    if (details.glasses) drawGlasses(p, x, 42, c.hair.darker(160));
    // This early return skips the neck and hair below, so it needs its own restore to match the
    // save above.
    p.restore();
    return;
  }
  p.setBrush(c.head);
  // Spans 52 to 66, overlapping both the face, which ends at 60, and the shoulders, which begin at
  // 64, so no gap shows.
  p.drawRect(QRectF(x - 7, 52, 14, 14));  // neck
  p.drawEllipse(QPointF(x, 40), 17, 20);
  // Also fills the cap, beard and fringe, which set no brush of their own.
  p.setBrush(c.hair);
  if (style == FigureStyle::Male) {
    QPainterPath cap;
    cap.moveTo(x - 17.5, 38);
    cap.cubicTo(x - 20, 14, x + 20, 14, x + 17.5, 38);
    // The return curve runs higher than the ends at 38, leaving the forehead bare.
    cap.cubicTo(x + 14, 29, x - 2, 26, x - 17.5, 38);
    p.drawPath(cap);
    if (details.beard) {
      QPainterPath beard;
      beard.moveTo(x - 17, 43);
      beard.cubicTo(x - 16, 66, x + 16, 66, x + 17, 43);
      beard.cubicTo(x + 12, 57, x - 12, 57, x - 17, 43);
      p.drawPath(beard);
    }
  } else if (style == FigureStyle::Female) {
    QPainterPath fringe;
    fringe.moveTo(x - 19.5, 42);
    fringe.cubicTo(x - 22, 10, x + 22, 10, x + 19.5, 42);
    fringe.cubicTo(x + 12, 28, x - 4, 26, x - 19.5, 42);
    p.drawPath(fringe);
  }
  if (details.glasses) drawGlasses(p, x, 40, c.hair.darker(140));
  p.restore();
}

}  // namespace velk::assets
