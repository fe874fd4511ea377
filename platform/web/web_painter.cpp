/*
 * Turns the display tree into calls on the page's canvas glue. Both entry points settle the stage
 * and hand over to paintTree, which goes depth first: one save and restore pair around each object
 * it draws, paintOwn for the object itself, then its children on top. Opacity and the clip
 * rectangle travel down as arguments, so nothing is kept between two paintings. Colours cross the
 * glue as one packed number, and 0 is passed where there is no fill or stroke.
 */
#include "platform/web/web_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/web/web_glue.h"

namespace velk {
namespace {

// Clamped before scaling, so that a value outside 0..1 cannot spill into the next byte in
// packColour. Rounds to nearest: 0.5 * 255 = 127.5 becomes 128.
std::uint32_t channel(double v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

void shape(int kind, const Shape& s, const CanvasRect& box, double radius) {
  const std::uint32_t fill = s.fillColor().a > 0 ? packColour(s.fillColor()) : 0;
  const bool stroked = s.strokeWidth() > 0 && s.strokeColor().a > 0;
  velk_js_shape(kind, box.x, box.y, box.w, box.h, radius, fill,
                stroked ? packColour(s.strokeColor()) : 0, stroked ? s.strokeWidth() : 0);
}

int alignCode(TextAlign align) {
  return align == TextAlign::Center ? 1 : align == TextAlign::Right ? 2 : 0;
}

}  // namespace

// Opaque red (1, 0, 0, 1) packs to 0xFF0000FF. The channels are unsigned, so shifting red into the
// top bit is well defined.
std::uint32_t packColour(const Color& c) {
  return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

void WebPainter::paintCanvas(const Stage& stage) {
  stage.settle();
  const Color& bg = stage.backgroundColor();
  velk_js_frame_begin(bg.r, bg.g, bg.b);
  const Group& root = stage.root();
  // The children are painted directly: the root's own transform, alpha and visibility are not
  // consulted. A later child covers an earlier one.
  for (std::size_t i = 0; i < root.numChildren(); ++i) paintTree(*root.child(i), 1.0, nullptr);
  velk_js_frame_end();
}

// Starts at opacity 1 with no clip, so the alpha and clipping of the object's ancestors do not
// count here. An object on no stage is painted as it stands.
void WebPainter::paintObject(const DisplayObject& object) {
  if (const Stage* stage = object.stage()) stage->settle();
  paintTree(object, 1.0, nullptr);
}

void WebPainter::paintTree(const DisplayObject& object, double opacity, const CanvasRect* clip) {
  // These returns come before the save, which keeps saves and restores paired. A hidden object
  // takes its whole subtree with it.
  if (!object.isVisible() || object.alpha() <= 0) return;
  if (clip && isEmpty(intersect(object.canvasBounds(), *clip))) return;
  // The glue gets the full product, not a factor: a child at 0.5 in a group at 0.5 is drawn at
  // 0.25.
  const double alpha = opacity * object.alpha();
  velk_js_save();
  const Affine& m = object.localTransform();
  velk_js_transform(m.a, m.b, m.c, m.d, m.tx, m.ty);
  velk_js_alpha(alpha);
  paintOwn(object);
  if (const auto* group = dynamic_cast<const Group*>(&object)) {
    // Outlives the loop below, so `clip` may point at it while the children are painted.
    CanvasRect inner;
    if (group->clipsChildren()) {
      const CanvasRect box = group->localBox();
      velk_js_clip(box.x, box.y, box.w, box.h);
      // The same box twice: in local units for the glue, which cuts the pixels, and in canvas
      // units for the test that skips children. Nested clips only shrink, through the
      // intersection.
      inner = transformBox(group->canvasTransform(), box);
      if (clip) inner = intersect(*clip, inner);
      clip = &inner;
    }
    const Affine& c = group->childTransform();
    // Applied after the clip, so that the clip box stays in place when the children's transform
    // changes.
    velk_js_transform(c.a, c.b, c.c, c.d, c.tx, c.ty);
    for (std::size_t i = 0; i < group->numChildren(); ++i) {
      paintTree(*group->child(i), alpha, clip);
    }
  }
  velk_js_restore();
}

void WebPainter::paintOwn(const DisplayObject& object) {
  switch (object.kind()) {
    case Kind::Image: {
      const auto& image = static_cast<const Image&>(object);
      drawImage(image.asset(), image.localBox());
      break;
    }
    case Kind::Text: {
      const auto& text = static_cast<const Text&>(object);
      if (text.text().empty()) break;
      const CanvasRect box = text.localBox();
      velk_js_text(text.text().c_str(), text.font().c_str(), text.fontSize(), text.wrapWidth(),
                   alignCode(text.align()), text.rightToLeft(), box.x, box.y,
                   packColour(text.color()));
      break;
    }
    case Kind::Rect: {
      const auto& rect = static_cast<const Rect&>(object);
      shape(0, rect, rect.localBox(), rect.cornerRadius());
      break;
    }
    case Kind::Circle: {
      const auto& circle = static_cast<const Circle&>(object);
      shape(1, circle, circle.localBox(), 0);
      break;
    }
    case Kind::Line: {
      const auto& line = static_cast<const Line&>(object);
      if (line.strokeWidth() <= 0) break;
      velk_js_line(line.end().x, line.end().y, packColour(line.strokeColor()), line.strokeWidth());
      break;
    }
    case Kind::Sprite: {
      const auto& sprite = static_cast<const Sprite&>(object);
      const double sheetWidth =
          sprite.sheet().sheetWidth > 0 ? sprite.sheet().sheetWidth : sprite.asset().naturalWidth;
      drawSheetPart(sprite.asset(), sprite.frameRect(), sheetWidth, sprite.localBox());
      break;
    }
    case Kind::Button: {
      const auto& button = static_cast<const ImageButton&>(object);
      // Without an over image a pressed button keeps its default one.
      const bool over = button.pressed() && !button.overImage().logical.empty();
      const CanvasRect box = button.localBox();
      drawImage(over ? button.overImage() : button.defaultImage(), box);
      if (!button.label().empty()) {
        // Width, height and line count. The label is measured with the same wrap width 0 it is
        // drawn with, then centred: 80 wide in a box of 200 starts 60 in. A label larger than the
        // box gets a negative offset and sticks out equally on both sides.
        double extent[3] = {0, 0, 1};
        velk_js_measure(button.label().c_str(), button.font().c_str(), button.fontSize(), 0,
                        extent);
        velk_js_text(button.label().c_str(), button.font().c_str(), button.fontSize(), 0, 1, false,
                     box.x + (box.w - extent[0]) / 2, box.y + (box.h - extent[1]) / 2,
                     packColour(button.labelColor()));
      }
      break;
    }
    case Kind::CheckBox:
    case Kind::Radio: {
      // The cast is unchecked, so an object of kind Radio must be a CheckBox too.
      const auto& check = static_cast<const CheckBox&>(object);
      drawSheetPart(check.sheet(), check.frameRect(), check.sheet().naturalWidth, check.localBox());
      break;
    }
    case Kind::Scroll: {
      const auto& view = static_cast<const ScrollView&>(object);
      if (view.backgroundColor()) {
        const CanvasRect box = view.localBox();
        velk_js_shape(0, box.x, box.y, box.w, box.h, 0, packColour(*view.backgroundColor()), 0, 0);
      }
      break;
    }
    case Kind::Group:
      break;
  }
}

void WebPainter::drawImage(const AssetRef& asset, const CanvasRect& box) {
  if (asset.file.empty() || box.w <= 0 || box.h <= 0) return;
  // The all-zero source rectangle stands for the whole image; drawSheetPart refuses an empty
  // source, so a sheet part cannot be taken for one.
  velk_js_image(asset.file.c_str(), 0, 0, 0, 0, 0, asset.fileScale, box.x, box.y, box.w, box.h);
}

void WebPainter::drawSheetPart(const AssetRef& asset, const CanvasRect& source, double sheetWidth,
                               const CanvasRect& box) {
  if (asset.file.empty() || box.w <= 0 || box.h <= 0 || source.w <= 0 || source.h <= 0) return;
  velk_js_image(asset.file.c_str(), source.x, source.y, source.w, source.h, sheetWidth,
                asset.fileScale, box.x, box.y, box.w, box.h);
}

}  // namespace velk
