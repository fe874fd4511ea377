#include "engine/text_fit.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr double kNarrowestLetter = 0.15;  // of the font size
constexpr double kTightestLine = 1.0;      // of the font size
constexpr std::size_t kMaxLetterBytes = 4;

bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The largest letter boundary <= n.
std::size_t boundaryAtOrBefore(const std::string& text, std::size_t n) {
  if (n >= text.size()) return text.size();
  while (n > 0 && isContinuation(text[n])) --n;
  return n;
}

}  // namespace

std::size_t shownLettersBound(double width, double height, double fontSize) {
  if (!(fontSize > 0) || !(width > 0)) return 1;
  const double perLine = std::floor(width / (fontSize * kNarrowestLetter)) + 1;
  const double lines = height > 0 ? std::floor(height / (fontSize * kTightestLine)) + 1 : 1;
  return static_cast<std::size_t>(std::min(perLine * lines, 1e8));
}

std::size_t shownBytesBound(double width, double height, double fontSize) {
  return shownLettersBound(width, height, fontSize) * kMaxLetterBytes;
}

std::string cutToShownBound(const std::string& text, double width, double height, double fontSize) {
  std::size_t letters = shownLettersBound(width, height, fontSize);
  if (text.size() <= letters) return text;
  // The end of the letter after the last one kept: past the bound's last letter.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isContinuation(text[i]) && letters-- == 0) return text.substr(0, i);
  }
  return text;
}

std::string fitTextToBox(const TextMetrics& metrics, const std::string& whole,
                         const std::string& font, double fontSize, double width, double height) {
  std::string text = cutToShownBound(whole, width, height, fontSize);
  auto fits = [&](std::size_t bytes) {
    return metrics.measure(text.substr(0, bytes), font, fontSize, width).height <= height;
  };
  if (fits(text.size())) return text;
  std::size_t lo = 0, hi = text.size();  // a start of lo bytes fits, one of hi does not
  while (lo + 1 < hi) {
    const std::size_t mid = boundaryAtOrBefore(text, lo + (hi - lo) / 2);
    if (mid == lo) break;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return text.substr(0, lo);
}

}  // namespace velk
