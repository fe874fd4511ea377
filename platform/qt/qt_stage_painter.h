#pragma once
// Paints a tree of display objects with QPainter, in canvas units: the window, screenshots and
// rendering to JPEG all go through paint(), so they look the same. The stage is settled first
// (rows of long lists that came into view are built), and what a scroll view cuts away entirely
// is not drawn, so a long list costs what is on screen. Images are loaded once per
// file and reloaded when the file changes on disk (a photo downloaded again under its name); a
// file that is missing is drawn as nothing, counted, and named once on stderr. Laid-out texts
// are kept too, so that animations do not lay out every text on every frame. Both caches drop
// what has not been drawn for a while once they grow large.
#include <QDateTime>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/engine.h"

class QPainter;

namespace velk {

class TextBlock;

class StagePainter {
 public:
  // Draws `object` and its children with the painter's current transform standing for the
  // coordinates of the object's parent.
  void paintObject(QPainter& painter, const DisplayObject& object);
  // The whole canvas: background, then the root's children, clipped to 1080 x 1920. The
  // painter's transform maps canvas units to its device.
  void paintCanvas(QPainter& painter, const Stage& stage);

  // Images that were asked for but had no file, by logical path.
  int missingCount() const { return static_cast<int>(missing_.size()); }
  const QSet<QString>& missing() const { return missing_; }

 private:
  // `clip`: inside a scroll view, the part of the canvas that can show anything; objects wholly
  // outside it are skipped with their children.
  void paintTree(QPainter& painter, const DisplayObject& object, double opacity,
                 const CanvasRect* clip);
  void paintOwn(QPainter& painter, const DisplayObject& object);
  const class TextBlock& textBlock(const std::string& text, const std::string& font, double size,
                                   double wrapWidth, TextAlign align, bool rightToLeft);
  // Drops cache entries not used in the last few frames once a cache is large.
  void trimCaches();
  // The pixmap of a resolved asset; null when missing or unreadable (then reported once).
  const QPixmap* pixmap(const AssetRef& asset);
  void drawImage(QPainter& painter, const AssetRef& asset, const CanvasRect& box);
  // A part of a sheet: `source` in sheet units, `sheetWidth` the sheet's width in those units.
  void drawSheetPart(QPainter& painter, const AssetRef& asset, const CanvasRect& source,
                     double sheetWidth, const CanvasRect& box);

  struct CachedPixmap {
    QPixmap pixmap;  // null when the file could not be read
    QDateTime modified;
    qint64 size = -1;
    std::uint64_t usedInFrame = 0;
  };
  struct CachedText {
    std::unique_ptr<TextBlock> block;
    std::uint64_t usedInFrame = 0;
  };
  std::unordered_map<std::string, CachedPixmap> pixmaps_;  // by file path
  std::unordered_map<std::string, CachedText> texts_;      // by text and layout

  QSet<QString> missing_;
  std::uint64_t frame_ = 0;
};

QTransform toQTransform(const Affine& m);
// Antialiased shapes, smooth scaled images and text, for every painter of the stage.
void setQualityHints(QPainter& painter);

}  // namespace velk
