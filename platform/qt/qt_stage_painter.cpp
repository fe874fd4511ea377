#include "platform/qt/qt_stage_painter.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/api/file_writes.h"

#include "platform/qt/qt_text.h"

namespace velk {
namespace {

QColor qcolor(const Color& c) {
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                          static_cast<float>(c.a));
}
QRectF qrect(const CanvasRect& r) {
  return {r.x, r.y, r.w, r.h};
}

// Whether `box` lies wholly outside `clip`; a box without width or height (a straight line)
// still meets what it crosses.
bool clearOf(const CanvasRect& box, const CanvasRect& clip) {
  return box.x >= clip.x + clip.w || box.x + box.w <= clip.x || box.y >= clip.y + clip.h ||
         box.y + box.h <= clip.y;
}

// Shapes carry a fill and an optional stroke centred on the outline.
void setShapePens(QPainter& painter, const Shape& shape) {
  // Brush and pen are set in both cases, even to nothing, because the painter still carries
  // whatever was set before this shape.
  painter.setBrush(shape.fillColor().a > 0 ? QBrush(qcolor(shape.fillColor())) : Qt::NoBrush);
  if (shape.strokeWidth() > 0 && shape.strokeColor().a > 0) {
    painter.setPen(QPen(qcolor(shape.strokeColor()), shape.strokeWidth()));
  } else {
    painter.setPen(Qt::NoPen);
  }
}

enum class FileFormat { Png, Jpeg, Other };

// The format from the file's first bytes. Naming it to Qt spares the probing of every image
// format plugin (each loaded, SVG's library with it) that Qt's own detection does.
FileFormat formatOf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return FileFormat::Other;
  const QByteArray head = file.read(8);
  if (head.startsWith("\x89PNG\r\n\x1a\n")) return FileFormat::Png;
  if (head.startsWith("\xff\xd8")) return FileFormat::Jpeg;
  return FileFormat::Other;
}

// Decodes a file whole, or for a JPEG and a non-empty `size` at that size: libjpeg decodes at
// 1/2, 1/4 or 1/8 of the file's size for a fraction of the time and memory, and Qt scales what
// is left smoothly to `size`. A null image when it cannot be read.
QImage decodeFile(const std::string& path, QSize size = {}) {
  const QString file = QString::fromStdString(path);
  const FileFormat format = formatOf(file);
  // Read past QPixmap::load, which would keep another copy in Qt's own pixmap cache.
  QImageReader reader(file, format == FileFormat::Png    ? QByteArray("png")
                            : format == FileFormat::Jpeg ? QByteArray("jpeg")
                                                         : QByteArray());
  if (format != FileFormat::Other) reader.setAutoDetectImageFormat(false);
  if (format == FileFormat::Jpeg && !size.isEmpty()) reader.setScaledSize(size);
  QImage image = reader.read();
  // A file whose name or first bytes misled: decoded by whatever format it holds.
  if (image.isNull() && format != FileFormat::Other) image = QImageReader(file).read();
  return image;
}

bool isJpeg(const std::string& path) {
  return formatOf(QString::fromStdString(path)) == FileFormat::Jpeg;
}

}  // namespace

QTransform toQTransform(const Affine& m) {
  return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

void setQualityHints(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::TextAntialiasing);
}

void StagePainter::paintCanvas(QPainter& painter, const Stage& stage, const CanvasRect* area) {
  stage.settle();
  ++frame_;
  painter.save();
  CanvasRect part = Stage::canvasRect();
  if (area) part = intersect(part, *area);
  painter.setClipRect(qrect(part), Qt::IntersectClip);
  painter.fillRect(qrect(part), qcolor(stage.backgroundColor()));
  // Objects are passed over only when they lie clear of the part by more than their edges and
  // strokes can reach (see DisplayObject::paintedBounds).
  constexpr double kReach = 24;
  const CanvasRect reach{part.x - kReach, part.y - kReach, part.w + 2 * kReach,
                         part.h + 2 * kReach};
  const Group& root = stage.root();
  for (std::size_t i = 0; i < root.numChildren(); ++i) {
    paintTree(painter, *root.child(i), 1.0, area ? &reach : nullptr);
  }
  painter.restore();
  trimCaches();
}

void StagePainter::paintObject(QPainter& painter, const DisplayObject& object) {
  if (const Stage* stage = object.stage()) stage->settle();
  ++frame_;
  paintTree(painter, object, 1.0, nullptr);
  trimCaches();
}

