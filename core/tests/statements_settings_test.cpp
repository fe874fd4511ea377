// The settings and favourites statements as they go on the wire.
#include <gtest/gtest.h>

#include "core/wire/statements_favourites.h"
#include "core/wire/statements_settings.h"

namespace velk {
namespace {

// The five flags are matched to columns by position only, so a new flag or another order shifts
// what gets saved. True is written as 1 and false as 0.
TEST(SettingsStatements, FlagsGoInColumnOrderAsDigits) {
  EXPECT_EQ(*statements::accountFlags("42", {true, false, true, false, false}),
            "Update Users_Info set Enable_Not=1, Opp_Gender_Search=0, Opp_Gender_Allow=1, "
            "Same_Country_Only=0, Same_Nat_Only=0 where User_ID=42");
  // Each position reaches its own column.
  EXPECT_EQ(*statements::accountFlags("7", {false, false, false, false, true}),
            "Update Users_Info set Enable_Not=0, Opp_Gender_Search=0, Opp_Gender_Allow=0, "
            "Same_Country_Only=0, Same_Nat_Only=1 where User_ID=7");
}

// Unblocking removes the rows where the member is the one who blocks. Deleting an account keeps
// its row: it sets a mark and turns Enable_Not off, and reactivateAccount sets both back.
TEST(SettingsStatements, UnblockAndDeleteActOnTheMemberOnly) {
  EXPECT_EQ(*statements::unblockAll("42"), "Delete from User_Blocking where User_ID=42");
  EXPECT_EQ(*statements::deleteAccount("42"),
            "Update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=42");
}

// The language id appears three times, once for each lookup table, and Countries is joined twice,
// for country and citizenship. These are inner joins, so a favourite without a matching lookup row
// is left out. The last condition filters on Blocked_ID=42: it drops members who blocked 42, not
// those whom 42 blocked.
TEST(FavouritesStatement, JoinsTheLookupsOfTheLanguageAndLeavesOutBlockers) {
  EXPECT_EQ(
      *statements::favourites("42", "229"),
      "Select a.User_ID, a.User_Name, a.User_Notes, a.User_GPS, a.User_Gender, a.User_Religion, "
      "b.Loockup_Val as User_ReligionV, a.User_Birth_Year, a.User_Height, a.User_Weight, "
      "a.User_Marital_Status, f.Loockup_Val as User_Marital_StatusV, a.User_Country, "
      "d.Country_Symbol as User_CountryV, a.User_Citizenship, e.Country_Symbol as "
      "User_CitizenshipV, a.User_Hijab, c.Loockup_Val as User_HijabV, a.Not_ID, a.User_Viewed, "
      "a.User_Liked, a.Status, a.Last_Login, DATEDIFF(minute,Last_Login, GETDATE() ) as "
      "Last_Login3, a.User_Reported, a.User_Blocked, a.User_VIP, a.User_Allow_Messages from "
      "Users_Info a, User_Religions b, User_Hijabs c, Countries d, Countries e, "
      "User_Marital_Statuss f where a.User_ID in (Select Favored_ID from Favored where "
      "User_ID=42) And b.Country_ID=229 And a.User_Religion=b.Val_ID And c.Country_ID=229 And "
      "a.User_Hijab=c.Val_ID And a.User_Country=d.Country_ID And a.User_Citizenship=e.Country_ID "
      "And a.User_Marital_Status=f.Val_ID And f.Country_ID=229 And a.User_ID not in (Select "
      "User_ID from User_Blocking where Blocked_ID=42)");
}

// The favourites statement takes two ids, the member's and the language's, and either one alone is
// enough to refuse it.
TEST(SettingsStatements, NonDigitIdsGiveNoStatement) {
  for (const char* bad : {"", "1 or 1=1", "abc", "12 ", "1;delete from Users_Info"}) {
    EXPECT_FALSE(statements::accountFlags(bad, {})) << bad;
    EXPECT_FALSE(statements::unblockAll(bad)) << bad;
    EXPECT_FALSE(statements::deleteAccount(bad)) << bad;
    EXPECT_FALSE(statements::favourites(bad, "229")) << bad;
    EXPECT_FALSE(statements::favourites("42", bad)) << bad;
  }
}

}  // namespace
}  // namespace velk
