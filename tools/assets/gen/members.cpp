// Demo member photos: flat, abstract portraits (a figure of simple shapes on a patterned
// ground), varied by a seed so that lists look lived-in, and plainly not photographs.
#include <random>

#include "tools/assets/gen/drawers.h"
#include "tools/assets/gen/figures.h"

namespace velk::assets {
namespace {

// Turns an entry's numeric arg into a repeatable portrait: the number seeds one random generator,
// which then supplies colours, shapes, position and details in a fixed order. The number itself
// also decides the figure's style and how many ground shapes appear. The ground is painted in
// pixels; the painter is then moved and scaled so that drawFigure can work in its 100-unit square.
// Adding, removing or reordering a random draw changes whatever is drawn after it in existing
// portraits.
const QColor kGrounds[] = {{214, 230, 250}, {255, 236, 214}, {222, 244, 236}, {240, 228, 248},
                           {252, 226, 230}, {236, 238, 226}, {226, 240, 248}, {248, 240, 222},
                           {232, 232, 240}, {255, 246, 204}};
const QColor kBodies[] = {{25, 73, 157}, {236, 127, 15}, {30, 120, 100}, {110, 70, 150},
                          {180, 66, 96}, {96, 112, 58},  {26, 110, 150}, {140, 98, 40},
                          {60, 64, 80},  {200, 80, 60},  {40, 150, 160}, {150, 40, 60}};
const QColor kHeads[] = {{250, 200, 160}, {226, 200, 150}, {206, 184, 228}, {160, 208, 228},
                         {244, 178, 192}, {200, 210, 160}, {170, 196, 236}, {255, 222, 170}};
const QColor kHair[] = {{40, 30, 30},  {90, 50, 20}, {30, 40, 80},
                        {120, 60, 30}, {60, 20, 60}, {20, 60, 50}};

template <typename T, size_t N>
const T& pick(const T (&list)[N], std::mt19937& rng) {
  // Both bounds are inclusive, hence N - 1 for the last index.
  return list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)];
}

}  // namespace

QImage drawMember(const AssetEntry& e, GenContext&) {
  bool isNumber = !e.arg.empty() && e.arg.find_first_not_of("0123456789") == std::string::npos;
  // At most six digits keep std::stoi within int; an empty, signed or longer arg gives a null
  // image, which the caller reports as a failure.
  if (!isNumber || e.arg.size() > 6) return {};
  int n = std::stoi(e.arg);
  const unsigned seed = static_cast<unsigned>(n) * 2654435761u;  // wraps in 32 bits
  std::mt19937 rng(seed);
  auto uni = [&](double lo, double hi) { return std::uniform_real_distribution(lo, hi)(rng); };
  QColor ground = pick(kGrounds, rng), accent = pick(kBodies, rng);
  double w = e.size.width, h = e.size.height;

  QImage img(e.size.width, e.size.height, QImage::Format_RGB32);
  img.fill(ground);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);

  // Ground: a few large translucent shapes.
  int shapes = 4 + n % 4;
  for (int i = 0; i < shapes; ++i) {
    QColor c = i % 2 ? accent : theme::kWhite;
    c.setAlpha(static_cast<int>(uni(40, 90)));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    double x = uni(-0.2, 1.0) * w, y = uni(-0.2, 0.8) * h, s = uni(0.2, 0.6) * w;
    switch ((n + i) % 3) {
      case 0:
        p.drawEllipse(QRectF(x, y, s, s));
        break;
      case 1:
        p.drawPath(roundedRect(QRectF(x, y, s, s * 0.7), s * 0.15));
        break;
      default: {
        QPainterPath tri;
        tri.moveTo(x, y + s);
        tri.lineTo(x + s / 2, y);
        tri.lineTo(x + s, y + s);
        tri.closeSubpath();
        p.drawPath(tri);
      }
    }
  }

  // The figure, in a 100-unit box across the lower part of the picture.
  FigureStyle style = n % 2        ? FigureStyle::Male
                      : n % 4 == 0 ? FigureStyle::Hijab
                                   : FigureStyle::Female;
  double scale = uni(0.78, 0.95), left = uni(0.0, 1.0 - scale);
  // With w = 200 and scale 0.8 the figure's box is 160 pixels wide and its base lies 3.2 pixels
  // above the bottom edge. Since left is at most 1 - scale, the box never passes the right edge.
  p.translate(w * left, h - w * scale * 1.02);
  p.scale(w * scale / 100.0, w * scale / 100.0);
  FigureColours colours{pick(kBodies, rng), pick(kHeads, rng), pick(kHair, rng)};
  // The extra draw happens for this style alone, after the ordinary hair colour has been drawn and
  // is then replaced.
  if (style == FigureStyle::Hijab) colours.hair = pick(kBodies, rng).darker(130);
  FigureDetails details;
  details.headShift = uni(-4, 4);
  details.hairLength = uni(0.0, 1.0);
  details.beard = uni(0, 1) < 0.4;
  details.glasses = uni(0, 1) < 0.3;
  drawFigure(p, style, colours, details);
  if (style == FigureStyle::Hijab) return img;
  // A collar line in the accent colour ties the figure to the ground.
  p.setPen(glyphPen(accent, 4));
  p.setBrush(Qt::NoBrush);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock, so 200 to 340
  // degrees is the lower curve of the ellipse.
  p.drawArc(QRectF(36 + details.headShift, 56, 28, 18), 200 * 16, 140 * 16);
  return img;
}

}  // namespace velk::assets
