#pragma once
// A deterministic stand-in for font metrics: every UTF-8 code point is 0.5 * size wide, a line
// is 1.2 * size high. Wrapping is greedy at spaces (and at "\n"); a word longer than the width
// is broken between code points.
#include "platform/api/text_metrics.h"

namespace velk {

class SimTextMetrics : public TextMetrics {
 public:
  TextExtent measure(const std::string& utf8, const std::string& font, double size,
                     double wrapWidth) const override;
};

}  // namespace velk
