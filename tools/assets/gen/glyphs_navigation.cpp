/*
 * Draws the navigation, list and editing glyphs with plain QPainter calls in the 100 x 100 design
 * box. addNavigationGlyphs files each function under its icon name; drawIcon in icons.cpp looks
 * the name up, paints the disc, then calls the function with the disc colour as ink. The painter
 * arrives with no pen and an ink brush, so a glyph sets the pen, and the brush for closed shapes,
 * before it draws. White shapes come first and ink strokes over them, which makes the ink look cut
 * out.
 */
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "tools/assets/gen/canvas.h"
#include "tools/assets/gen/glyphs.h"

namespace velk::assets {
namespace {

const QColor& W = theme::kWhite;

// Filled arrow head with its point at tip, pointing along dir (a unit vector).
void arrowHead(QPainter& p, QPointF tip, QPointF dir, double len) {
  // A quarter turn of dir gives the width axis. For dir (1, 0) side is (0, 1), so with len 14 the
  // base corners lie 14 behind the tip and 9.8 to either side.
  QPointF side(-dir.y(), dir.x());
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip - dir * len + side * len * 0.7);
  head.lineTo(tip - dir * len - side * len * 0.7);
  head.closeSubpath();
  p.setPen(glyphPen(W, 2.5));
  p.setBrush(W);
  p.drawPath(head);
}

void back(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 8));
  p.drawLine(QPointF(30, 50), QPointF(70, 50));
  p.drawPolyline(QList<QPointF>{{49, 31}, {30, 50}, {49, 69}});
}

void menu(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7.5));
  for (double y : {34.0, 50.0, 66.0}) p.drawLine(QPointF(30, y), QPointF(70, y));
}

void search(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(45, 45), 15, 15);
  p.setPen(glyphPen(W, 9));
  p.drawLine(QPointF(56.5, 56.5), QPointF(69, 69));
}

// An arc about the centre of the box with an arrow head at its end. The span must be positive,
// since the head's direction is worked out for counter-clockwise travel. The head leaves a thin
// pen and a white brush behind, so both are set afresh on each call.
void circularArrow(QPainter& p, double startDeg, double spanDeg, double r) {
  p.setPen(glyphPen(W, 7));
  p.setBrush(Qt::NoBrush);
  QRectF box(50 - r, 50 - r, 2 * r, 2 * r);
  // drawArc takes whole sixteenths of a degree: a span of 280 degrees becomes 4480.
  p.drawArc(box, static_cast<int>(startDeg * 16), static_cast<int>(spanDeg * 16));
  // Qt's arcs run counter-clockwise from 3 o'clock, with y pointing down.
  double end = (startDeg + spanDeg) * std::numbers::pi / 180.0;
  // The sine is subtracted because y grows downwards, and dir is the tangent at that angle. For
  // refresh the end is 360 degrees: at is (70, 50), dir is (0, -1), and the tip lands at (70, 42),
  // 8 units past the arc.
  QPointF at(50 + r * std::cos(end), 50 - r * std::sin(end));
  QPointF dir(-std::sin(end), -std::cos(end));
  arrowHead(p, at + dir * 8, dir, 14);
}

void refresh(QPainter& p, const QColor&) {
  circularArrow(p, 80, 280, 20);
}

void reload(QPainter& p, const QColor&) {
  // Two equal arcs half a turn apart, 20 to 170 and 200 to 350 degrees. The 30 degree gaps leave
  // room for the heads, whose tips reach about 22 degrees beyond each arc at this radius.
  circularArrow(p, 20, 150, 20);
  circularArrow(p, 200, 150, 20);
}

void ok(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 9));
  p.drawPolyline(QList<QPointF>{{29, 51}, {44, 65}, {71, 36}});
}

void cancel(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 9));
  p.drawLine(QPointF(33, 33), QPointF(67, 67));
  p.drawLine(QPointF(67, 33), QPointF(33, 67));
}

