// The text rules of the own-profile screens.
#include "screens/profile/profile_text.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// A lone zero is emptied as it is typed, while a zero after another digit stays, so "10" passes
// whole.
TEST(ProfileText, PhoneCannotBeginWithZero) {
  EXPECT_EQ(phoneWhileTyping("0"), "");
  EXPECT_EQ(phoneWhileTyping("10"), "10");
  EXPECT_EQ(phoneWhileTyping(""), "");
  EXPECT_EQ(phoneWhileTyping("7"), "7");
}

// The caption is cut out wherever it stands, so "a cm b" keeps both spaces around it, and "0 cm"
// must open empty although a zero is left once the unit has gone.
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
  // std::tm counts months from 0, so this 0 becomes the 1 after the year.
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 0;
  EXPECT_EQ(captureFileName(t), "2026_1_5_9_3_0.jpg");
}

}  // namespace
}  // namespace velk
