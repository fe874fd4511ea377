#pragma once
// Colours as the drawing code holds them: each component a fraction of 1.
namespace velk {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;

  // From 0..255 components, as colours are usually written down.
  static constexpr Color rgb255(int red, int green, int blue, double alpha = 1) {
    return Color{red / 255.0, green / 255.0, blue / 255.0, alpha};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color transparent{0, 0, 0, 0};
}  // namespace colors

}  // namespace velk