void StagePainter::trimCaches() {
  constexpr int kLargeTexts = 2000;
  constexpr std::uint64_t kKeepFrames = 120;
  if (texts_.size() > static_cast<std::size_t>(kLargeTexts)) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      it = frame_ - it->second.usedInFrame > kKeepFrames ? texts_.erase(it) : std::next(it);
    }
  }
  // A decoded file only fed its scaled copies: they are what is drawn from now on.
  for (auto it = decoded_.begin(); it != decoded_.end();) {
    Decoded& d = it->second;
    if (frame_ - d.scaledInFrame > 8) d.scaledRecently = 0;
    // Kept: what is drawn as it is, what scales anew frame after frame, and files that could
    // not be read (so that they are not tried again on every frame).
    const bool keep =
        d.drawnInFrame == frame_ || frame_ - d.scaledInFrame <= 8 || d.pixmap.isNull();
    it = keep ? std::next(it) : decoded_.erase(it);
  }
  std::erase_if(atSize_, [this](const auto& entry) { return frame_ - entry.second.frame > 8; });
  qint64 bytes = imageBytes();
  if (bytes <= kImageBytes) return;
  // The least recently drawn copies go first; what this frame drew stays.
  std::vector<std::pair<std::uint64_t, std::string>> byUse;
  for (const auto& [key, entry] : scaled_) byUse.emplace_back(entry.usedInFrame, key);
  std::sort(byUse.begin(), byUse.end());
  for (const auto& [used, key] : byUse) {
    if (bytes <= kImageBytes || used == frame_) break;
    bytes -= bytesOf(scaled_[key].pixmap);
    scaled_.erase(key);
  }
}

bool StagePainter::holdsDecoded() const {
  return std::any_of(decoded_.begin(), decoded_.end(),
                     [](const auto& entry) { return !entry.second.pixmap.isNull(); });
}

void StagePainter::releaseDecoded() {
  // Files that could not be read stay noted, so that they are not tried on every frame.
  std::erase_if(decoded_, [](const auto& entry) { return !entry.second.pixmap.isNull(); });
  // Copies the last frame did not draw show nothing now (a screen left, a spinner hidden).
  std::erase_if(scaled_, [this](const auto& entry) { return entry.second.usedInFrame != frame_; });
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

qint64 StagePainter::imageBytes() const {
  qint64 bytes = 0;
  for (const auto& [key, entry] : decoded_) bytes += bytesOf(entry.pixmap);
  for (const auto& [key, entry] : scaled_) bytes += bytesOf(entry.pixmap);
  return bytes;
}

// The key holds everything that shapes the layout. Colour is left out because it comes from the
// pen at drawing time, so a text that changes colour keeps its block. The returned reference stays
// good until a later trim, as growing an unordered_map does not move its elements.
const TextBlock& StagePainter::textBlock(const std::string& text, const std::string& font,
                                         double size, double wrapWidth, TextAlign align,
                                         bool rightToLeft) {
  std::string key = text;
  key += '\0' + font + '\0' + std::to_string(size) + '\0' + std::to_string(wrapWidth) + '\0' +
         std::to_string(static_cast<int>(align)) + (rightToLeft ? "r" : "l");
  // operator[] creates an entry with a null block on first use, which is the sign that the text
  // still has to be laid out.
  CachedText& entry = texts_[key];
  if (!entry.block) {
    entry.block = std::make_unique<TextBlock>(QString::fromStdString(text), qtFont(font, size),
                                              wrapWidth, align, rightToLeft);
  }
  entry.usedInFrame = frame_;
  return *entry.block;
}

void StagePainter::paintTree(QPainter& painter, const DisplayObject& object, double opacity,
                             const CanvasRect* clip) {
  if (!object.isVisible() || object.alpha() <= 0) return;
  if (clip && clearOf(object.canvasBounds(), *clip)) return;
  const double alpha = opacity * object.alpha();
  painter.save();
  painter.setTransform(toQTransform(object.localTransform()), true);
  painter.setOpacity(alpha);
  paintOwn(painter, object);
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    CanvasRect inner;
    if (group->clipsChildren()) {
      painter.setClipRect(qrect(group->localBox()), Qt::IntersectClip);
      inner = transformBox(group->canvasTransform(), group->localBox());
      if (clip) inner = intersect(*clip, inner);
      clip = &inner;
    }
    painter.setTransform(toQTransform(group->childTransform()), true);
    for (std::size_t i = 0; i < group->numChildren(); ++i) {
      paintTree(painter, *group->child(i), alpha, clip);
    }
  }
  painter.restore();
}

