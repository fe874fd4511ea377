// Sheets and plates: the spinner, the two-frame check box and radio sheets, button
// plates, bubble tails, the VIP badge, the dimming overlay and the side-menu panel.
#include <cmath>
#include <numbers>

#include "tools/assets/gen/drawers.h"

namespace velk::assets {
namespace {

// Paints interface pieces from fixed shapes, with sizes and variants taken from the asset entry
// and no state kept between calls. Sheets are drawn frame by frame: the frame's index gives its
// column and row, counted left to right and then down, and the painter is mapped so that each
// frame uses the same 100-unit coordinates. Saving and restoring around each frame stops one
// mapping from building on the last. The single pictures work in pixels or map the whole image
// once. Where an arg or frame count does not fit, a null image tells the caller that nothing was
// drawn.
QRectF cell(const AssetEntry& e, int index) {
  PixelSize grid = frameGrid(e);
  int col = index % grid.width, row = index / grid.width;
  const QRectF frame(col * e.frame.width, row * e.frame.height, e.frame.width, e.frame.height);
  return frame;
}

// Blends linearly per channel: t = 0 gives a, t = 1 gives b, and 0.2 to 0.6 at t = 0.5 gives 0.4.
// Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t) {
  auto channel = [t](float from, float to) { return static_cast<float>(from + (to - from) * t); };
  return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                          channel(a.blueF(), b.blueF()));
}

}  // namespace

QImage drawSpinner(const AssetEntry& e, GenContext&) {
  if (!e.isSheet()) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < e.frames; ++i) {
    p.save();
    toDesignBox(p, cell(e, i));
    p.setPen(glyphPen(theme::kBlueLight, 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 34, 34);
    // The arc turns one full circle over the sequence, clockwise.
    double head = 90.0 - 360.0 * i / e.frames;
    p.setPen(glyphPen(theme::kBlue, 9));
    // The arc extends 110 degrees counter-clockwise from head, so it trails behind the clockwise
    // motion. In a 12-frame sheet, frame 3 has head = 90 - 90 = 0, which is three o'clock. The
    // last frame stops one step short of a full turn, so looping does not show the first position
    // twice.
    p.drawArc(QRectF(16, 16, 68, 68), static_cast<int>(head * 16), static_cast<int>(110 * 16));
    double a = head * std::numbers::pi / 180.0;
    p.setPen(Qt::NoPen);
    p.setBrush(theme::kOrange);
    // The sine is subtracted because y grows downwards here. In frame 0, head is 90 degrees and
    // the dot sits at (50, 16), the top of the ring.
    p.drawEllipse(QPointF(50 + 34 * std::cos(a), 50 - 34 * std::sin(a)), 8, 8);
    p.restore();
  }
  return img;
}

QImage drawCheckbox(const AssetEntry& e, GenContext&) {
  // Frame 0 is the empty box and frame 1 the ticked one, so any other frame count is refused.
  if (!e.isSheet() || e.frames != 2) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 2; ++i) {
    p.save();
    toDesignBox(p, cell(e, i));
    QRectF box(10, 10, 80, 80);
    p.setPen(glyphPen(theme::kBlue, 8));
    p.setBrush(i == 0 ? theme::kWhite : theme::kBlue);
    p.drawPath(roundedRect(box, 16));
    if (i == 1) {
      p.setPen(glyphPen(theme::kWhite, 11));
      p.drawPolyline(QList<QPointF>{{28, 51}, {44, 66}, {72, 35}});
    }
    p.restore();
  }
  return img;
}

QImage drawRadio(const AssetEntry& e, GenContext&) {
  // The order matches the check box: frame 0 is off, frame 1 adds the dot.
  if (!e.isSheet() || e.frames != 2) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 2; ++i) {
    p.save();
    toDesignBox(p, cell(e, i));
    p.setPen(glyphPen(theme::kBlue, 7));
    p.setBrush(theme::kWhite);
    p.drawEllipse(QPointF(50, 50), 40, 40);
    if (i == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(theme::kOrange);
      p.drawEllipse(QPointF(50, 50), 22, 22);
    }
    p.restore();
  }
  return img;
}

QImage drawPlate(const AssetEntry& e, GenContext&) {
  bool pressed = e.arg.ends_with("-pressed");
  // The suffix "-pressed" is 8 characters long, so "blue-pressed" (12) leaves "blue".
  std::string colour = pressed ? e.arg.substr(0, e.arg.size() - 8) : e.arg;
  QColor base, dark;
  if (colour == "blue") {
    base = theme::kBlue, dark = theme::kBlueDark;
  } else if (colour == "orange") {
    base = theme::kOrange, dark = theme::kOrangeDark;
  } else {
    return {};
  }
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The body is shortened by the lip so that the shape shifted down still fits. At h = 100 the lip
  // is 7, the body runs from 2 to 91, and the shifted shape ends at 98, keeping the 2-pixel
  // margin.
  double w = e.size.width, h = e.size.height, lip = h * 0.07;
  QRectF body(2, 2, w - 4, h - 4 - lip);
  p.setPen(Qt::NoPen);
  if (pressed) {
    // Pressed: sunk by the lip's height, in the darker tone.
    p.setBrush(dark);
    p.drawPath(roundedRect(body.translated(0, lip), body.height() / 2));
  } else {
    p.setBrush(dark);
    p.drawPath(roundedRect(body.translated(0, lip), body.height() / 2));
    // The face goes on after the dark shape and covers all but the strip of lip below it.
    p.setBrush(base);
    p.drawPath(roundedRect(body, body.height() / 2));
  }
  return img;
}

