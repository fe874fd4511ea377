/*
 * Draws the people, talk and media glyphs, mostly as white silhouettes with details painted on top
 * in ink, the disc colour, so that they look like holes. That makes the order of drawing part of
 * each shape. addPeopleGlyphs files the functions by icon name for drawIcon, which calls them on a
 * finished disc. A few shapes are shared: person serves profile and neutral, and heartFilled is
 * both a glyph and the base of favremove. Pen and brush carry over from one step to the next, so
 * they are switched wherever a fill turns into a stroke.
 */
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "tools/assets/gen/canvas.h"
#include "tools/assets/gen/glyphs.h"

namespace velk::assets {
namespace {

const QColor& W = theme::kWhite;

// Head and shoulders, clipped to the disc so the shoulders meet its rim.
void person(QPainter& p, double cx, double headY, double scale) {
  // The clip set below would otherwise stay on the painter after this glyph.
  p.save();
  QPainterPath disc;
  // One unit less than the disc's radius of 47, so a thin rim of disc colour stays outside the
  // shoulders.
  disc.addEllipse(QPointF(50, 50), 46, 46);
  p.setClipPath(disc);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawEllipse(QPointF(cx, headY), 13 * scale, 13 * scale);
  QPainterPath body;
  // top steers the curve and is not its highest point. For profile, top is 58 and the control
  // points sit at y = 56, but the shoulders peak at 66.5, clear of the head, which ends at 53. The
  // flat base at y = 98 falls outside the clip and is cut away.
  double top = headY + 18 * scale, half = 25 * scale;
  body.moveTo(cx - half, top + 40 * scale);
  body.cubicTo(cx - half, top - 2 * scale, cx + half, top - 2 * scale, cx + half, top + 40 * scale);
  body.closeSubpath();
  p.drawPath(body);
  p.restore();
}

void profile(QPainter& p, const QColor&) {
  person(p, 50, 40, 1.0);
}

void profilecard(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(23, 31, 54, 38), 7));
  p.setBrush(ink);
  p.drawEllipse(QPointF(37, 45), 6, 6);
  QPainterPath bust;
  bust.moveTo(27, 62);
  bust.cubicTo(27, 50, 47, 50, 47, 62);
  bust.closeSubpath();
  p.drawPath(bust);
  p.setPen(glyphPen(ink, 4));
  p.drawLine(QPointF(53, 44), QPointF(70, 44));
  p.drawLine(QPointF(53, 53), QPointF(66, 53));
  p.drawLine(QPointF(53, 61), QPointF(69, 61));
}

void male(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(44, 56), 15, 15);
  p.drawLine(QPointF(55, 45), QPointF(69, 31));
  p.drawPolyline(QList<QPointF>{{55, 30}, {70, 30}, {70, 45}});
}

void female(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 7));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(50, 40), 15, 15);
  p.drawLine(QPointF(50, 55), QPointF(50, 74));
  p.drawLine(QPointF(41, 66), QPointF(59, 66));
}

void neutral(QPainter& p, const QColor&) {
  person(p, 50, 42, 0.9);
}

// Filed as both favourites and liked. favadd outlines a heart with the same numbers, so the three
// heart icons line up; change them together.
void heartFilled(QPainter& p, const QColor&) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(heartPath(50, 52, 24));
}

void favadd(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(heartPath(50, 52, 24));
  p.setPen(glyphPen(W, 5.5));
  p.drawLine(QPointF(50, 41), QPointF(50, 59));
  p.drawLine(QPointF(41, 50), QPointF(59, 50));
}

void favremove(QPainter& p, const QColor& ink) {
  heartFilled(p, ink);
  p.setPen(glyphPen(ink, 6));
  p.drawLine(QPointF(41, 50), QPointF(59, 50));
}

void viewed(QPainter& p, const QColor& ink) {
  QPainterPath eye;
  // A quadratic curve reaches only halfway to its control point: with controls at y = 22 and 78
  // the eye runs from 36 to 64, which leaves room for the pupil of radius 9.
  eye.moveTo(24, 50);
  eye.quadTo(50, 22, 76, 50);
  eye.quadTo(50, 78, 24, 50);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(eye);
  p.setBrush(ink);
  p.drawEllipse(QPointF(50, 50), 9, 9);
  p.setBrush(W);
  p.drawEllipse(QPointF(53, 47), 3, 3);
}

