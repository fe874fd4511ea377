#pragma once
// The size at which a photo is drawn into a box; the aspect ratio is always kept. Every screen
// that shows a member's photo uses it.
namespace velk {

struct PhotoSize {
  double width = 0;
  double height = 0;
  bool operator==(const PhotoSize&) const = default;
};

enum class FitMode {
  Fit,     // the largest size that fits the box, enlarging a small photo
  Shrink,  // as Fit, except that a photo smaller than the box both ways keeps its size
};

// A photo without a natural size (zero, negative or not a number), or a box without one, is
// drawn at size zero.
PhotoSize fitToBox(double naturalWidth, double naturalHeight, double boxWidth, double boxHeight,
                   FitMode mode);

}  // namespace velk
