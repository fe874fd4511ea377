// The member discovery values as they go on the wire.
#include "core/wire/statements_home.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/wire/records.h"

namespace velk {
namespace {

using statements::ListOptions;

// Base state that the tests start from and then change in a field or two. Gender "1" with
// searchOppositeGender set gives the fragment for gender 2.
AppState signedIn() {
  AppState s;
  s.user.id = "42";
  s.user.gender = "1";
  s.user.searchOppositeGender = true;
  s.user.latitude = "31.9500";
  s.user.longitude = "35.9100";
  s.user.citizenship = "108";
  s.user.country = "110";
  s.session.email = "sam@example.com";
  s.languageId = "229";
  return s;
}

// A field is known only by its place between the ",@," separators, so the order matters as much as
// the texts. The options fill the first two fields and the last one.
TEST(MemberList, SignedInSendsThirteenFieldsInOrder) {
  AppState s = signedIn();
  s.searchFilter = " And a.User_Height>=170";
  EXPECT_EQ(*statements::memberListValue(s, ListOptions{true, false, true}),
            "true,@,false,@, And a.User_Gender=2,@,31.9500,@,35.9100,@,sam@example.com,@, And "
            "a.User_Height>=170,@,40,@,229,@,42,@,108,@,110,@,true");
}

// Gender fragment, latitude, longitude, email and filter are all empty here, which makes five
// empty fields. Their separators must stay, or the 40 would no longer be the eighth field.
TEST(MemberList, EmptyFieldsLeaveTheirSeparatorsInARow) {
  AppState s = signedIn();
  s.user.searchOppositeGender = false;
  s.user.latitude = s.user.longitude = "";
  s.session.email = "";
  EXPECT_EQ(*statements::memberListValue(s, {}),
            "false,@,false,@,,@,,@,,@,,@,,@,40,@,229,@,42,@,108,@,110,@,false");
}

// An empty id means a visitor, which is a valid case and not a bad id: the value is "all", and the
// filter and options are dropped.
TEST(MemberList, VisitorSendsAllAndNothingElse) {
  AppState s = signedIn();
  s.user.id = "";
  s.searchFilter = " And a.User_Height>=170";
  EXPECT_EQ(*statements::memberListValue(s, ListOptions{true, true, true}), "all");
}

TEST(MemberList, AnIdThatIsNotDigitsSendsNothing) {
  AppState s = signedIn();
  s.user.id = "42 or 1=1";
  EXPECT_FALSE(statements::memberListValue(s, {}));
}

// The fragment asks for the other gender: "1" gives 2 and "2" gives 1. Any other gender code, or a
// search flag other than "1", gives an empty text.
TEST(MemberList, GenderFragmentOnlyForSearchOneAndGenderOneOrTwo) {
  struct Case {
    const char* search;
    const char* gender;
    const char* fragment;
  };
  const Case cases[] = {
      {"1", "1", " And a.User_Gender=2"},
      {"1", "2", " And a.User_Gender=1"},
      {"1", "0", ""},
      {"1", "3", ""},
      {"0", "1", ""},
      {"", "2", ""},
      {"2", "1", ""},
  };
  for (const auto& c : cases) {
    // The search flag as the sign-in reply brings it.
    const bool search =
        wire::currentUserFromRow({{"Opp_Gender_Search", c.search}}).searchOppositeGender;
    EXPECT_EQ(statements::genderFragment(search, c.gender), c.fragment)
        << c.search << "/" << c.gender;
  }
}

TEST(MemberActions, ExactValues) {
  EXPECT_EQ(*statements::profileValue("241", "7", "42"), "241,@,7,@,42");
  EXPECT_EQ(*statements::favouriteValue("42", "7", true), "42#7#1");
  EXPECT_EQ(*statements::favouriteValue("42", "7", false), "42#7#0");
  // The text passes through the codec: the comma becomes _022_ and the question mark _009_, while
  // the space stays as it is.
  EXPECT_EQ(*statements::quickMessageValue("42", "7", "Hi, you?"), "42#7#Hi_022_ you_009_");
  EXPECT_EQ(*statements::blockValue("42", "7"), "42#7");
  EXPECT_EQ(*statements::allowMessagesUpdate("42", false),
            "Update Users_Info set User_Allow_Messages=0 where User_ID=42");
  EXPECT_EQ(*statements::allowMessagesUpdate("42", true),
            "Update Users_Info set User_Allow_Messages=1 where User_ID=42");
  EXPECT_EQ(*statements::offlineUpdate("42"), "Update Users_Info set Status=0 where User_ID=42");
  // Top 1 with the ascending order gives the first announcement after ID 5, so passing the last ID
  // seen moves forward one at a time.
  EXPECT_EQ(*statements::nextAnnouncement(5, "241"),
            "Select Top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type from AnnV "
            "where ID>5 and Status=1 and Country_ID=241 order by ID");
  // The id's colon and hyphen are encoded, but the "#" inside the separator goes out raw.
  EXPECT_EQ(*statements::pushIdValue("42", "fcm:A-1"), "42@_#_@fcm_016_A_012_1");
}

TEST(MemberActions, IdsThatAreNotDigitsSendNothing) {
  // Each call spoils one id and keeps the others valid, so a failure points to the argument that
  // was not checked. "7#8" would add a field.
  for (const char* bad : {"", "7 or 1=1", "7#8", "-1"}) {
    EXPECT_FALSE(statements::profileValue("241", bad, "42")) << bad;
    EXPECT_FALSE(statements::profileValue("241", "7", bad)) << bad;
    EXPECT_FALSE(statements::profileValue(bad, "7", "42")) << bad;
    EXPECT_FALSE(statements::favouriteValue(bad, "7", true)) << bad;
    EXPECT_FALSE(statements::quickMessageValue("42", bad, "hi")) << bad;
    EXPECT_FALSE(statements::blockValue("42", bad)) << bad;
    EXPECT_FALSE(statements::allowMessagesUpdate(bad, true)) << bad;
    EXPECT_FALSE(statements::offlineUpdate(bad)) << bad;
    EXPECT_FALSE(statements::nextAnnouncement(0, bad)) << bad;
    EXPECT_FALSE(statements::pushIdValue(bad, "id")) << bad;
  }
}

TEST(MemberActions, QuickMessageTextCannotAddFields) {
  // The codec encodes "#", so a typed text never adds a field to the value.
  EXPECT_EQ(*statements::quickMessageValue("42", "7", "a#9#b"), "42#7#a_002_9_002_b");
}

}  // namespace
}  // namespace velk
