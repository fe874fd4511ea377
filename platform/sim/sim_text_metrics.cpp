/*
 * Computes a text's size purely by counting code points, so the font name is ignored. The text is
 * split at newlines, each paragraph is wrapped into lines, and the line count and the widest line
 * give the extent.
 */
#include "platform/sim/sim_text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velk {

namespace {

std::size_t codePointCount(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as one.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

TextExtent SimTextMetrics::measure(const std::string& utf8, const std::string&, double size,
                                   double wrapWidth) const {
  measuredBytes_ += utf8.size();
  longestMeasured_ = std::max(longestMeasured_, utf8.size());
  const double glyph = 0.5 * size;
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  for (std::size_t nl; (nl = utf8.find('\n', start)) != std::string::npos; start = nl + 1) {
    paragraphs.push_back(utf8.substr(start, nl - start));
  }
  // The rest after the last newline is added even when empty: "" gives one paragraph and "a\n"
  // gives two.
  paragraphs.push_back(utf8.substr(start));

  int lines = 0;
  double widest = 0;
  // Greedy wrap in units of code points.
  const std::size_t perLine =
      wrapWidth > 0
          ? std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(wrapWidth / glyph + 1e-9)))
          : 0;
  // At size 20 and wrapWidth 100 a glyph is 10 wide, so perLine is 10. The 1e-9 keeps a quotient
  // just below a whole number from losing a character, and 0 stands for no wrapping.
  for (const std::string& para : paragraphs) {
    if (perLine == 0) {
      ++lines;
      widest = std::max(widest, glyph * static_cast<double>(codePointCount(para)));
      continue;
    }
    std::vector<std::size_t> words;  // lengths in code points
    std::size_t pos = 0;
    // The <= lets an empty paragraph yield one word of length 0, and "a " yield lengths 1 and 0,
    // so a trailing space still counts.
    while (pos <= para.size()) {
      std::size_t sp = para.find(' ', pos);
      if (sp == std::string::npos) sp = para.size();
      words.push_back(codePointCount(para.substr(pos, sp - pos)));
      pos = sp + 1;
    }
    std::size_t current = 0;
    bool lineOpen = false;
    auto closeLine = [&] {
      ++lines;
      widest = std::max(widest, glyph * static_cast<double>(current));
      current = 0;
      lineOpen = false;
    };
    for (std::size_t w : words) {
      // The 1 is the joining space. With perLine 10, "hello big world" reaches 5, then 9; adding
      // "world" would make 15, so the line closes at 9 and the next starts at 5.
      if (lineOpen && current + 1 + w > perLine) closeLine();
      if (lineOpen) {
        current += 1 + w;
      } else {
        current = w;
        lineOpen = true;
      }
      // With perLine 10, a word of 25 closes two full lines and leaves 5 on an open line that
      // later words can join.
      while (current > perLine) {  // a word wider than a line
        std::size_t rest = current - perLine;
        current = perLine;
        closeLine();
        current = rest;
        lineOpen = true;
      }
    }
    if (lineOpen || words.empty()) closeLine();
  }
  TextExtent e;
  e.lines = std::max(1, lines);
  e.width = widest;
  e.height = 1.2 * size * e.lines;
  return e;
}

}  // namespace velk
