#pragma once
// Cutting member texts to a width or a byte count without ever ending in half a letter. Texts
// are UTF-8: a cut that would fall inside a letter moves to the letter's start (or, for the
// greeting, its end), which covers the two-byte Arabic letters (lead bytes 216 and 217) and
// every other letter alike.
#include <cstddef>
#include <functional>
#include <string>

namespace velk {

// Width of a text as it will be drawn.
using TextWidth = std::function<double(const std::string&)>;

// A name no wider than `maxWidth` stays as it is. A wider one is cut: for k = 1, 2, ... the
// first (length - k) bytes (moved back to a letter boundary) followed by "..", until that is
// narrower than `maxWidth`; ".." alone when nothing fits.
std::string cutNameToWidth(const std::string& name, double maxWidth, const TextWidth& widthOf);

// The greeting's cut: a name longer than 25 bytes becomes its first 25 bytes, extended to the
// end of the letter that byte 25 belongs to, followed by "..".
std::string cutGreetingName(const std::string& name);

// The first `maxBytes` bytes of a text, moved back to a letter boundary (the quick message's
// 500-byte limit).
std::string cutToBytes(const std::string& text, std::size_t maxBytes);

}  // namespace velk