QImage drawTail(const AssetEntry& e, GenContext&) {
  bool left = e.arg == "left";
  if (!left && e.arg != "right") return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  if (left) {  // mirror so both tails share one shape
    // Together these two calls map x to 100 - x; translating first brings the flipped shape back
    // inside the box.
    p.translate(100, 0);
    p.scale(-1, 1);
  }
  // Tail of a bubble on the right: it leaves the bubble's lower edge and curls outwards.
  QPainterPath tail;
  tail.moveTo(0, 0);
  tail.lineTo(0, 100);
  tail.lineTo(100, 100);
  // Runs from the tip at (100, 100) back up to (40, 0), leaving a root 40 units wide along the top
  // edge.
  tail.cubicTo(60, 90, 40, 60, 40, 0);
  tail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(left ? theme::kOrange : theme::kBlue);
  p.drawPath(tail);
  return img;
}

QImage drawVip(const AssetEntry& e, GenContext&) {
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  double w = e.size.width, h = e.size.height;
  p.setPen(Qt::NoPen);
  p.setBrush(theme::kOrange);
  p.drawPath(roundedRect(QRectF(1, 1, w - 2, h - 2), (h - 2) / 2));
  // Crown at the left, word at the right.
  double s = h / 100.0;
  QPainterPath crown;
  crown.moveTo(18 * s, 70 * s);
  crown.lineTo(14 * s, 34 * s);
  crown.lineTo(30 * s, 50 * s);
  crown.lineTo(40 * s, 26 * s);
  crown.lineTo(50 * s, 50 * s);
  crown.lineTo(66 * s, 34 * s);
  crown.lineTo(62 * s, 70 * s);
  crown.closeSubpath();
  p.setBrush(theme::kWhite);
  p.drawPath(crown.translated(w * 0.06, 0));
  QFont f(wordFont());
  f.setBold(true);
  f.setPixelSize(static_cast<int>(h * 0.56));
  p.setFont(f);
  p.setPen(theme::kWhite);
  p.drawText(QRectF(h * 0.78, 0, w - h * 0.9, h), Qt::AlignCenter, QStringLiteral("VIP"));
  return img;
}

QImage drawOverlay(const AssetEntry& e, GenContext&) {
  QImage img = blankCanvas(e.size);
  // Deep navy rather than black keeps the dimmed screen in the theme's tone.
  img.fill(QColor(10, 20, 42, 175));
  return img;
}

QImage drawSidePanel(const AssetEntry& e, GenContext&) {
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  double w = e.size.width, h = e.size.height, r = w * 0.06;
  QPainterPath panel;
  // Only the right-hand corners are rounded; the left edge stays straight.
  panel.moveTo(0, 0);
  panel.lineTo(w - r, 0);
  panel.quadTo(w, 0, w, r);
  panel.lineTo(w, h - r);
  panel.quadTo(w, h, w - r, h);
  panel.lineTo(0, h);
  panel.closeSubpath();
  // The clip has to be set before the fills, which are plain rectangles and would otherwise square
  // off the rounded corners.
  p.setClipPath(panel);
  p.fillRect(QRectF(0, 0, w, h), theme::kTintCool);
  // A soft edge at the right separates the panel from the dimmed screen behind it.
  for (int i = 0; i < 10; ++i) {
    p.fillRect(QRectF(w - 10 + i, 0, 1, h), mix(theme::kTintCool, theme::kBlueLight, i / 10.0));
  }
  double band = h * 0.15;
  // Painted after the edge strips, so the band covers them across the top 15 percent of the panel.
  p.fillRect(QRectF(0, 0, w, band), theme::kBlue);
  p.fillRect(QRectF(0, band, w, h * 0.006), theme::kOrange);
  // Faint rings in the band, echoing the logo.
  p.setPen(QPen(QColor(255, 255, 255, 36), w * 0.02));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(w * 0.85, band * 0.2), band * 0.6, band * 0.6);
  // This ring's centre is close to the right edge, so the clip cuts off the part that runs past
  // it.
  p.drawEllipse(QPointF(w * 0.98, band * 0.55), band * 0.45, band * 0.45);
  return img;
}

}  // namespace velk::assets