void StagePainter::paintOwn(QPainter& painter, const DisplayObject& object) {
  switch (object.kind()) {
    case Kind::Image: {
      const auto& image = static_cast<const Image&>(object);
      drawImage(painter, image.asset(), image.localBox());
      break;
    }
    case Kind::Text: {
      const auto& text = static_cast<const Text&>(object);
      if (text.text().empty()) break;
      const CanvasRect box = text.localBox();
      const TextBlock& block = textBlock(text.text(), text.font(), text.fontSize(),
                                         text.wrapWidth(), text.shownAlign(), text.rightToLeft());
      painter.setPen(qcolor(text.color()));
      block.draw(painter, box.x, box.y);
      break;
    }
    case Kind::Rect: {
      const auto& rect = static_cast<const Rect&>(object);
      setShapePens(painter, rect);
      if (rect.cornerRadius() > 0) {
        painter.drawRoundedRect(qrect(rect.localBox()), rect.cornerRadius(), rect.cornerRadius());
      } else {
        painter.drawRect(qrect(rect.localBox()));
      }
      break;
    }
    case Kind::Circle: {
      const auto& circle = static_cast<const Circle&>(object);
      setShapePens(painter, circle);
      painter.drawEllipse(qrect(circle.localBox()));
      break;
    }
    case Kind::Line: {
      const auto& line = static_cast<const Line&>(object);
      if (line.strokeWidth() <= 0) break;
      painter.setPen(
          QPen(qcolor(line.strokeColor()), line.strokeWidth(), Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(QPointF(0, 0), QPointF(line.end().x, line.end().y));
      break;
    }
    case Kind::Sprite: {
      const auto& sprite = static_cast<const Sprite&>(object);
      const double sheetWidth =
          sprite.sheet().sheetWidth > 0 ? sprite.sheet().sheetWidth : sprite.asset().naturalWidth;
      drawSheetPart(painter, sprite.asset(), sprite.frameRect(), sheetWidth, sprite.localBox());
      break;
    }
    case Kind::Button: {
      const auto& button = static_cast<const ImageButton&>(object);
      const bool over = button.pressed() && !button.overImage().logical.empty();
      const CanvasRect box = button.localBox();
      drawImage(painter, over ? button.overImage() : button.defaultImage(), box);
      if (!button.label().empty()) {
        const TextBlock& block = textBlock(button.label(), button.font(), button.fontSize(), 0,
                                           TextAlign::Center, false);
        painter.setPen(qcolor(button.labelColor()));
        block.draw(painter, box.x + (box.w - block.width()) / 2,
                   box.y + (box.h - block.height()) / 2);
      }
      break;
    }
    case Kind::CheckBox:
    case Kind::Radio: {
      const auto& check = static_cast<const CheckBox&>(object);
      drawSheetPart(painter, check.sheet(), check.frameRect(), check.sheet().naturalWidth,
                    check.localBox());
      break;
    }
    case Kind::Scroll: {
      const auto& view = static_cast<const ScrollView&>(object);
      if (view.backgroundColor())
        painter.fillRect(qrect(view.localBox()), qcolor(*view.backgroundColor()));
      break;
    }
    case Kind::Group:
      break;
  }
}

StagePainter::Decoded* StagePainter::decoded(const AssetRef& asset) {
  if (!asset.file.empty()) {
    const std::uint64_t writes = fileWriteCount(asset.file);
    auto it = decoded_.find(asset.file);
    if (it == decoded_.end() || it->second.writes != writes) {
      Decoded& entry = decoded_[asset.file];
      entry.pixmap = QPixmap::fromImage(decodeFile(asset.file));
      entry.writes = writes;
      it = decoded_.find(asset.file);
    }
    if (!it->second.pixmap.isNull()) return &it->second;
  }
  const QString logical = QString::fromStdString(asset.logical);
  if (!logical.isEmpty() && !missing_.contains(logical)) {
    missing_.insert(logical);
    std::fprintf(stderr, "missing asset: %s\n", asset.logical.c_str());
  }
  return nullptr;
}

StagePainter::ScaledMap::iterator StagePainter::decodeAtSize(const AssetRef& asset, QSize size,
                                                             const std::string& key,
                                                             std::uint64_t writes) {
  // Only a JPEG decodes smaller for less, and only while its whole decoded file is not at
  // hand anyway (then scaling that is quicker than reading the file again).
  const auto held = decoded_.find(asset.file);
  if (held != decoded_.end() && held->second.writes == writes && !held->second.pixmap.isNull())
    return scaled_.end();
  // A size that changes frame after frame (a zoom) decodes the file whole instead, once.
  AtSize& recent = atSize_[asset.file];
  if (frame_ - recent.frame > 8) recent.count = 0;
  recent.frame = frame_;
  if (++recent.count > 3 || !isJpeg(asset.file)) return scaled_.end();
  QImage image = decodeFile(asset.file, size);
  if (image.size() != size) return scaled_.end();  // unreadable, or not a JPEG after all
  Scaled& made = scaled_[key];
  made.pixmap = QPixmap::fromImage(std::move(image));
  made.writes = writes;
  return scaled_.find(key);
}

QSize StagePainter::filePixels(const AssetRef& asset) {
  // Known from the file's header without decoding it; a file without one is decoded to tell.
  const QSize header(static_cast<int>(std::lround(asset.naturalWidth * asset.fileScale)),
                     static_cast<int>(std::lround(asset.naturalHeight * asset.fileScale)));
  if (header.width() > 0 && header.height() > 0) return header;
  const Decoded* d = decoded(asset);
  return d ? d->pixmap.size() : QSize();
}

void StagePainter::drawImage(QPainter& painter, const AssetRef& asset, const CanvasRect& box) {
  const QSize file = filePixels(asset);
  drawPixels(painter, asset, QRectF(0, 0, file.width(), file.height()), box);
}

void StagePainter::drawSheetPart(QPainter& painter, const AssetRef& asset, const CanvasRect& source,
                                 double sheetWidth, const CanvasRect& box) {
  // Sheet units -> pixels of the file (an "@2x" sheet has twice the pixels per unit).
  const QSize file = filePixels(asset);
  const double perUnit = sheetWidth > 0 ? file.width() / sheetWidth : asset.fileScale;
  drawPixels(painter, asset,
             QRectF(source.x * perUnit, source.y * perUnit, source.w * perUnit, source.h * perUnit),
             box);
}

void StagePainter::drawPixels(QPainter& painter, const AssetRef& asset, const QRectF& source,
                              const CanvasRect& box) {
  if (box.w <= 0 || box.h <= 0 || source.width() <= 0 || source.height() <= 0) return;
  const QTransform t = painter.worldTransform();
  const QRectF target = t.mapRect(qrect(box));
  // Copies are made in the device's own pixels (a screen of device pixel ratio 2 has twice the
  // pixels of the painter's units), so that nothing drawn is blown up from fewer pixels.
  const double dpr = painter.device() ? std::max(1.0, painter.device()->devicePixelRatio()) : 1;
  const double fx = target.width() * dpr / source.width(),
               fy = target.height() * dpr / source.height();
  const QSize file = filePixels(asset);
  const int fileW = file.width(), fileH = file.height();
  const int w = static_cast<int>(std::lround(fileW * fx)),
            h = static_cast<int>(std::lround(fileH * fy));
  // Unrotated and scaled: copy from the file scaled once to this size.
  const bool axisAligned = t.m12() == 0 && t.m21() == 0 && t.m11() > 0 && t.m22() > 0;
  const bool scaledCopy = axisAligned && fileW > 0 && fileH > 0 && w > 0 && h > 0 &&
                          (w != fileW || h != fileH) && w <= 8192 && h <= 8192;
  if (scaledCopy) {
    const std::string key = asset.file + '\0' + std::to_string(w) + 'x' + std::to_string(h);
    const std::uint64_t writes = fileWriteCount(asset.file);
    auto it = scaled_.find(key);
    if ((it == scaled_.end() || it->second.writes != writes) && w < fileW && h < fileH)
      it = decodeAtSize(asset, QSize(w, h), key, writes);
    if (it == scaled_.end() || it->second.writes != writes) {
      Decoded* d = decoded(asset);
      if (!d) return;
      // A size that changes frame after frame (a zoom) is drawn from the file itself.
      if (d->scaledRecently < 6) {
        ++d->scaledRecently;
        d->scaledInFrame = frame_;
        Scaled& made = scaled_[key];
        made.pixmap = d->pixmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        made.writes = writes;
        it = scaled_.find(key);
      }
    }
    if (it != scaled_.end()) {
      it->second.usedInFrame = frame_;
      const double sx = static_cast<double>(w) / fileW, sy = static_cast<double>(h) / fileH;
      const QRectF from(source.x() * sx, source.y() * sy, source.width() * sx,
                        source.height() * sy);
      // Whole device pixels, so that the copy is not resampled.
      const QRectF to(std::round(target.x() * dpr) / dpr, std::round(target.y() * dpr) / dpr,
                      from.width() / dpr, from.height() / dpr);
      painter.save();
      painter.resetTransform();
      painter.drawPixmap(to, it->second.pixmap, from);
      painter.restore();
      return;
    }
  }
  Decoded* d = decoded(asset);
  if (!d) return;
  d->drawnInFrame = frame_;
  // The header's size stands for the file's; a file written since may differ.
  const double rx = d->pixmap.width() / std::max(1.0, static_cast<double>(fileW));
  const double ry = d->pixmap.height() / std::max(1.0, static_cast<double>(fileH));
  painter.drawPixmap(
      qrect(box), d->pixmap,
      QRectF(source.x() * rx, source.y() * ry, source.width() * rx, source.height() * ry));
}

}  // namespace velk
