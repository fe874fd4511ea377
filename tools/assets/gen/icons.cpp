// The icon family: a flat disc in a theme colour with a white glyph. Blue is the
// default, orange marks the warm "do something" actions, red the destructive ones.
#include <map>
#include <string>

#include "tools/assets/gen/drawers.h"
#include "tools/assets/gen/glyphs.h"

namespace velk::assets {
namespace {

const std::map<std::string, GlyphFn>& glyphs() {
  // Built on first use. Icons are drawn on several pool threads, and C++ lets only one of them
  // initialise a local static while the others wait; after that the map is only read, so it needs
  // no lock.
  static const std::map<std::string, GlyphFn> table = [] {
    std::map<std::string, GlyphFn> t;
    addNavigationGlyphs(t);
    addPeopleGlyphs(t);
    return t;
  }();
  return table;
}

QColor discColour(const std::string& name) {
  static const std::map<std::string, QColor> special = {
      {"new", theme::kOrange},       {"favourites", theme::kOrange}, {"favadd", theme::kOrange},
      {"favremove", theme::kOrange}, {"liked", theme::kOrange},      {"emote", theme::kOrange},
      {"send", theme::kOrange},      {"selected", theme::kOrange},   {"editaccent", theme::kOrange},
      {"tap", theme::kOrange},       {"female", theme::kOrange},     {"reported", theme::kOrange},
      {"cancel", theme::kRed},       {"delete", theme::kRed},        {"block", theme::kRed},
      {"blocked", theme::kRed},      {"spam", theme::kRed},          {"noconn", theme::kRed},
      {"stop", theme::kRed},         {"neutral", theme::kSlate},
  };
  auto it = special.find(name);
  return it == special.end() ? theme::kBlue : it->second;
}

}  // namespace

QImage drawIcon(const AssetEntry& e, GenContext&) {
  auto it = glyphs().find(e.arg);
  // A null image tells makeOne that the name is unknown.
  if (it == glyphs().end()) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  // The same colour fills the disc and goes to the glyph as ink, which is why ink details look
  // like holes.
  QColor ink = discColour(e.arg);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(QPointF(50, 50), 47, 47);
  it->second(p, ink);
  return img;
}

QImage drawPointer(const AssetEntry& e, GenContext&) {
  // -1 stands for an unknown direction, since 0 is a real angle. Positive angles turn clockwise on
  // screen, so 90 points the arrow down.
  double angle = e.arg == "left" ? 180 : e.arg == "down" ? 90 : e.arg == "right" ? 0 : -1;
  if (angle < 0) return {};
  QImage img = blankCanvas(e.size);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  toDesignBox(p, QRectF(0, 0, e.size.width, e.size.height));
  // Moving the origin to the centre before turning makes the arrow spin in place.
  p.translate(50, 50);
  p.rotate(angle);
  // A bold arrow pointing along +x, white-edged so it reads on any background.
  QPainterPath arrow;
  arrow.moveTo(42, 0);
  arrow.lineTo(6, -32);
  arrow.lineTo(6, -13);
  arrow.lineTo(-40, -13);
  arrow.lineTo(-40, 13);
  arrow.lineTo(6, 13);
  arrow.lineTo(6, 32);
  arrow.closeSubpath();
  // The stroke is centred on the outline, so 3.5 units of white lie outside it and 3.5 cover the
  // orange.
  p.setPen(glyphPen(theme::kWhite, 7));
  p.setBrush(theme::kOrange);
  p.drawPath(arrow);
  return img;
}

}  // namespace velk::assets
