// The logo (two linked rings on the blue disc), the "Velk" wordmark, and the member
// figures used by the gender choice and the photo placeholders.

#include "tools/assets/gen/drawers.h"
#include "tools/assets/gen/figures.h"

namespace velk::assets {
namespace {

QColor figureTint(FigureStyle f) {
  return f == FigureStyle::Female || f == FigureStyle::Hijab ? theme::kTintWarm : theme::kTintCool;
}

// A white heart with an orange ring laid over its lower right: love leading to marriage.
void drawMark(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(theme::kWhite);
  p.drawPath(heartPath(46, 47, 26));
  // The blue gap around the ring lets it sit in front of the heart.
  const QPointF centre(68, 66);
  p.setBrush(Qt::NoBrush);
  p.setPen(glyphPen(theme::kBlue, 14));
  p.drawEllipse(centre, 12, 12);
  p.setPen(glyphPen(theme::kOrange, 5.5));
  p.drawEllipse(centre, 12, 12);
  // The stone: a small diamond on top of the band.
  QPainterPath stone;
  stone.moveTo(centre + QPointF(0, -21));
  stone.lineTo(centre + QPointF(5, -16));
  stone.lineTo(centre + QPointF(0, -11));
  stone.lineTo(centre + QPointF(-5, -16));
  stone.closeSubpath();
  p.setPen(glyphPen(theme::kBlue, 3));
  p.setBrush(theme::kOrange);
  p.drawPath(stone);
}

}  // namespace

QImage drawLogo(const AssetEntry& e, GenContext&) {
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  p.setPen(Qt::NoPen);
  p.setBrush(theme::kBlue);
  p.drawEllipse(QPointF(50, 50), 48, 48);
  drawMark(p);
  return img;
}

QImage drawWordmark(const AssetEntry& e, GenContext&) {
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  double w = e.size.width, h = e.size.height;
  QFont f(wordFont());
  f.setBold(true);
  f.setPixelSize(100);
  const QString word = QStringLiteral("Velk");
  QPainterPath text;
  text.addText(QPointF(0, 0), f, word);
  text.setFillRule(Qt::WindingFill);  // overlapping glyph contours must not cancel out
  // The word and a small heart after it, scaled to fill 90 % of the width or height.
  QRectF box = text.boundingRect();
  double heart = box.height() * 0.2;
  QRectF all = box.adjusted(0, 0, heart * 2.6, 0);
  double k = std::min(w * 0.9 / all.width(), h * 0.9 / all.height());
  p.translate(w / 2, h / 2);
  p.scale(k, k);
  p.translate(-all.center());
  p.setPen(Qt::NoPen);
  p.setBrush(theme::kBlue);
  p.drawPath(text);
  p.setBrush(theme::kOrange);
  p.drawPath(heartPath(box.right() + heart * 1.5, box.top() + heart * 1.0, heart));
  return img;
}

QImage drawGender(const AssetEntry& e, GenContext&) {
  FigureStyle f;
  if (!figureStyleFromArg(e.arg, f)) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  QPainterPath disc;
  disc.addEllipse(QPointF(50, 50), 46, 46);
  p.setPen(Qt::NoPen);
  p.setBrush(figureTint(f));
  p.drawPath(disc);
  p.save();
  p.setClipPath(disc);
  p.translate(14, 14);
  p.scale(0.72, 0.86);
  drawFigure(p, f, themeFigureColours(f));
  p.restore();
  p.setPen(glyphPen(themeFigureColours(f).body, 5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(disc);
  return img;
}

QImage drawPlaceholder(const AssetEntry& e, GenContext&) {
  FigureStyle f;
  if (!figureStyleFromArg(e.arg, f)) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  double w = e.size.width, h = e.size.height, side = std::min(w, h);
  QPainterPath tile = roundedRect(QRectF(0, 0, w, h), side * 0.06);
  p.setClipPath(tile);
  p.fillRect(QRectF(0, 0, w, h), figureTint(f));
  // The figure stands on the bottom edge, as wide as the tile (or 85 % of a tall one).
  double fw = std::min(w, h * 0.85) * 0.9;
  p.translate((w - fw) / 2, h - fw);
  p.scale(fw / 100.0, fw / 100.0);
  drawFigure(p, f, themeFigureColours(f));
  return img;
}

}  // namespace velk::assets
