// Cutting names and typed texts without leaving half a letter.
#include "screens/components/name_cut.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Ten units per byte: widths follow the byte count, so cuts are easy to predict.
double byteWidth(const std::string& text) {
  return 10.0 * static_cast<double>(text.size());
}

const std::string kAlef = "\xD8\xA7";  // lead byte 216
const std::string kLam = "\xD9\x84";   // lead byte 217

TEST(NameCut, NamesThatFitStayWhole) {
  EXPECT_EQ(cutNameToWidth("Samira", 240, byteWidth), "Samira");
  EXPECT_EQ(cutNameToWidth(std::string(24, 'a'), 240, byteWidth), std::string(24, 'a'));
}

TEST(NameCut, WideLatinNameIsCutToTheFirstFitWithDots) {
  // 30 bytes = 300 units; "<21 bytes>.." is 230 < 240, "<22 bytes>.." is 240 (not narrower).
  EXPECT_EQ(cutNameToWidth(std::string(30, 'a'), 240, byteWidth), std::string(21, 'a') + "..");
}

TEST(NameCut, ArabicNameNeverEndsOnALeadByte) {
  // Every odd cut would keep a lead byte 216 or 217 as the last byte.
  for (int letters = 12; letters <= 30; ++letters) {
    std::string name;
    for (int i = 0; i < letters; ++i) name += (i % 2 ? kLam : kAlef);
    std::string cut = cutNameToWidth(name, 240, byteWidth);
    ASSERT_GE(cut.size(), 2u);
    if (cut == name) continue;
    ASSERT_EQ(cut.substr(cut.size() - 2), "..");
    const auto last = static_cast<unsigned char>(cut[cut.size() - 3]);
    EXPECT_NE(last, 216) << letters;
    EXPECT_NE(last, 217) << letters;
    EXPECT_EQ((cut.size() - 2) % 2, 0u) << letters;
    EXPECT_LT(byteWidth(cut), 240);
  }
}

TEST(NameCut, OtherMultiByteLettersAreKeptWhole) {
  const std::string e = "\xC3\xA9";          // é, two bytes
  const std::string heart = "\xE2\x9D\xA4";  // three bytes
  std::string name;
  for (int i = 0; i < 10; ++i) name += e + heart;
  std::string cut = cutNameToWidth(name, 240, byteWidth);
  std::string kept = cut.substr(0, cut.size() - 2);
  EXPECT_EQ(name.rfind(kept, 0), 0u);
  EXPECT_TRUE(kept.size() % 5 == 0 || kept.size() % 5 == 2) << kept.size();
}

TEST(NameCut, NothingFitsGivesDotsOnly) {
  EXPECT_EQ(cutNameToWidth("abc", 5, byteWidth), "..");
}

TEST(NameCut, GreetingKeepsTwentyFiveBytesOrCompletesTheLetter) {
  EXPECT_EQ(cutGreetingName(std::string(25, 'a')), std::string(25, 'a'));
  EXPECT_EQ(cutGreetingName(std::string(30, 'a')), std::string(25, 'a') + "..");
  // 24 ASCII bytes, then Arabic letters: byte 25 is the lead byte 216, so 26 bytes stay.
  std::string name = std::string(24, 'a') + kAlef + kAlef + kLam;
  ASSERT_EQ(static_cast<unsigned char>(name[24]), 216);
  EXPECT_EQ(cutGreetingName(name), std::string(24, 'a') + kAlef + "..");
}

TEST(NameCut, TypedTextIsCutToWholeLettersWithinTheLimit) {
  EXPECT_EQ(cutToBytes(std::string(600, 'x'), 500), std::string(500, 'x'));
  EXPECT_EQ(cutToBytes("short", 500), "short");
  std::string arabic;
  for (int i = 0; i < 300; ++i) arabic += kLam;  // 600 bytes
  std::string odd = "x" + arabic;                // byte 500 falls inside a letter
  EXPECT_EQ(cutToBytes(arabic, 500).size(), 500u);
  EXPECT_EQ(cutToBytes(odd, 500).size(), 499u);
}

}  // namespace
}  // namespace velk
