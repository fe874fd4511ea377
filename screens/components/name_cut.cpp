#include "screens/components/name_cut.h"

namespace velk {
namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The largest boundary <= n: a cut there leaves no letter's bytes divided.
std::size_t boundaryAtOrBefore(const std::string& text, std::size_t n) {
  if (n >= text.size()) return text.size();
  while (n > 0 && isContinuation(static_cast<unsigned char>(text[n]))) --n;
  return n;
}

// The smallest boundary >= n.
std::size_t boundaryAtOrAfter(const std::string& text, std::size_t n) {
  while (n < text.size() && isContinuation(static_cast<unsigned char>(text[n]))) ++n;
  return n;
}

}  // namespace

std::string cutNameToWidth(const std::string& name, double maxWidth, const TextWidth& widthOf) {
  if (widthOf(name) <= maxWidth) return name;
  // Drops bytes from the end until the rest with ".." is narrower than the width. A shorter
  // start is never wider, so the longest start that fits is found by halving, which measures
  // a long name a few times instead of once per byte.
  auto fits = [&](std::size_t keep) { return widthOf(name.substr(0, keep) + "..") < maxWidth; };
  std::size_t lo = 0;                // fits (an empty start counts as fitting)
  std::size_t hi = name.size() - 1;  // the longest cut, k = 1
  hi = boundaryAtOrBefore(name, hi);
  if (fits(hi)) return name.substr(0, hi) + "..";
  while (true) {
    std::size_t mid = boundaryAtOrBefore(name, lo + (hi - lo) / 2);
    if (mid <= lo) {
      // No boundary strictly between: step to the next one above lo, if any.
      std::size_t next = lo + 1;
      while (next < hi && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
      if (next >= hi) break;
      mid = next;
    }
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo == 0 && !fits(0) ? ".." : name.substr(0, lo) + "..";
}

std::string cutGreetingName(const std::string& name) {
  constexpr std::size_t kGreetingBytes = 25;
  if (name.size() <= kGreetingBytes) return name;
  return name.substr(0, boundaryAtOrAfter(name, kGreetingBytes)) + "..";
}

std::string cutToBytes(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  return text.substr(0, boundaryAtOrBefore(text, maxBytes));
}

}  // namespace velk
