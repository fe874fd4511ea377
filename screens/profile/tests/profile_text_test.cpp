// The text rules of the own-profile screens.
#include "screens/profile/profile_text.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Ten units per byte, so widths follow byte counts.
double byteWidth(const std::string& text) {
  return 10.0 * static_cast<double>(text.size());
}

bool validUtf8Ending(const std::string& text) {
  // No lead byte without its continuation at the end.
  std::size_t i = text.size();
  int continuation = 0;
  while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuation;
  }
  if (i == 0) return continuation == 0;
  const auto lead = static_cast<unsigned char>(text[i - 1]);
  const int need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  return need == continuation;
}

TEST(ProfileText, ShortTextsStayWhole) {
  EXPECT_EQ(shortenToWidth("abc", 500, byteWidth), "abc");
  EXPECT_EQ(shortenToWidth(std::string(50, 'a'), 500, byteWidth), std::string(50, 'a'));
}

TEST(ProfileText, LongTextsEndInTwoDotsAndAreNarrower) {
  const std::string shown = shortenToWidth(std::string(60, 'a'), 500, byteWidth);
  EXPECT_EQ(shown, std::string(47, 'a') + "..");
  EXPECT_LT(byteWidth(shown), 500);
}

TEST(ProfileText, ArabicNamesAreNeverCutInsideALetter) {
  const std::string letter = "\xD8\xB3";  // seen
  std::string name;
  for (int i = 0; i < 40; ++i) name += letter;
  for (double width : {500.0, 499.0, 490.0, 480.0, 241.0}) {
    const std::string shown = shortenToWidth(name, width, byteWidth);
    ASSERT_GE(shown.size(), 2u);
    const std::string kept = shown.substr(0, shown.size() - 2);
    EXPECT_EQ(kept.size() % 2, 0u) << width;
    EXPECT_TRUE(validUtf8Ending(kept)) << width;
    EXPECT_LT(byteWidth(shown), width);
  }
  // Three-byte letters keep whole too.
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "\xE2\x82\xAC";
  EXPECT_TRUE(validUtf8Ending(shortenToWidth(wide, 500, byteWidth).substr(0, 48)));
}

TEST(ProfileText, PhoneCannotBeginWithZero) {
  EXPECT_EQ(phoneWhileTyping("0"), "");
  EXPECT_EQ(phoneWhileTyping("10"), "10");
  EXPECT_EQ(phoneWhileTyping(""), "");
  EXPECT_EQ(phoneWhileTyping("7"), "7");
}

TEST(ProfileText, ByteLimitsCutAtALetter) {
  EXPECT_EQ(cutToBytes("12345", 4), "1234");
  EXPECT_EQ(cutToBytes("123", 4), "123");
  EXPECT_EQ(cutToBytes("a\xD8\xB3\xD8\xB3", 4), "a\xD8\xB3");
  EXPECT_EQ(cutToBytes("\xD8\xB3\xD8\xB3", 4), "\xD8\xB3\xD8\xB3");
  EXPECT_EQ(cutToBytes(std::string(1200, 'x'), 1000).size(), 1000u);
}

TEST(ProfileText, EditBoxDropsUnitsAndZeroes) {
  const std::vector<std::string> captions = {"yrs", "cm", "kg", "not given"};
  struct Case {
    const char* shown;
    const char* opens;
  } cases[] = {
      {"0", ""},          {"not given", ""}, {"170 cm", "170"},        {"65 kg", "65"},
      {"0 cm", ""},       {"1990", "1990"},  {"Engineer", "Engineer"}, {"", ""},
      {"a cm b", "a  b"},
  };
  for (const auto& c : cases) EXPECT_EQ(editBoxText(c.shown, captions), c.opens) << c.shown;
}

TEST(ProfileText, CaptureNameHasNoLeadingZeros) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 0;
  EXPECT_EQ(captureFileName(t), "2026_1_5_9_3_0.jpg");
}

}  // namespace
}  // namespace velk
