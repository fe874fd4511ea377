// The details screen's rows: the table, the values shown and what an edit box opens with.
#include "screens/profile/details_rows.h"

#include <gtest/gtest.h>

#include "core/wire/statements_profile.h"
#include "screens/profile/profile_text.h"

namespace velk {
namespace {

// Holds just the four phrases these tests expect to see: the text for a missing value and the
// three units. The ids go in as strings.
CaptionTable detailCaptions() {
  Json rows = Json::array();
  for (auto [phrase, text] : std::initializer_list<std::pair<int, const char*>>{
           {64, "Not given"}, {70, "years"}, {71, "cm"}, {72, "kg"}}) {
    rows.push_back(
        {{"Lua_ID", "17"}, {"Phrase_ID", std::to_string(phrase)}, {"Phrase_Content", text}});
  }
  CaptionTable table;
  EXPECT_TRUE(table.build(rows));
  return table;
}

// An unknown column is recorded as a failure, and the first row is returned so that the caller
// still has a valid reference.
const DetailRow& rowOf(const std::string& column) {
  for (const auto& r : detailRows()) {
    if (r.column == column) return r;
  }
  ADD_FAILURE() << column;
  return detailRows().front();
}

// Ties the row table to two other places: each column must be one the save statement accepts, and
// each reply key must be the column with "U_" in front.
TEST(DetailRows, FifteenColumnsEachSavable) {
  ASSERT_EQ(detailRows().size(), 15u);
  EXPECT_EQ(detailRows().front().column, std::string("User_Name"));
  EXPECT_EQ(detailRows().back().column, std::string("User_Food_Type"));
  for (const auto& r : detailRows()) {
    EXPECT_TRUE(statements::isFreeTextColumn(r.column)) << r.column;
    EXPECT_EQ(std::string(r.replyKey), std::string("U_") + r.column);
  }
  EXPECT_EQ(rowOf("User_Name").byteLimit, 100u);
  EXPECT_EQ(rowOf("User_Notes").byteLimit, 1000u);
  EXPECT_EQ(rowOf("User_Birth_Year").byteLimit, 4u);
  EXPECT_EQ(rowOf("User_Height").byteLimit, 3u);
  EXPECT_FALSE(rowOf("User_Weight").wrapped);
  EXPECT_TRUE(rowOf("User_Job").wrapped);
}

// Follows each value through both conversions, from the reply to the shown text and from that text
// to the edit box. A height of 170 shows as "170 cm" and opens as "170". A zero birth year counts
// as not given, whereas a zero height shows as "0 cm" but still opens an empty box.
TEST(DetailRows, ShownValuesAndTheBoxTheyOpen) {
  const CaptionTable captions = detailCaptions();
  const auto boxCaptions = detailBoxCaptions(captions);
  struct Case {
    const char* column;
    Json value;  // null: key missing
    const char* shown;
    const char* box;
  } cases[] = {
      {"User_Birth_Year", 0, "Not given", ""},
      {"User_Birth_Year", "", "Not given", ""},
      {"User_Birth_Year", nullptr, "Not given", ""},
      {"User_Birth_Year", 1990, "1990", "1990"},
      {"User_Height", 170, "170 cm", "170"},
      {"User_Height", "0", "0 cm", ""},
      {"User_Weight", "65", "65 kg", "65"},
      {"User_Notes", "a_010_b_025__026_c", "a'b\nc", "a'b\nc"},
      {"User_Name", "Sara", "Sara", "Sara"},
      {"User_Job", "0", "0", ""},
  };
  for (const auto& c : cases) {
    Json profile = Json::object();
    // A null case leaves the key out of the profile altogether instead of storing a null.
    if (!c.value.is_null()) profile[std::string("U_") + c.column] = c.value;
    const std::string shown = detailShownValue(rowOf(c.column), profile, captions);
    EXPECT_EQ(shown, c.shown) << c.column << " " << c.value;
    // The box text is made from what is shown, not from the reply value, so the captions are
    // needed to take the unit or the "Not given" text off again.
    EXPECT_EQ(editBoxText(shown, boxCaptions), c.box) << c.column << " " << c.value;
  }
}

TEST(DetailRows, FlagSymbolsAreLowerCased) {
  Json profile = {{"U_User_CountryV", "JO"},
                  {"U_User_CitizenshipV", "Sa"},
                  {"U_User_Other_Citizenships", "EG"}};
  const auto flags = nationalityFlags(profile);
  EXPECT_EQ(flags.country, "jo");
  EXPECT_EQ(flags.citizenship, "sa");
  EXPECT_EQ(flags.otherCitizenship, "eg");
  // A profile that is an array, not an object, must give empty symbols and not throw.
  EXPECT_EQ(nationalityFlags(Json::array()).country, "");
}

}  // namespace
}  // namespace velk
