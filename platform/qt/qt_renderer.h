#pragma once
// Rendering display objects into image files with the same painter code as the window.
#include <QImage>

#include "platform/api/renderer.h"

namespace velk {

class StagePainter;
class Stage;

class QtRenderer : public Renderer {
 public:
  explicit QtRenderer(StagePainter& painter) : painter_(painter) {}
  // The object as it stands on the canvas (its own and its parents' transforms), cut to its
  // canvas bounds, at one pixel per canvas unit, on white.
  bool renderToJpeg(const DisplayObject& object, const std::string& destPath, int quality) override;
  ImageSize imageSize(const std::string& path) const override;

  // The whole canvas at `scale` pixels per canvas unit (1 = 1080 x 1920).
  QImage renderCanvas(const Stage& stage, double scale) const;

 private:
  StagePainter& painter_;
};

}  // namespace velk
