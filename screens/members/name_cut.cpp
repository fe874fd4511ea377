/*
 * Shortens UTF-8 text to a pixel width or a byte count without splitting a letter. The cuts move
 * to a letter boundary first, back or forward depending on whether the limit is strict.
 */
#include "screens/members/name_cut.h"

namespace velk {
namespace {

bool isContinuation(unsigned char byte) {
  // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a letter.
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
  std::size_t keep = name.size();
  while (keep > 0) {
    // Stepping from keep - 1 drops one whole letter per round, so the loop ends at 0 at the
    // latest.
    keep = boundaryAtOrBefore(name, keep - 1);
    std::string shown = name.substr(0, keep) + "..";
    if (widthOf(shown) < maxWidth) return shown;
  }
  return "..";
}

std::string cutGreetingName(const std::string& name) {
  constexpr std::size_t kGreetingBytes = 25;
  if (name.size() <= kGreetingBytes) return name;
  // Rounds up, so a four-byte letter starting at byte 24 is kept whole and the cut falls at 28.
  return name.substr(0, boundaryAtOrAfter(name, kGreetingBytes)) + "..";
}

std::string cutToBytes(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  return text.substr(0, boundaryAtOrBefore(text, maxBytes));
}

}  // namespace velk
