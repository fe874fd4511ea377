#pragma once
// The backend's drawing of the stage, for what screens need beyond the screen itself.
#include <string>

namespace velk {

class DisplayObject;

struct ImageSize {
  int width = 0;
  int height = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws `object` (usually a group) at its own size into a JPEG file; false on failure.
  virtual bool renderToJpeg(const DisplayObject& object, const std::string& destPath,
                            int quality) = 0;
  // Pixel size of an image file (PNG or JPEG), or 0 x 0 when it is missing or unreadable.
  virtual ImageSize imageSize(const std::string& path) const = 0;
};

}  // namespace velk
