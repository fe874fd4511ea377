// The pending account flags: which stored values switch a box on, and what Save writes back.
#include "screens/settings/account_flags.h"

#include <gtest/gtest.h>

#include "core/wire/records.h"

namespace velk {
namespace {

TEST(AccountFlags, BoxesFollowTheUpdateColumnsWithTheirCaptions) {
  auto boxes = accountFlagBoxes();
  // Stops the test on a wrong count, so that the loop cannot read past the end of phrases.
  ASSERT_EQ(boxes.size(), 5u);
  const int phrases[] = {2, 3, 4, 11, 12};
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].labelPhrase, phrases[i]);
  EXPECT_EQ(boxes[1].field, &CurrentUser::searchOppositeGender);
}

TEST(AccountFlags, OnlyAOneAsANumberSwitchesABoxOn) {
  struct Case {
    const char* stored;
    bool on;
  };
  // The stored text counts by its numeric value: "1.0" and " 1" are on like "1", while "2" is off
  // although it is not zero, and "1x" is off for its trailing letter.
  const Case cases[] = {{"1", true},  {"1.0", true}, {" 1", true},   {"0", false}, {"", false},
                        {"2", false}, {"-1", false}, {"yes", false}, {"1x", false}};
  for (const auto& c : cases) {
    // The flag as the sign-in reply brings it.
    const CurrentUser user = wire::currentUserFromRow({{"Same_Nat_Only", c.stored}});
    // Index 4 is sameNationalityOnly, the last row of the box table.
    EXPECT_EQ(pendingFlagsOf(user)[4], c.on) << '"' << c.stored << '"';
  }
}

TEST(AccountFlags, EachFieldReachesItsOwnBox) {
  CurrentUser user;
  user.searchOppositeGender = true;
  EXPECT_EQ(pendingFlagsOf(user),
            (statements::AccountFlagValues{false, true, false, false, false}));
  // The values alternate, so a shift by one place would show, and index 1 goes from true to false,
  // which proves that copying also switches a flag off.
  copyFlagsInto(user, {true, false, true, false, true});
  EXPECT_TRUE(user.notificationsEnabled);
  EXPECT_FALSE(user.searchOppositeGender);
  EXPECT_TRUE(user.allowOppositeGender);
  EXPECT_FALSE(user.sameCountryOnly);
  EXPECT_TRUE(user.sameNationalityOnly);
}

}  // namespace
}  // namespace velk
