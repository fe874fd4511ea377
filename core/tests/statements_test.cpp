// The statements as they go on the wire, and the safe forms of ids and literals.
#include "core/wire/statements.h"

#include <gtest/gtest.h>

#include "core/wire/sql.h"

namespace velk {
namespace {

// An id goes into a statement without quotes, so the test is strict: no sign, space or point, at
// least one digit, and only the characters 0 to 9. The last bad value holds bytes outside ASCII.
TEST(Sql, IdsAreRunsOfDecimalDigitsOnly) {
  for (const char* good : {"0", "7", "123456"}) EXPECT_TRUE(isDecimalId(good)) << good;
  for (const char* bad : {"", " 1", "1 ", "-1", "1.5", "1 or 1=1", "12;drop", "\xD9\xA1"}) {
    EXPECT_FALSE(isDecimalId(bad)) << bad;
  }
}

// The result includes its own outer quotes, so callers add none, and an empty text still gives a
// valid literal.
TEST(Sql, LiteralsDoubleTheirQuotes) {
  EXPECT_EQ(sqlLiteral("abc"), "'abc'");
  EXPECT_EQ(sqlLiteral(""), "''");
  EXPECT_EQ(sqlLiteral("a'b"), "'a''b'");
  EXPECT_EQ(sqlLiteral("' or '1'='1"), "''' or ''1''=''1'");
}

TEST(Statements, ExactTexts) {
  EXPECT_EQ(*statements::unreadCount("42"),
            "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=42");
  EXPECT_EQ(statements::globalSettings(),
            "Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour, "
            "Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, Apple_V, "
            "admin_Google_ID, Is_System_Active, Admin_Message, user_Count from Global_Variables");
  EXPECT_EQ(*statements::captions("229"),
            "Select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID=229 order by "
            "Lua_ID, Phrase_ID");
  EXPECT_EQ(statements::languages(),
            "Select Country_ID, Country_NameA, Country_NameE, Country_Symbol, RightToLeft from "
            "Countries where ShowMe=1 order by Order_By");
  // The id goes in bare and must be digits, while the device id may be any text and so goes in as
  // a literal. A match on either one is enough.
  EXPECT_EQ(*statements::blockedCheck("42", "dev-1"),
            "Select Top 1 Is_Blocked from Users_Info where User_ID=42 or Phone_UDID='dev-1'");
  EXPECT_EQ(*statements::reactivateAccount("42"),
            "Update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=42");
  EXPECT_EQ(statements::loginValue("dev", "Pixel 7", "android", "2"),
            "dev@_#_@Pixel 7@_#_@android@_#_@2");
}

// All four quotes of the device id are doubled, so the "or" in it is compared as text and adds no
// condition.
TEST(Statements, DeviceIdWithQuoteStaysALiteral) {
  EXPECT_EQ(*statements::blockedCheck("1", "x' or '1'='1"),
            "Select Top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='x'' or "
            "''1''=''1'");
}

// globalSettings, languages and loginValue are not tried here: they take no id that is checked and
// return a plain text.
TEST(Statements, NonDigitIdsGiveNoStatement) {
  for (const char* bad : {"", "1 or 1=1", "abc", "12 "}) {
    EXPECT_FALSE(statements::unreadCount(bad)) << bad;
    EXPECT_FALSE(statements::captions(bad)) << bad;
    EXPECT_FALSE(statements::blockedCheck(bad, "dev")) << bad;
    EXPECT_FALSE(statements::reactivateAccount(bad)) << bad;
  }
}

}  // namespace
}  // namespace velk
