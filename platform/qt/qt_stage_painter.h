#pragma once
// Paints a tree of display objects with QPainter, in canvas units: the window, screenshots and
// rendering to JPEG all go through paint(), so they look the same. The stage is settled first
// (rows of long lists that came into view are built), and what a scroll view cuts away entirely
// is not drawn, so a long list costs what is on screen.
//
// Images are decoded once per file and scaled once per size drawn: an image drawn unrotated is
// kept scaled to its pixels on the device and copied from there, without resampling on every
// frame; a JPEG drawn smaller than its file is decoded straight at that size (libjpeg reads
// it at 1/2, 1/4 or 1/8 for a fraction of the time and memory; never below the device's
// pixels). Files are decoded by the format their first bytes name, so that Qt does not load
// every image format plugin to guess it. A file is read again only when the app wrote it
// (file_writes.h: a photo downloaded again under its name), never by looking at the disk while
// painting. The decoded files and their scaled copies are bounded together by bytes (kImageBytes),
// the least recently drawn going first; a decoded file is kept only while it is drawn as it is
// (rotated, or scaled anew frame after frame by an animation). A file that is missing is drawn as
// nothing, counted, and named once on stderr. Laid-out texts are kept too, so that animations do
// not lay out every text on every frame; they are dropped once many have not been drawn for a
// while.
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
  // painter's transform maps canvas units to its device. With `area`, only that part of the
  // canvas is painted (the painter is clipped to it) and objects that lie wholly outside it are
  // passed over; the rest of the device keeps what it had.
  void paintCanvas(QPainter& painter, const Stage& stage, const CanvasRect* area = nullptr);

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
  // Drops texts not drawn for a while once there are many, decoded files not drawn as they are
  // in this frame, and the least recently drawn images beyond kImageBytes.
  void trimCaches();
  struct Decoded;
  // The decoded file of a resolved asset, read again when the app wrote it; null when missing
  // or unreadable (then reported once).
  Decoded* decoded(const AssetRef& asset);
  // Pixel size of the asset's file; empty when it is missing or unreadable.
  QSize filePixels(const AssetRef& asset);
  void drawImage(QPainter& painter, const AssetRef& asset, const CanvasRect& box);
  // A part of a sheet: `source` in sheet units, `sheetWidth` the sheet's width in those units.
  void drawSheetPart(QPainter& painter, const AssetRef& asset, const CanvasRect& source,
                     double sheetWidth, const CanvasRect& box);
  // `source` in pixels of the file, drawn into `box` (canvas units under the painter).
  void drawPixels(QPainter& painter, const AssetRef& asset, const QRectF& source,
                  const CanvasRect& box);

 public:
  static constexpr qint64 kImageBytes = 64ll << 20;
  // Bytes of decoded and scaled images held now.
  qint64 imageBytes() const;
  // Whether decoded files are held beside the scaled copies (kept while frames may need them).
  bool holdsDecoded() const;
  // Drops the decoded files and the scaled copies the last frame did not draw, and hands freed
  // memory back to the system; the window calls it once frames have stopped for a while. What
  // is drawn again decodes its file again.
  void releaseDecoded();

 private:
  struct Decoded {
    QPixmap pixmap;                   // null when the file could not be read
    std::uint64_t writes = 0;         // fileWriteCount() when it was read
    std::uint64_t drawnInFrame = 0;   // drawn as it is (not through a scaled copy)
    std::uint64_t scaledInFrame = 0;  // a scaled copy was made from it
    int scaledRecently = 0;           // copies made in the last few frames
  };
  struct Scaled {
    QPixmap pixmap;
    std::uint64_t writes = 0;
    std::uint64_t usedInFrame = 0;
  };
  struct AtSize {
    std::uint64_t frame = 0;  // the last frame that decoded the file at a size
    int count = 0;            // sizes decoded in the last few frames
  };
  struct CachedText {
    std::unique_ptr<TextBlock> block;
    std::uint64_t usedInFrame = 0;
  };
  using ScaledMap = std::unordered_map<std::string, Scaled>;
  // A copy of a JPEG at `size` (smaller than the file) decoded straight at that size, put
  // under `key`; scaled_.end() when the file is no JPEG, or when the copy is better scaled from
  // the decoded file.
  ScaledMap::iterator decodeAtSize(const AssetRef& asset, QSize size, const std::string& key,
                                   std::uint64_t writes);
  static qint64 bytesOf(const QPixmap& p) {
    return static_cast<qint64>(p.width()) * p.height() * std::max(1, p.depth() / 8);
  }
  std::unordered_map<std::string, Decoded> decoded_;   // by file path
  ScaledMap scaled_;                                   // by file path and pixel size
  std::unordered_map<std::string, CachedText> texts_;  // by text and layout
  std::unordered_map<std::string, AtSize> atSize_;     // JPEGs decoded at a size, by file

  QSet<QString> missing_;
  std::uint64_t frame_ = 0;
};

QTransform toQTransform(const Affine& m);
// Antialiased shapes, smooth scaled images and text, for every painter of the stage.
void setQualityHints(QPainter& painter);

}  // namespace velk