void reported(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 6));
  p.drawLine(QPointF(34, 27), QPointF(34, 74));
  QPainterPath flag;
  flag.moveTo(34, 29);
  flag.cubicTo(46, 23, 56, 35, 70, 29);
  flag.lineTo(70, 53);
  // The top wave moved down by 24 and traced backwards, which keeps the cloth equally deep along
  // its length.
  flag.cubicTo(56, 59, 46, 47, 34, 53);
  flag.closeSubpath();
  p.setPen(glyphPen(W, 3));
  p.setBrush(W);
  p.drawPath(flag);
}

void mail(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(24, 33, 52, 36), 6));
  p.setPen(glyphPen(ink, 4.5));
  p.drawPolyline(QList<QPointF>{{29, 38}, {50, 54}, {71, 38}});
}

void bubble(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(24, 28, 52, 36), 10));
  QPainterPath tail;
  // The tail starts at y = 62, inside the bubble that ends at 64, so the two fills merge.
  tail.moveTo(34, 62);
  tail.lineTo(31, 75);
  tail.lineTo(47, 62);
  tail.closeSubpath();
  p.drawPath(tail);
  p.setBrush(ink);
  for (double x : {38.0, 50.0, 62.0}) p.drawEllipse(QPointF(x, 46), 4, 4);
}

// The closed outline of a receiver, already in design box coordinates; phone fills it and adds a
// thin stroke.
QPainterPath handset() {
  QPainterPath h;
  h.moveTo(33, 26);
  h.lineTo(42, 26);
  h.lineTo(47, 38);
  h.lineTo(41, 44);
  h.cubicTo(45, 52, 48, 55, 56, 59);
  h.lineTo(62, 53);
  h.lineTo(74, 58);
  h.lineTo(74, 67);
  h.cubicTo(74, 71, 70, 74, 66, 74);
  h.cubicTo(45, 72, 28, 55, 26, 34);
  h.cubicTo(26, 30, 29, 26, 33, 26);
  h.closeSubpath();
  return h;
}

void phone(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 2));
  p.setBrush(W);
  p.drawPath(handset());
}

void contact(QPainter& p, const QColor&) {
  p.setPen(glyphPen(W, 6));
  p.setBrush(Qt::NoBrush);
  // The upper half of a circle around (50, 48). Its ends at x = 27 and 73 fall inside the ear
  // pieces drawn next, which cover them.
  p.drawArc(QRectF(27, 25, 46, 46), 0, 180 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(23, 46, 12, 20), 5));
  p.drawPath(roundedRect(QRectF(65, 46, 12, 20), 5));
  p.setPen(glyphPen(W, 4));
  // The boom is an open curve, and drawPath would fill it with the white brush left from the ear
  // pieces.
  p.setBrush(Qt::NoBrush);
  QPainterPath mic;
  mic.moveTo(71, 66);
  mic.quadTo(70, 75, 56, 75);
  p.drawPath(mic);
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawEllipse(QPointF(54, 75), 4.5, 4.5);
}

void emote(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawEllipse(QPointF(50, 50), 25, 25);
  p.setBrush(ink);
  p.drawEllipse(QPointF(41, 44), 4, 5);
  p.drawEllipse(QPointF(59, 44), 4, 5);
  p.setPen(glyphPen(ink, 5));
  p.setBrush(Qt::NoBrush);
  // Negative angles run clockwise, so the arc goes from just below 3 o'clock through the bottom to
  // just below 9 o'clock, which makes a smile.
  p.drawArc(QRectF(36, 38, 28, 24), -20 * 16, -140 * 16);
}

void send(QPainter& p, const QColor& ink) {
  QPainterPath plane;
  plane.moveTo(24, 47);
  plane.lineTo(75, 26);
  plane.lineTo(59, 75);
  plane.lineTo(48, 55);
  plane.closeSubpath();
  p.setPen(glyphPen(W, 4));
  p.setBrush(W);
  p.drawPath(plane);
  p.setPen(glyphPen(ink, 3.5));
  p.drawLine(QPointF(48, 55), QPointF(66, 37));
}

void record(QPainter& p, const QColor&) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  // A corner radius of half the width turns the rectangle into a capsule.
  p.drawPath(roundedRect(QRectF(40, 23, 20, 34), 10));
  p.setPen(glyphPen(W, 5.5));
  p.setBrush(Qt::NoBrush);
  // The lower part of an ellipse centred on (50, 48), from 200 to 340 degrees. Its lowest point is
  // y = 65, where the stand begins.
  p.drawArc(QRectF(31, 31, 38, 34), 200 * 16, 140 * 16);
  p.drawLine(QPointF(50, 65), QPointF(50, 74));
  p.drawLine(QPointF(41, 75), QPointF(59, 75));
}

