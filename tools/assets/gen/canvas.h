// Shared drawing kit of the generator: the theme colours, blank canvases and the
// 100-unit design box every icon is drawn in, so that all sizes and @2x/@4x copies come
// from the same vector drawing.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <map>
#include <mutex>

#include "tools/assets/asset_list.h"

namespace velk::assets {

namespace theme {
inline const QColor kBlue{25, 73, 157};
inline const QColor kBlueDark{15, 48, 110};
inline const QColor kBlueLight{214, 224, 244};
inline const QColor kOrange{236, 127, 15};
inline const QColor kOrangeDark{190, 96, 6};
inline const QColor kWhite{255, 255, 255};
inline const QColor kTintWarm{255, 239, 219};
inline const QColor kTintCool{248, 248, 255};
inline const QColor kRed{208, 50, 56};
inline const QColor kSlate{120, 132, 158};
inline const QColor kInk{30, 38, 60};
}  // namespace theme

// What drawers share: where the npm sources are, and the notes about fallbacks taken,
// collected from all worker threads and printed once at the end.
class GenContext {
 public:
  explicit GenContext(QString sourcesDir) : sourcesDir_(std::move(sourcesDir)) {}
  const QString& sourcesDir() const { return sourcesDir_; }
  // Counts one use of a fallback under topic (e.g. "flag-icons missing: drawn flags").
  void note(const QString& topic);
  std::map<QString, int> notes() const;

 private:
  QString sourcesDir_;
  mutable std::mutex mutex_;
  std::map<QString, int> notes_;
};

// A transparent ARGB canvas of the entry's size.
QImage blankCanvas(const PixelSize& size);

// Maps a 100 x 100 design box onto box (keeping it square and centred).
void toDesignBox(QPainter& p, const QRectF& box);

// Round-capped pen of the icon family (width in design units).
QPen glyphPen(const QColor& colour, double width = 7.0);

// The font family used for drawn words ("Carlito" from Debian's fonts-crosextra-carlito).
QString wordFont();

// Heart outline centred on (cx, cy), about 2*r wide.
QPainterPath heartPath(double cx, double cy, double r);

// Rounded rectangle path.
QPainterPath roundedRect(const QRectF& r, double radius);

}  // namespace velk::assets
