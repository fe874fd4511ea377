#include "screens/common/fit_to_box.h"

#include <cmath>

namespace velk {

namespace {
bool positive(double v) {
  return std::isfinite(v) && v > 0;
}
}  // namespace

PhotoSize fitToBox(double w, double h, double W, double H, FitMode mode) {
  // A zero-sized image would divide by zero below and draw at an infinite scale.
  if (!positive(w) || !positive(h) || !positive(W) || !positive(H)) return {};
  if (mode == FitMode::Fit && w < W && h < H) {
    const double scale = (w / W > h / H) ? W / w : H / h;
    return {w * scale, h * scale};
  }
  if (w >= W) {
    h = h * (W / w);
    w = W;
    if (h > H) {
      w = w * (H / h);
      h = H;
    }
  }
  if (h >= H) {
    w = w * (H / h);
    h = H;
  }
  return {w, h};
}

}  // namespace velk
