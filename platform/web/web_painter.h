#pragma once
// Paints the stage on the page's canvas through the Canvas 2D glue, in canvas units. It walks
// the tree as the Qt painter does: the stage settled first, what a scroll view cuts away entirely
// skipped, so a long list costs what is on screen. Images and laid-out texts are cached on the
// page's side; an image still loading is drawn as nothing and repaints the stage when it
// arrives.
#include <cstdint>

#include "engine/engine.h"

namespace velk {

// Colour as 0xRRGGBBAA for the glue.
std::uint32_t packColour(const Color& c);

class WebPainter {
 public:
  // The whole canvas: letterbox bars, background, the root's children clipped to 1080 x 1920.
  void paintCanvas(const Stage& stage);
  // `object` and its children; the glue's current transform stands for its parent's
  // coordinates.
  void paintObject(const DisplayObject& object);

 private:
  void paintTree(const DisplayObject& object, double opacity, const CanvasRect* clip);
  void paintOwn(const DisplayObject& object);
  void drawImage(const AssetRef& asset, const CanvasRect& box);
  void drawSheetPart(const AssetRef& asset, const CanvasRect& source, double sheetWidth,
                     const CanvasRect& box);
};

}  // namespace velk
