// Fitting long texts into boxes: the same start as fitting the whole text, found by measuring a
// bounded start a few times, however long the text is.
#include "engine/text_fit.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_text_metrics.h"

namespace velk {
namespace {

// The longest start that fits, found letter by letter over the whole text.
std::string fitByLetters(const TextMetrics& m, const std::string& text, double size, double w,
                         double h) {
  std::string best;
  for (std::size_t n = 0; n <= text.size(); ++n) {
    if (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;
    if (m.measure(text.substr(0, n), "f", size, w).height <= h) best = text.substr(0, n);
  }
  return best;
}

TEST(TextFit, FindsTheLongestStartThatFits) {
  SimTextMetrics m;
  const std::string arabic = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 ";
  const std::vector<std::string> texts = {
      "", "short", std::string(300, 'x'),
      "a few words that wrap over the lines of the box " + std::string(40, 'w'), [&] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += arabic;
        return s;
      }()};
  for (const auto& text : texts) {
    EXPECT_EQ(fitTextToBox(m, text, "f", 26, 350, 300), fitByLetters(m, text, 26, 350, 300))
        << text;
  }
}

TEST(TextFit, MeasuresTheSameBoundedStartWhateverTheTextsLength) {
  SimTextMetrics m;
  std::size_t measured = 0;
  std::string fitted;
  for (std::size_t length : {65000u, 1u << 20}) {
    m.resetCounts();
    const std::string fit = fitTextToBox(m, std::string(length, 'x'), "f", 26, 350, 300);
    EXPECT_LE(m.longestMeasured(), shownBytesBound(350, 300, 26));
    if (measured) {
      EXPECT_EQ(m.measuredBytes(), measured);
      EXPECT_EQ(fit, fitted);
    }
    measured = m.measuredBytes();
    fitted = fit;
  }
  // About log2 of the bound measures, each of the bound at most.
  EXPECT_LE(measured, 20 * shownBytesBound(350, 300, 26));
}

TEST(TextFit, TheBoundCutsOnlyAtLetterBoundaries) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "\xd9\x85";
  const std::string cut = cutToShownBound(text, 100, 0, 40);
  EXPECT_LE(cut.size(), shownBytesBound(100, 0, 40));
  EXPECT_EQ(cut.size() % 2, 0u);
  EXPECT_EQ(cutToShownBound("short", 100, 0, 40), "short");
}

}  // namespace
}  // namespace velk
