#include "engine/text_fit.h"

#include <algorithm>
#include <cmath>

namespace velk {
namespace {

constexpr double kNarrowestLetter = 0.1;  // of the font size
constexpr double kTightestLine = 0.8;     // of the font size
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

std::size_t shownBytesBound(double width, double height, double fontSize) {
  if (!(fontSize > 0) || !(width > 0)) return kMaxLetterBytes;
  const double perLine = std::floor(width / (fontSize * kNarrowestLetter)) + 1;
  const double lines = height > 0 ? std::floor(height / (fontSize * kTightestLine)) + 1 : 1;
  const double letters = std::min(perLine * lines, 1e8);
  return static_cast<std::size_t>(letters) * kMaxLetterBytes;
}

std::string cutToShownBound(const std::string& text, double width, double height, double fontSize) {
  const std::size_t bound = shownBytesBound(width, height, fontSize);
  if (text.size() <= bound) return text;
  return text.substr(0, boundaryAtOrBefore(text, bound));
}

std::string fitTextToBox(const TextMetrics& metrics, const std::string& whole,
                         const std::string& font, double fontSize, double width, double height) {
  const std::string text = cutToShownBound(whole, width, height, fontSize);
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