void edit(QPainter& p, const QColor& ink) {
  // The pencil is drawn upright around the origin and then turned, so the painter's transform is
  // saved here and put back at the end. The turn of -45 degrees is counter-clockwise on screen and
  // brings the point from (0, 31) to about (72, 72), lower right.
  p.save();
  p.translate(50, 50);
  p.rotate(-45);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(-9, -27, 18, 40), 4));  // body
  QPainterPath tip;
  // The body ends at y = 13 and the point starts at 16, so a strip of the disc shows between them.
  tip.moveTo(-9, 16);
  tip.lineTo(9, 16);
  tip.lineTo(0, 31);
  tip.closeSubpath();
  p.drawPath(tip);
  p.setPen(glyphPen(ink, 3));
  p.drawLine(QPointF(-9, -17), QPointF(9, -17));  // ferrule
  p.restore();
}

void tap(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 8));
  p.drawPolyline(QList<QPointF>{{36, 30}, {56, 50}, {36, 70}});
  p.setPen(glyphPen(W, 6));
  p.drawPolyline(QList<QPointF>{{55, 36}, {69, 50}, {55, 64}});
}

void share(QPainter& p, const QColor&) {
  QPointF a(34, 50), b(64, 32), c(64, 68);
  p.setPen(glyphPen(W, 5.5));
  p.drawLine(a, b);
  p.drawLine(a, c);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  for (QPointF pt : {a, b, c}) p.drawEllipse(pt, 9, 9);
}

void settings(QPainter& p, const QColor& ink) {
  QPainterPath gear;
  const int teeth = 8;
  // Sixteen steps of 22.5 degrees, even ones at the tooth radius 27 and odd ones at the valley
  // radius 21. Each step adds a flat edge 11.25 degrees to either side of its angle. Neighbouring
  // steps meet at the same angle, so the line joining them is the straight flank of a tooth.
  for (int i = 0; i < teeth * 2; ++i) {
    double a = i * std::numbers::pi / teeth;
    double r = (i % 2 == 0) ? 27 : 21;
    double half = std::numbers::pi / teeth * 0.5;
    QPointF p1(50 + r * std::cos(a - half), 50 + r * std::sin(a - half));
    QPointF p2(50 + r * std::cos(a + half), 50 + r * std::sin(a + half));
    // A lineTo on an empty path would start from (0, 0) and drag a spike to the corner of the box.
    if (i == 0)
      gear.moveTo(p1);
    else
      gear.lineTo(p1);
    gear.lineTo(p2);
  }
  gear.closeSubpath();
  p.setPen(glyphPen(W, 3));
  p.setBrush(W);
  p.drawPath(gear);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(50, 50), 9, 9);
}

void signout(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QList<QPointF>{{50, 30}, {31, 30}, {31, 70}, {50, 70}});
  p.drawLine(QPointF(44, 50), QPointF(68, 50));
  p.drawPolyline(QList<QPointF>{{59, 40}, {70, 50}, {59, 60}});
}

void trash(QPainter& p, const QColor& ink) {
  p.setPen(glyphPen(W, 6));
  p.drawLine(QPointF(29, 33), QPointF(71, 33));
  p.drawLine(QPointF(43, 27), QPointF(57, 27));
  QPainterPath body;
  body.moveTo(34, 38);
  body.lineTo(66, 38);
  body.lineTo(62, 72);
  body.lineTo(38, 72);
  body.closeSubpath();
  p.setPen(glyphPen(W, 3));
  p.setBrush(W);
  p.drawPath(body);
  p.setPen(glyphPen(ink, 3.5));
  for (double x : {44.0, 50.0, 56.0}) p.drawLine(QPointF(x, 45), QPointF(x, 65));
}

void block(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(50, 50), 21, 21);
  p.drawLine(QPointF(35.5, 64.5), QPointF(64.5, 35.5));
}

void spam(QPainter& p, const QColor& ink) {
  QPainterPath tri;
  tri.moveTo(50, 25);
  tri.lineTo(74, 69);
  tri.lineTo(26, 69);
  tri.closeSubpath();
  p.setPen(glyphPen(W, 6));
  p.setBrush(W);
  p.drawPath(tri);
  p.setPen(glyphPen(ink, 6.5));
  p.drawLine(QPointF(50, 41), QPointF(50, 54));
  // The size of a point comes from the pen, so the dot is as wide as the bar above it.
  p.drawPoint(QPointF(50, 62.5));
}

