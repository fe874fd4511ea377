#pragma once
// Measures texts as the real renderer will draw them, so that screens can lay out wrapped
// texts and right-to-left lines without knowing the backend.
#include <string>

namespace velk {

struct TextExtent {
  double width = 0;
  double height = 0;
  int lines = 1;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // `font` is a font name as screens use it ("calibrib", "GE_SS_Two_Medium"); `size` in canvas
  // units. `wrapWidth` <= 0 measures one line; otherwise the text wraps at that width.
  virtual TextExtent measure(const std::string& utf8, const std::string& font, double size,
                             double wrapWidth) const = 0;
};

}  // namespace velk