void stop(QPainter& p, const QColor&) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(33, 33, 34, 34), 6));
}

void play(QPainter& p, const QColor&) {
  QPainterPath tri;
  // The corners average to x = 49.7, so the triangle looks centred on the disc although its box
  // sits to the right.
  tri.moveTo(39, 29);
  tri.lineTo(71, 50);
  tri.lineTo(39, 71);
  tri.closeSubpath();
  p.setPen(glyphPen(W, 6));
  p.setBrush(W);
  p.drawPath(tri);
}

void camera(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(23, 36, 54, 36), 8));
  p.drawPath(roundedRect(QRectF(39, 29, 22, 12), 4));
  p.setBrush(ink);
  // Ink of radius 12 under white of radius 7 leaves a lens ring 5 units wide; the order matters.
  p.drawEllipse(QPointF(50, 54), 12, 12);
  p.setBrush(W);
  p.drawEllipse(QPointF(50, 54), 7, 7);
  p.setBrush(ink);
  p.drawEllipse(QPointF(69, 43), 2.5, 2.5);
}

void gallery(QPainter& p, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(roundedRect(QRectF(23, 29, 54, 42), 7));
  p.setBrush(ink);
  QPainterPath hills;
  hills.moveTo(28, 66);
  hills.lineTo(43, 46);
  hills.lineTo(53, 58);
  hills.lineTo(60, 51);
  hills.lineTo(72, 66);
  hills.closeSubpath();
  p.drawPath(hills);
  // The sun is orange whatever the disc colour is, unlike the ink hills.
  p.setBrush(theme::kOrange);
  p.drawEllipse(QPointF(63, 40), 5, 5);
}

void gps(QPainter& p, const QColor& ink) {
  QPainterPath pin;
  pin.moveTo(50, 77);
  pin.cubicTo(42, 64, 29, 54, 29, 42);
  pin.cubicTo(29, 30, 39, 22, 50, 22);
  // From here the first two curves are mirrored about x = 50, back down to the point.
  pin.cubicTo(61, 22, 71, 30, 71, 42);
  pin.cubicTo(71, 54, 58, 64, 50, 77);
  pin.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(W);
  p.drawPath(pin);
  p.setBrush(ink);
  p.drawEllipse(QPointF(50, 42), 8, 8);
}

void speaker(QPainter& p, const QColor&) {
  QPainterPath cone;
  cone.moveTo(24, 42);
  cone.lineTo(35, 42);
  cone.lineTo(50, 29);
  cone.lineTo(50, 71);
  cone.lineTo(35, 58);
  cone.lineTo(24, 58);
  cone.closeSubpath();
  p.setPen(glyphPen(W, 3));
  p.setBrush(W);
  p.drawPath(cone);
  p.setPen(glyphPen(W, 5));
  p.setBrush(Qt::NoBrush);
  // Starting at -50 and spanning 100 degrees centres both sound waves on 3 o'clock. The second box
  // is larger and reaches x = 76 against 64.
  p.drawArc(QRectF(44, 38, 20, 24), -50 * 16, 100 * 16);
  p.drawArc(QRectF(42, 28, 34, 44), -50 * 16, 100 * 16);
}

}  // namespace

// A name filed here gets a blue disc unless discColour lists it. A name that neither glyph file
// adds makes drawIcon return a null image, which makeOne reports as a failure.
void addPeopleGlyphs(std::map<std::string, GlyphFn>& out) {
  out["profile"] = profile;
  out["profilecard"] = profilecard;
  out["male"] = male;
  out["female"] = female;
  out["neutral"] = neutral;
  out["favourites"] = heartFilled;
  out["liked"] = heartFilled;
  out["favadd"] = favadd;
  out["favremove"] = favremove;
  out["viewed"] = viewed;
  out["reported"] = reported;
  out["mail"] = mail;
  out["new"] = bubble;
  out["phone"] = phone;
  out["contact"] = contact;
  out["emote"] = emote;
  out["send"] = send;
  out["record"] = record;
  out["stop"] = stop;
  out["play"] = play;
  out["camera"] = camera;
  out["gallery"] = gallery;
  out["gps"] = gps;
  out["speaker"] = speaker;
}

}  // namespace velk::assets
