// The ViewedMember fill and the 56 rows of the profile page: which rows show, what they show,
// and the phrase numbers of each screen that shows a profile.
#include <gtest/gtest.h>

#include "screens/components/profile_rows.h"
#include "screens/components/viewed_member_fill.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Captions that read "screen/phrase" let a test see which number was looked up: "3/16" is phrase
// 16 of screen 3.
CaptionTable numberedCaptions() {
  CaptionTable table;
  EXPECT_TRUE(table.build(numberedCaptionRows({3, 9, 11}, 90)));
  return table;
}

// Returns the first row of a fixture. A fixture that fails to parse is reported by name, and the
// empty object returned then lets the test run on without dereferencing a missing row.
Json profileRow(const std::string& name) {
  auto rows = parseRows(screenFixture(name));
  EXPECT_TRUE(rows && firstRow(*rows)) << name;
  return rows && firstRow(*rows) ? *firstRow(*rows) : Json::object();
}

// The year is fixed at 2026 so ages do not change with the clock: a birth year of 1990 always
// gives 36.
const ProfileFill kHome{3, ProfilePhrases::homeAndFavourites(), 2026, true};
const ProfileFill kMessages{9, ProfilePhrases::messages(), 2026, false};

class Fill : public ::testing::Test {
 protected:
  CaptionTable captions = numberedCaptions();
  ViewedMember v;
};

// The received copies are taken in the middle of the fill, after the counts got their word and
// before anything else is converted. So a count reads "0 3/82" in both places, while height is
// "170 3/16" for display and "170" in the copy.
TEST_F(Fill, ConvertsForDisplayAndKeepsTheReceivedValuesInTheCopies) {
  fillViewedMember(v, profileRow("profile_full.txt"), captions, kHome);
  EXPECT_EQ(v.height, "170 3/16");
  EXPECT_EQ(v.received.height, "170");
  EXPECT_EQ(v.weight, "60 3/17");
  EXPECT_EQ(v.gender, "3/22");
  EXPECT_EQ(v.received.gender, "2");
  EXPECT_EQ(v.birthYear, "36 3/15");
  EXPECT_EQ(v.received.birthYear, "1990");
  EXPECT_EQ(v.reportedCount, "0 3/82");
  EXPECT_EQ(v.received.reportedCount, "0 3/82");  // the copies hold the counts with their word
  EXPECT_EQ(v.likedCount, "3 3/82");
  EXPECT_EQ(v.name, "Sam's");
  EXPECT_EQ(v.received.name, "Sam_010_s");
  EXPECT_EQ(v.notes, "line1\nline2");
  EXPECT_EQ(v.whichPets, "cats, dogs");
  EXPECT_EQ(v.clan, "Family: A");
  EXPECT_EQ(v.countryText, "jo");
  EXPECT_EQ(v.received.countryText, "JO");
  EXPECT_EQ(v.citizenshipText, "gb");
  EXPECT_EQ(v.likedByMe, "1");
  EXPECT_EQ(v.joinDate, "2025-03-01");
  EXPECT_EQ(v.vip, "1");
}

// The same row as above, with another caption screen and phrase set: the weight unit is phrase 18
// of screen 9 instead of 17 of screen 3. The row does hold a join date, but readJoinDate is false
// here, so it ends up empty.
TEST_F(Fill, MessagesScreenUsesItsOwnPhrasesAndSkipsTheJoinDate) {
  fillViewedMember(v, profileRow("profile_full.txt"), captions, kMessages);
  EXPECT_EQ(v.height, "170 9/17");
  EXPECT_EQ(v.weight, "60 9/18");
  EXPECT_EQ(v.gender, "9/20");
  EXPECT_EQ(v.birthYear, "36 9/22");
  EXPECT_EQ(v.viewedCount, "15 9/16");
  EXPECT_EQ(v.joinDate, "");
}

TEST_F(Fill, GendersAndBirthYears) {
  struct Case {
    Json gender;
    const char* shown;
  };
  // Codes 1 to 3 become captions whether sent as number or text; other codes, such as 0 and 7,
  // stay as received.
  for (const Case& c :
       {Case{1, "3/21"}, Case{"2", "3/22"}, Case{3, "3/23"}, Case{0, "0"}, Case{"7", "7"}}) {
    fillViewedMember(v, {{"U_User_Gender", c.gender}}, captions, kHome);
    EXPECT_EQ(v.gender, c.shown) << c.gender.dump();
  }
  // In the home set phrase 23 serves both for gender 3 and for a missing birth year, so "3/23" is
  // expected here too.
  for (const Json& none : {Json(0), Json(""), Json(nullptr)}) {
    fillViewedMember(v, {{"U_User_Birth_Year", none}}, captions, kHome);
    EXPECT_EQ(v.birthYear, "3/23") << none.dump();
  }
  fillViewedMember(v, Json::object(), captions, kHome);
  EXPECT_EQ(v.birthYear, "3/23");
}

// The same target is filled three times, as happens when one member is viewed after another.
// Values the new row lacks must not survive from the former member.
TEST_F(Fill, EachFillStartsFromNothing) {
  fillViewedMember(v, profileRow("profile_full.txt"), captions, kHome);
  fillViewedMember(v, {{"U_User_Name", "Other"}}, captions, kHome);
  EXPECT_EQ(v.name, "Other");
  EXPECT_EQ(v.received.job, "");
  EXPECT_EQ(v.likedByMe, "");
  // A row that is not an object ends the fill before any unit is added, so the height is truly
  // empty and not a lone unit.
  fillViewedMember(v, Json("not an object"), captions, kHome);
  EXPECT_EQ(v.name, "");
  EXPECT_EQ(v.height, "");
}

