// The member list model: decoding of a reply and the card rules for online mark, distance,
// age and the same-gender gate.
#include "screens/components/member_list.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(MemberList, DecodesNamesNotesAndFlagSymbolsAndKeepsReplyOrder) {
  Json rows = Json::parse(R"([
    {"User_ID": 7, "User_Name": "Sam_010_s_025__026_x", "User_Notes": "a_025__026_b",
     "User_CountryV": "GB", "User_CitizenshipV": "Jo", "Last_Login3": "1", "User_Distance": 1001},
    {"User_ID": "8", "User_Name": "B"}])");
  auto home = memberListFromRows(rows, NameDecoding::ReClean2);
  ASSERT_EQ(home.size(), 2u);
  EXPECT_EQ(home[0].User_ID, "7");
  EXPECT_EQ(home[0].User_Name, "Sam's x");
  EXPECT_EQ(home[0].User_Notes, "a\nb");
  EXPECT_EQ(home[0].User_CountryV, "gb");
  EXPECT_EQ(home[0].User_CitizenshipV, "jo");
  EXPECT_EQ(home[0].Last_Login3, 1);
  EXPECT_EQ(home[0].User_Distance, 1001);
  EXPECT_EQ(home[1].User_ID, "8");
  EXPECT_FALSE(home[1].Last_Login3);
  auto fav = memberListFromRows(rows, NameDecoding::ReClean);
  EXPECT_EQ(fav[0].User_Name, "Sam's\nx");
}

TEST(MemberList, RowsWithoutADecimalIdOrNotObjectsAreLeftOut) {
  Json rows = Json::parse(R"([1, "x", {"User_Name": "no id"}, {"User_ID": "../7"},
                              {"User_ID": "7 or 1=1"}, {"User_ID": 9}])");
  auto list = memberListFromRows(rows, NameDecoding::ReClean2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].User_ID, "9");
  EXPECT_TRUE(memberListFromRows(Json::parse("[]"), NameDecoding::ReClean2).empty());
}

TEST(MemberList, DistanceInKilometresRoundedUp) {
  struct Case {
    const char* distance;  // as the reply holds it; nullptr: missing
    bool signedIn;
    const char* shown;
  };
  const Case cases[] = {
      {"1", true, "1"},       {"1000", true, "1"},    {"1001", true, "2"},  {"0", true, "0"},
      {"25400", true, "26"},  {"", true, "???"},      {"far", true, "???"}, {nullptr, true, "???"},
      {"1001", false, "???"}, {"1e400", true, "???"},
  };
  for (const auto& c : cases) {
    Json row = {{"User_ID", "7"}};
    if (c.distance) row["User_Distance"] = c.distance;
    auto list = memberListFromRows(Json::array({row}), NameDecoding::ReClean2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(distanceText(list[0], c.signedIn), c.shown) << (c.distance ? c.distance : "missing");
  }
}

TEST(MemberList, OnlineMarkBelowTwoMinutes) {
  struct Case {
    Json value;
    bool online;
  };
  const Case cases[] = {{0, true},    {1, true},   {"1", true},     {2, false},
                        {"2", false}, {"", false}, {"soon", false}, {nullptr, false}};
  for (const auto& c : cases) {
    Json row = {{"User_ID", "7"}, {"Last_Login3", c.value}};
    auto list = memberListFromRows(Json::array({row}), NameDecoding::ReClean2);
    EXPECT_EQ(showsOnline(list[0]), c.online) << c.value.dump();
  }
}

TEST(MemberList, AgeIsTheDifferenceOfCalendarYears) {
  EXPECT_EQ(ageText("1990", 2026, "years", "no year"), "36 years");
  EXPECT_EQ(ageText("2026", 2026, "years", "no year"), "0 years");
  for (const char* none : {"0", "", "unknown", "0.0"}) {
    EXPECT_EQ(ageText(none, 2026, "years", "no year"), "no year") << none;
  }
}

TEST(MemberList, SameGenderGateComparesNumbers) {
  MemberListEntry e;
  e.User_Gender = "2";
  e.Opp_Gender_Allow = "0";
  EXPECT_TRUE(refusesViewer(e, "2"));
  EXPECT_TRUE(refusesViewer(e, "2.0"));
  EXPECT_FALSE(refusesViewer(e, "1"));
  e.Opp_Gender_Allow = "1";
  EXPECT_FALSE(refusesViewer(e, "2"));
  e.Opp_Gender_Allow = "";
  EXPECT_FALSE(refusesViewer(e, "2"));
}

}  // namespace
}  // namespace velk
