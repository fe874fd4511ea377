#pragma once
// The sim does not paint: renderToJpeg writes a flat grey JPEG of the object's scaled size and
// records the request; imageSize reads the PNG or JPEG header of the file. For a file that does
// not exist it reports a stand-in size (default 100 x 100), so that screens under test get
// tappable images without generated assets, the same in every build; an existing file that is
// not an image gives 0 x 0.
#include <string>
#include <vector>

#include "platform/api/renderer.h"

namespace velk {

struct SimRender {
  std::string destPath;
  int quality = 0;
  int width = 0, height = 0;
};

class SimRenderer : public Renderer {
 public:
  bool renderToJpeg(const DisplayObject& object, const std::string& destPath, int quality) override;
  ImageSize imageSize(const std::string& path) const override;
  const std::vector<SimRender>& renders() const { return renders_; }
  // Makes every later render fail (a full disk).
  void setFailing(bool failing) { failing_ = failing; }
  void setMissingImageSize(ImageSize size) { missing_ = size; }

 private:
  std::vector<SimRender> renders_;
  bool failing_ = false;
  ImageSize missing_{100, 100};
};

}  // namespace velk