// Collects the row numbers, which start at 1, and not the table indices.
std::vector<int> shownRows(const ViewedMember& v) {
  std::vector<int> out;
  for (const auto& row : profileRows()) {
    if (profileRowShown(row, v)) out.push_back(row.number);
  }
  return out;
}

// A height of 0 stays hidden although its display text is "0 3/16", since the copy still holds the
// bare "0". The counts have their word in the copy as well, "0 3/82", and their rows show even at
// zero. Gender shows although the row did not send it.
TEST_F(Fill, ANameOnlyMemberShowsNameGenderAndTheFourCounts) {
  fillViewedMember(v,
                   {{"U_User_Name", "Sam"},
                    {"U_User_Height", 0},
                    {"U_User_Birth_Year", 0},
                    {"U_User_Music", 0},
                    {"U_User_Religion", "0"},
                    {"U_User_Reported", 0},
                    {"U_User_Blocked", 0},
                    {"U_User_Viewed", 0},
                    {"U_User_Liked", 0}},
                   captions, kHome);
  EXPECT_EQ(shownRows(v), (std::vector<int>{1, 4, 53, 54, 55, 56}));
}

TEST_F(Fill, RowsOfTheFullProfile) {
  // 42 of the 56 rows remain; the 14 numbers missing from the list, such as 6, 9 and 12, are the
  // hidden ones.
  fillViewedMember(v, profileRow("profile_full.txt"), captions, kHome);
  // Hidden: zeros and empties (hair colour 0, movies, polygamy, misyar, own business, house,
  // have kids, video games, wants hijab, hairy, lower/upper body, news, mathhab, tattoo).
  EXPECT_EQ(shownRows(v),
            (std::vector<int>{1,  2,  3,  4,  5,  7,  8,  10, 11, 13, 14, 15, 16, 17,
                              18, 19, 23, 26, 27, 28, 29, 30, 31, 32, 33, 35, 38, 39,
                              40, 41, 43, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55, 56}));
}

// The number of a row must equal its index plus one, because rows are also fetched by index, as in
// the next test.
TEST(ProfileRows, TableHasFiftySixRowsInOrder) {
  auto rows = profileRows();
  ASSERT_EQ(rows.size(), 56u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].number, static_cast<int>(i + 1));
  // Row 4, the gender, has no copy to be checked against.
  EXPECT_EQ(rows[3].copy, nullptr);
  // Some rows show one field but keep another as their copy: here the text is shown and the code
  // beside it is the copy.
  EXPECT_EQ(rows[4].shown, &ViewedMember::maritalStatusText);
  EXPECT_EQ(rows[4].copy, &ViewedMember::maritalStatus);
  EXPECT_EQ(rows[50].shown, &ViewedMember::favouriteColourText);
  EXPECT_EQ(rows[50].copy, &ViewedMember::favouriteColour);
}

TEST(ProfileRows, ValuesImagesAndHiddenSymbols) {
  ViewedMember v;
  auto row = [](int n) { return profileRows()[n - 1]; };
  v.car = "1";
  v.house = "0";
  v.music = "2";
  EXPECT_EQ(profileRowValue(row(11), v, "yes", "no"), "yes");
  EXPECT_EQ(profileRowValue(row(12), v, "yes", "no"), "no");
  EXPECT_EQ(profileRowValue(row(41), v, "yes", "no"), "2");
  // The symbols "jj" and "uu" give an empty value text, yet row 30 still shows and has its flag
  // image.
  v.countryText = "jj";
  v.received.country = "110";
  v.otherCitizenship = "uu";
  EXPECT_TRUE(profileRowShown(row(30), v));
  EXPECT_EQ(profileRowValue(row(30), v, "yes", "no"), "");
  EXPECT_EQ(profileRowImage(row(30), v), "images/flagss/jj.png");
  EXPECT_EQ(profileRowValue(row(32), v, "yes", "no"), "");
  // An upper-case symbol still has to find the lower-case image file.
  v.citizenshipText = "GB";
  EXPECT_EQ(profileRowImage(row(31), v), "images/flagss/gb.png");
  // The gender image is chosen by the received code, since after a fill the display field holds a
  // caption instead of "2".
  v.received.gender = "2";
  EXPECT_EQ(profileRowImage(row(4), v), "images/home/g2.png");
  EXPECT_EQ(profileRowImage(row(55), v), "images/home/icons/55.png");
  EXPECT_EQ(profileRowImage(row(16), v), "");
}

TEST(ProfileRows, FavouriteColourCodes) {
  EXPECT_EQ(favouriteColour("1"), colors::black);
  EXPECT_EQ(favouriteColour("3"), Color::rgb255(255, 0, 0));
  EXPECT_EQ(favouriteColour("4"), Color::rgb255(236, 127, 15));
  EXPECT_EQ(favouriteColour("5"), Color::rgb255(255, 255, 0));
  EXPECT_EQ(favouriteColour("6"), Color::rgb255(0, 255, 0));
  EXPECT_EQ(favouriteColour("7"), Color::rgb255(0, 0, 255));
  EXPECT_EQ(favouriteColour("8"), Color::rgb255(255, 174, 201));
  EXPECT_EQ(favouriteColour("9"), Color::rgb255(163, 73, 164));
  // Code 2 has no colour although its neighbours 1 and 3 do. Fractions, words and numbers far
  // beyond an int must also give an empty result instead of being rounded to a valid code.
  for (const char* theme : {"2", "0", "10", "", "red", "4.5", "1e300"}) {
    EXPECT_FALSE(favouriteColour(theme)) << theme;
  }
}

}  // namespace
}  // namespace velk