void noconn(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 6.5));
  p.setBrush(Qt::NoBrush);
  for (double r : {30.0, 19.0}) {
    p.drawArc(QRectF(50 - r, 66 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawEllipse(QPointF(50, 63), 5.5, 5.5);
  p.setPen(glyphPen(W, 7));
  p.drawLine(QPointF(28, 27), QPointF(72, 71));
}

void globeLines(QPainter& p, double cx, double cy, double r, double pen) {
  p.setPen(glyphPen(W, pen));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(cx, cy), r, r);
  p.drawEllipse(QPointF(cx, cy), r * 0.45, r);
  p.drawLine(QPointF(cx - r, cy), QPointF(cx + r, cy));
  p.setPen(glyphPen(W, pen * 0.7));
  // Half the chord at height dy, by Pythagoras, so the parallels end on the circle. For web, r =
  // 24 gives dy = 13.2 and dx of about 20.
  double dy = r * 0.55, dx = std::sqrt(r * r - dy * dy);
  p.drawLine(QPointF(cx - dx, cy - dy), QPointF(cx + dx, cy - dy));
  p.drawLine(QPointF(cx - dx, cy + dy), QPointF(cx + dx, cy + dy));
}

void web(QPainter& p, const QColor&) {
  globeLines(p, 50, 50, 24, 5);
}

void language(QPainter& p, const QColor& ink) {
  // Two speech bubbles: a Latin letter and an Arabic letter. The front bubble overlaps only
  // the back one's empty corner, so neither letter is cut.
  const QRectF back(20, 20, 34, 28), front(46, 44, 34, 28);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(back, 7));
  QPainterPath tail1;
  tail1.moveTo(27, 46);
  tail1.lineTo(25, 56);
  tail1.lineTo(36, 46);
  // The path is left open because filling closes it. Its top edge at y = 46 lies inside the
  // bubble, which ends at 48, so no seam shows.
  p.drawPath(tail1);
  // The ink outline matches the disc and reads as a gap between the two bubbles; the front one
  // must therefore be painted after the back one and its tail.
  p.setPen(glyphPen(ink, 4));
  p.setBrush(theme::kOrange);
  p.drawPath(roundedRect(front, 7));
  QFont f(wordFont());
  f.setBold(true);
  f.setPixelSize(22);
  p.setFont(f);
  p.setPen(ink);
  p.drawText(back.translated(0, -1), Qt::AlignCenter, QStringLiteral("A"));
  QFont a(QStringLiteral("Noto Sans Arabic"));
  a.setBold(true);
  a.setPixelSize(20);
  p.setFont(a);
  p.setPen(W);
  p.drawText(front.translated(0, -2), Qt::AlignCenter, QString::fromUtf8("\xd8\xb9"));
}

}  // namespace

// The keys must match the names in the asset list and in discColour. Some functions serve two
// keys: selected and editaccent differ from ok and edit only by their orange disc. Assignment
// replaces an existing entry without notice, so a key that addPeopleGlyphs also uses would end up
// with its glyph.
void addNavigationGlyphs(std::map<std::string, GlyphFn>& out) {
  out["back"] = back;
  out["menu"] = menu;
  out["search"] = search;
  out["refresh"] = refresh;
  out["reload"] = reload;
  out["ok"] = ok;
  out["selected"] = ok;
  out["cancel"] = cancel;
  out["edit"] = edit;
  out["editaccent"] = edit;
  out["tap"] = tap;
  out["share"] = share;
  out["settings"] = settings;
  out["signout"] = signout;
  out["delete"] = trash;
  out["block"] = block;
  out["blocked"] = block;
  out["spam"] = spam;
  out["noconn"] = noconn;
  out["web"] = web;
  out["language"] = language;
}

}  // namespace velk::assets
