#pragma once
// A deterministic stand-in for font metrics: every UTF-8 code point is 0.5 * size wide, a line
// is 1.2 * size high. Wrapping is greedy at spaces (and at "\n"); a word longer than the width
// is broken between code points.
#include <cstddef>

#include "platform/api/text_metrics.h"

namespace velk {

class SimTextMetrics : public TextMetrics {
 public:
  TextExtent measure(const std::string& utf8, const std::string& font, double size,
                     double wrapWidth) const override;
  // Bytes measured so far (the work layout has done), and the longest text measured.
  std::size_t measuredBytes() const { return measuredBytes_; }
  std::size_t longestMeasured() const { return longestMeasured_; }
  void resetCounts() { measuredBytes_ = longestMeasured_ = 0; }

 private:
  mutable std::size_t measuredBytes_ = 0;
  mutable std::size_t longestMeasured_ = 0;
};

}  // namespace velk
