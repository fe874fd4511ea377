// The seals of the settings file: eleven characters each, or the app does not start.
#include "core/wire/calls.h"

#include <gtest/gtest.h>

#include "core/testkit/core_testkit.h"
#include "shared/settings.h"

namespace velk {
namespace {

using velk::testing::shippedSettings;

// An empty problem text means that no seal was found wrong. The second check pins one value, so
// SelectCaptions read from another key would show even when the length is right.
TEST(Seals, ShippedSealsAreSound) {
  EXPECT_EQ(sealProblems(shippedSettings()), "");
  EXPECT_EQ(Seals::fromSettings(shippedSettings()).of(Seal::SelectCaptions), "Cp6Vb3QzR8g");
}

TEST(Seals, EachWrongSealIsNamedWithItsLength) {
  struct Case {
    const char* key;
    const char* value;  // nullptr: the key is removed
    const char* problem;
  };
  const Case cases[] = {
      {"sealUpdate", "Up3Rt8WnZ4", "seal sealUpdate in [seals] must be 11 characters, found 10\n"},
      {"sealLogin", "Lg9Fs4JpT2eX", "seal sealLogin in [seals] must be 11 characters, found 12\n"},
      {"sealSelectMsg", "", "seal sealSelectMsg in [seals] must be 11 characters, found 0\n"},
      {"sealUpdateMsg", nullptr,
       "seal sealUpdateMsg in [seals] must be 11 characters, it is missing\n"},
  };
  for (const Case& c : cases) {
    std::string text = "[seals]\n";
    const Settings shipped = shippedSettings();
    // The seals other than the one under test get their shipped value, so the exact comparison
    // below also proves that no sound seal is reported.
    for (int i = 0; i < kSealCount; ++i) {
      const std::string key(sealKey(static_cast<Seal>(i)));
      if (key == c.key) {
        // An empty value still writes the line `sealSelectMsg=`, which is found with length 0;
        // only nullptr leaves the line out and gives the wording for a missing seal.
        if (c.value) text += key + "=" + c.value + "\n";
      } else {
        text += key + "=" + shipped.seal(key) + "\n";
      }
    }
    auto settings = Settings::parse(text);
    ASSERT_TRUE(settings);
    EXPECT_EQ(sealProblems(*settings), c.problem) << c.key;
  }
}

TEST(Seals, SeveralWrongSealsAreAllReported) {
  auto settings = Settings::parse("[seals]\nsealService=short\n");
  ASSERT_TRUE(settings);
  const std::string problems = sealProblems(*settings);
  EXPECT_NE(problems.find("sealService in [seals] must be 11 characters, found 5"),
            std::string::npos);
  // Each problem ends in one newline: sealService is too short and the other kSealCount - 1 seals
  // are missing, which adds up to kSealCount.
  EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), kSealCount);
}

}  // namespace
}  // namespace velk
