#include "platform/qt/qt_stage_painter.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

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

// Shapes carry a fill and an optional stroke centred on the outline.
void setShapePens(QPainter& painter, const Shape& shape) {
  painter.setBrush(shape.fillColor().a > 0 ? QBrush(qcolor(shape.fillColor())) : Qt::NoBrush);
  if (shape.strokeWidth() > 0 && shape.strokeColor().a > 0) {
    painter.setPen(QPen(qcolor(shape.strokeColor()), shape.strokeWidth()));
  } else {
    painter.setPen(Qt::NoPen);
  }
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

void StagePainter::paintCanvas(QPainter& painter, const Stage& stage) {
  stage.settle();
  ++frame_;
  trimCaches();
  painter.save();
  const QRectF canvas = qrect(Stage::canvasRect());
  painter.setClipRect(canvas, Qt::IntersectClip);
  painter.fillRect(canvas, qcolor(stage.backgroundColor()));
  const Group& root = stage.root();
  for (std::size_t i = 0; i < root.numChildren(); ++i) {
    paintTree(painter, *root.child(i), 1.0, nullptr);
  }
  painter.restore();
}

void StagePainter::paintObject(QPainter& painter, const DisplayObject& object) {
  if (const Stage* stage = object.stage()) stage->settle();
  ++frame_;
  trimCaches();
  paintTree(painter, object, 1.0, nullptr);
}

void StagePainter::trimCaches() {
  constexpr int kLargePixmaps = 300, kLargeTexts = 2000;
  constexpr std::uint64_t kKeepFrames = 120;
  auto trim = [this](auto& cache, int large) {
    if (cache.size() <= static_cast<std::size_t>(large)) return;
    for (auto it = cache.begin(); it != cache.end();) {
      it = frame_ - it->second.usedInFrame > kKeepFrames ? cache.erase(it) : std::next(it);
    }
  };
  trim(pixmaps_, kLargePixmaps);
  trim(texts_, kLargeTexts);
}

const TextBlock& StagePainter::textBlock(const std::string& text, const std::string& font,
                                         double size, double wrapWidth, TextAlign align,
                                         bool rightToLeft) {
  std::string key = text;
  key += '\0' + font + '\0' + std::to_string(size) + '\0' + std::to_string(wrapWidth) + '\0' +
         std::to_string(static_cast<int>(align)) + (rightToLeft ? "r" : "l");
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
  if (clip && isEmpty(intersect(object.canvasBounds(), *clip))) return;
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
                                         text.wrapWidth(), text.align(), text.rightToLeft());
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

const QPixmap* StagePainter::pixmap(const AssetRef& asset) {
  const QString file = QString::fromStdString(asset.file);
  if (!file.isEmpty()) {
    const QFileInfo info(file);
    CachedPixmap& entry = pixmaps_[asset.file];
    entry.usedInFrame = frame_;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (entry.size != size || entry.modified != modified) {
      entry.pixmap = QPixmap(file);
      entry.modified = modified;
      entry.size = size;
    }
    if (!entry.pixmap.isNull()) return &entry.pixmap;
  }
  const QString logical = QString::fromStdString(asset.logical);
  if (!logical.isEmpty() && !missing_.contains(logical)) {
    missing_.insert(logical);
    std::fprintf(stderr, "missing asset: %s\n", asset.logical.c_str());
  }
  return nullptr;
}

void StagePainter::drawImage(QPainter& painter, const AssetRef& asset, const CanvasRect& box) {
  const QPixmap* pm = pixmap(asset);
  if (!pm || box.w <= 0 || box.h <= 0) return;
  painter.drawPixmap(qrect(box), *pm, QRectF(pm->rect()));
}

void StagePainter::drawSheetPart(QPainter& painter, const AssetRef& asset, const CanvasRect& source,
                                 double sheetWidth, const CanvasRect& box) {
  const QPixmap* pm = pixmap(asset);
  if (!pm || box.w <= 0 || box.h <= 0) return;
  // Sheet units -> pixels of the file (an "@2x" sheet has twice the pixels per unit).
  const double perUnit = sheetWidth > 0 ? pm->width() / sheetWidth : asset.fileScale;
  const QRectF src(source.x * perUnit, source.y * perUnit, source.w * perUnit, source.h * perUnit);
  painter.drawPixmap(qrect(box), *pm, src);
}

}  // namespace velk
