// The member list model: decoding of a reply and the card rules for online mark, distance,
// age and the same-gender gate.
#include "screens/components/member_list.h"

#include "core/wire/member_list_rows.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// The two decodings are run over the same rows because they treat a line break in a name
// differently. In "Sam_010_s_025__026_x" the _010_ becomes an apostrophe in both, while _025__026_
// becomes a space with ReClean2 and a newline with ReClean. Notes keep the newline even with
// ReClean2.
TEST(MemberList, DecodesNamesNotesAndFlagSymbolsAndKeepsReplyOrder) {
  Json rows = Json::parse(R"([
    {"User_ID": 7, "User_Name": "Sam_010_s_025__026_x", "User_Notes": "a_025__026_b",
     "User_CountryV": "GB", "User_CitizenshipV": "Jo", "Last_Login3": "1", "User_Distance": 1001},
    {"User_ID": "8", "User_Name": "B"}])");
  auto home = wire::memberListFromRows(rows, wire::NameDecoding::ReClean2);
  ASSERT_EQ(home.size(), 2u);
  // The id arrives as a number in the first row and as a string in the second, and both end up as
  // text.
  EXPECT_EQ(home[0].id, "7");
  EXPECT_EQ(home[0].name, "Sam's x");
  EXPECT_EQ(home[0].notes, "a\nb");
  EXPECT_EQ(home[0].countryFlag, "gb");
  EXPECT_EQ(home[0].citizenshipFlag, "jo");
  EXPECT_EQ(home[0].minutesSinceLogin, 1);
  EXPECT_EQ(home[0].distanceMetres, 1001);
  EXPECT_EQ(home[1].id, "8");
  // A missing login value has to stay empty: read as 0 minutes it would count as online.
  EXPECT_FALSE(home[1].minutesSinceLogin);
  auto fav = wire::memberListFromRows(rows, wire::NameDecoding::ReClean);
  EXPECT_EQ(fav[0].name, "Sam's\nx");
}

// An id must be decimal as a whole, so "../7" and "7 or 1=1" are dropped although they contain a
// digit. A bad row is skipped without losing the good ones after it.
TEST(MemberList, RowsWithoutADecimalIdOrNotObjectsAreLeftOut) {
  Json rows = Json::parse(R"([1, "x", {"User_Name": "no id"}, {"User_ID": "../7"},
                              {"User_ID": "7 or 1=1"}, {"User_ID": 9}])");
  auto list = wire::memberListFromRows(rows, wire::NameDecoding::ReClean2);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "9");
  EXPECT_TRUE(wire::memberListFromRows(Json::parse("[]"), wire::NameDecoding::ReClean2).empty());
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
    // The key is left out for nullptr, so that case tests a missing field and not a null one.
    if (c.distance) row["User_Distance"] = c.distance;
    auto list = wire::memberListFromRows(Json::array({row}), wire::NameDecoding::ReClean2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(distanceText(list[0], c.signedIn), c.shown) << (c.distance ? c.distance : "missing");
  }
}

TEST(MemberList, OnlineMarkBelowTwoMinutes) {
  struct Case {
    Json value;
    bool online;
  };
  // The value counts minutes, so 0 and 1 are online and 2 is the first that is not. Unreadable
  // values must not fall back to 0, which would mark the member online.
  const Case cases[] = {{0, true},    {1, true},   {"1", true},     {2, false},
                        {"2", false}, {"", false}, {"soon", false}, {nullptr, false}};
  for (const auto& c : cases) {
    Json row = {{"User_ID", "7"}, {"Last_Login3", c.value}};
    auto list = wire::memberListFromRows(Json::array({row}), wire::NameDecoding::ReClean2);
    EXPECT_EQ(showsOnline(list[0]), c.online) << c.value.dump();
  }
}

// Only the years are subtracted, 2026 - 1990 = 36, with no regard to the month. "0.0" counts as no
// year just like "0".
TEST(MemberList, AgeIsTheDifferenceOfCalendarYears) {
  EXPECT_EQ(ageText("1990", 2026, "years", "no year"), "36 years");
  EXPECT_EQ(ageText("2026", 2026, "years", "no year"), "0 years");
  for (const char* none : {"0", "", "unknown", "0.0"}) {
    EXPECT_EQ(ageText(none, 2026, "years", "no year"), "no year") << none;
  }
}

TEST(MemberList, SameGenderGateComparesNumbers) {
  auto entry = [](Json gender, Json allow) {
    Json row = {{"User_ID", "7"}, {"User_Gender", gender}};
    // A null allow value leaves the key out of the row, which must not refuse anyone.
    if (!allow.is_null()) row["Opp_Gender_Allow"] = allow;
    return wire::memberListFromRows(Json::array({row}), wire::NameDecoding::ReClean2).at(0);
  };
  // Refusal needs both an equal gender and an allow value of 0. The next case shows that 2 and
  // "2.0" are equal, as numbers are compared and not texts.
  EXPECT_TRUE(refusesViewer(entry("2", 0), wire::genderOfCode("2")));
  EXPECT_TRUE(refusesViewer(entry(2, "0"), wire::genderOfCode("2.0")));
  EXPECT_FALSE(refusesViewer(entry("2", 0), wire::genderOfCode("1")));
  EXPECT_FALSE(refusesViewer(entry("2", 1), wire::genderOfCode("2")));
  EXPECT_FALSE(refusesViewer(entry("2", ""), wire::genderOfCode("2")));
  EXPECT_FALSE(refusesViewer(entry("2", nullptr), wire::genderOfCode("2")));
  // Two unknown genders do not count as the same gender, even with allow at 0.
  EXPECT_FALSE(refusesViewer(entry("", 0), wire::genderOfCode("")));
}

}  // namespace
}  // namespace velk
