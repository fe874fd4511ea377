// The profile, preferences and nationality statements as they go on the wire.
#include "core/wire/statements_profile.h"

#include <gtest/gtest.h>

#include <limits>

namespace velk::statements {
namespace {

// The password column is always part of the statement, so an empty argument writes an empty
// password. In the phone the hyphen becomes _012_, while the "@" and the dot of the email stay as
// they are.
TEST(ProfileStatements, HubSaveSetsFourColumnsInOrderWithTheEmptyPassword) {
  EXPECT_EQ(*profileSave("42", "", "Sara", "0791-22", "s@x.com"),
            "Update Users_Info set User_Pwd='', User_Name='Sara', User_Phone='0791_012_22', "
            "User_Email='s@x.com' where User_ID=42");
}

// Here quotes are encoded, not doubled: the quote becomes _010_, the comma _022_ and each hyphen
// _012_. Spaces and "=" pass unchanged, which does no harm inside the literal.
TEST(ProfileStatements, MemberTextsAreEncodedSoTheyCannotLeaveTheirLiteral) {
  EXPECT_EQ(*profileSave("1", "", "x', User_VIP=1 --", "", ""),
            "Update Users_Info set User_Pwd='', User_Name='x_010__022_ User_VIP=1 _012__012_', "
            "User_Phone='', User_Email='' where User_ID=1");
  EXPECT_EQ(*freeTextSave("1", "User_Notes", "a'b"),
            "Update Users_Info set User_Notes='a_010_b' where User_ID=1");
}

// Values are rounded, not cut: -35.91056 becomes -35.9106.
TEST(ProfileStatements, PositionHasFourDecimals) {
  EXPECT_EQ(*positionSave("5", 31.95391, -35.91056),
            "Update Users_Info set User_GPS='31.9539', User_GPS2='-35.9106' where User_ID=5");
  EXPECT_EQ(coordinateText(0), "0.0000");
  // This rounds to zero, and the text must not keep the minus sign as "-0.0000". A value that is
  // not a number gives the same zero text.
  EXPECT_EQ(coordinateText(-0.00001), "0.0000");
  EXPECT_EQ(coordinateText(std::numeric_limits<double>::quiet_NaN()), "0.0000");
  EXPECT_EQ(coordinateText(180), "180.0000");
}

// The column name goes into the statement bare, where neither quoting nor encoding can help, so it
// has to match a fixed list.
TEST(ProfileStatements, FreeTextOnlyForTheFifteenColumns) {
  for (const char* column :
       {"User_Name", "User_Notes", "User_Birth_Year", "User_Job", "User_Height", "User_Weight",
        "User_Lower_Upper_Body", "User_Diseases", "User_Hamooleh", "User_Mathhab", "User_Clothing",
        "User_Which_Pets", "User_Sports", "User_Video_Games", "User_Food_Type"}) {
    EXPECT_TRUE(freeTextSave("3", column, "x")) << column;
  }
  // The match is on the whole name and on its case: a listed name followed by more text is
  // refused, and so is "user_name".
  for (const char* column : {"User_VIP", "Is_Blocked", "User_Name=1,User_VIP", "", "user_name"}) {
    EXPECT_FALSE(freeTextSave("3", column, "x")) << column;
  }
}

// Picks keep their given order and are joined by a bare comma. Their values go in without quotes,
// so they must be digits.
TEST(ProfileStatements, ChoicesJoinPendingPicksWithoutSpaces) {
  EXPECT_EQ(*choicesSave("Users_Info", "9", {{"User_Gender", "1"}, {"User_Income", "3"}}),
            "Update Users_Info set User_Gender=1,User_Income=3 where User_ID=9");
  EXPECT_EQ(*choicesSave("Users_Info2", "9", {{"User_Height1", "160"}}),
            "Update Users_Info2 set User_Height1=160 where User_ID=9");
  // No picks would leave "set" with nothing after it, so there is no statement at all. One bad
  // value or column name also refuses the whole save.
  EXPECT_FALSE(choicesSave("Users_Info", "9", {}));
  EXPECT_FALSE(choicesSave("Users_Info", "9", {{"User_Height1", "16 0"}}));
  EXPECT_FALSE(choicesSave("Users_Info", "9", {{"User_Height1", ""}}));
  EXPECT_FALSE(choicesSave("Users_Info", "9", {{"User_VIP=1,User_Height1", "1"}}));
}

// The comparison covers names and order, so a column added, moved or respelled in the select has
// to be changed here too.
TEST(ProfileStatements, PreferencesSelectNamesTheTwentyFiveColumns) {
  EXPECT_EQ(*preferencesSelect("7"),
            "Select Top 1 User_Gender, User_Marital_Status, User_Have_Kids, User_Want_Kids, "
            "User_Income, User_Own_Business, User_Car, User_House, User_Education, "
            "User_Smoking, User_Religion, User_Hijab, User_Belly, User_Tattoo, "
            "User_Skin_Color, User_Other_Nat_Accepted, User_Polygammy_Accepted, "
            "User_Misyar_Accepted, User_Mota7arrer, User_Tidy, User_Like_Pets, User_Height1, "
            "User_Height2, User_Weight1, User_Weight2 from Users_Info2 where User_ID=7");
}

// The selector "1", "2" or "3" picks the column to write; anything else gives no statement. The
// list stops below Country_ID 241.
TEST(ProfileStatements, NationalityByItsSelector) {
  EXPECT_EQ(nationalityList(),
            "Select Country_ID, Country_NameE, Country_Symbol from Countries where "
            "Country_ID<241 order by Order_By, Country_NameE");
  EXPECT_EQ(*nationalitySave("1", "4", "12"),
            "Update Users_Info set User_Country=12 where User_ID=4");
  EXPECT_EQ(*nationalitySave("2", "4", "12"),
            "Update Users_Info set User_Citizenship=12 where User_ID=4");
  EXPECT_EQ(*nationalitySave("3", "4", "12"),
            "Update Users_Info set User_Other_Citizenships=12 where User_ID=4");
  EXPECT_FALSE(nationalitySave("", "4", "12"));
  EXPECT_FALSE(nationalitySave("4", "4", "12"));
  EXPECT_FALSE(nationalitySave("1", "4", "12 or 1=1"));
}

TEST(ProfileStatements, NonDigitIdsGiveNothing) {
  for (const char* bad : {"", "1 or 1=1", "x"}) {
    EXPECT_FALSE(profileSave(bad, "", "", "", "")) << bad;
    EXPECT_FALSE(positionSave(bad, 1, 1)) << bad;
    EXPECT_FALSE(freeTextSave(bad, "User_Name", "")) << bad;
    EXPECT_FALSE(choicesSave("Users_Info", bad, {{"User_Car", "1"}})) << bad;
    EXPECT_FALSE(preferencesSelect(bad)) << bad;
    EXPECT_FALSE(ownProfileValue("229", bad)) << bad;
    EXPECT_FALSE(ownProfileValue(bad, "1")) << bad;
  }
  // The first argument leads the value and the member's id follows; both must be digits, as the
  // loop above checks.
  EXPECT_EQ(*ownProfileValue("241", "15"), "241,@,15");
}

}  // namespace
}  // namespace velk::statements
