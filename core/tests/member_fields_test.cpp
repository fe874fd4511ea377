// The member field tables against the names the service and the screens spell out: the
// expected names are written here by hand, so a slip in a table cannot hide behind itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/members.h"

namespace velk {
namespace {

// Compares the tables from currentUserFields() and viewedMemberFields() with two hand-written
// lists, then checks where their pointers to members lead. Entries are matched by position, so a
// list must keep the order of its table, and a new field needs a row at the same place in both.
// The first two tests cover the texts, the decoding flag and the start values. The third writes
// through the pointers and reads back, because equal texts say nothing about which member an entry
// reaches.
struct ExpectedUserField {
  // The field's own name, which may differ from the key it is filled from. It also labels the
  // failures of its row.
  const char* name;
  // The key of the sign-in row that fills this field. It cannot be derived from the name by a
  // rule: C_User_GPS1 is read from "C_User_GPS", C_Enable_Not from "Enable_Not", yet C_DeleteCache
  // keeps its prefix in the reply.
  const char* replyKey;
  // True for fields whose text arrives with codec codes that are turned back into characters on
  // filling. A marked field such as C_User_Name turns "Sam_010_s" into "Sam's", while the unmarked
  // C_User_Phone keeps "00_012_1" as it came.
  bool decoded;
  // What a newly built CurrentUser holds, which is "1" for C_User_Gender and empty for the others.
  // It is not a fallback for a reply without the key: filling from such a row leaves the field
  // empty, C_User_Gender included.
  const char* startValue;
};

// Field, sign-in reply key, held in codec form, start value.
const std::vector<ExpectedUserField> kCurrentUser = {
    {"C_User_ID", "C_User_ID", false, ""},
    {"C_User_Phone", "C_User_Phone", false, ""},
    {"C_User_Name", "C_User_Name", true, ""},
    {"C_User_Notes", "C_User_Notes", true, ""},
    {"C_User_GPS1", "C_User_GPS", false, ""},
    {"C_User_GPS2", "C_User_GPS2", false, ""},
    {"C_User_Gender", "C_User_Gender", false, "1"},
    {"C_User_Religion", "C_User_Religion", false, ""},
    {"C_User_Birth_Year", "C_User_Birth_Year", false, ""},
    {"C_User_Height", "C_User_Height", false, ""},
    {"C_User_Weight", "C_User_Weight", false, ""},
    {"C_User_Body_Type", "C_User_Body_Type", false, ""},
    {"C_User_Hair_Color", "C_User_Hair_Color", false, ""},
    {"C_User_Hair_Length", "C_User_Hair_Length", false, ""},
    {"C_User_Skin_Color", "C_User_Skin_Color", false, ""},
    {"C_User_Eye_Color", "C_User_Eye_Color", false, ""},
    {"C_User_Music", "C_User_Music", false, ""},
    {"C_User_Movies", "C_User_Movies", false, ""},
    {"C_User_Books", "C_User_Books", false, ""},
    {"C_User_Income", "C_User_Income", false, ""},
    {"C_User_Marital_Status", "C_User_Marital_Status", false, ""},
    {"C_User_Smoking", "C_User_Smoking", false, ""},
    {"C_User_Education", "C_User_Education", false, ""},
    {"C_User_Other_Nat_Accepted", "C_User_Other_Nat_Accepted", false, ""},
    {"C_User_Polygammy_Accepted", "C_User_Polygammy_Accepted", false, ""},
    {"C_User_Misyar_Accepted", "C_User_Misyar_Accepted", false, ""},
    {"C_User_Allow_Messages", "C_User_Allow_Messages", false, ""},
    {"C_User_Like_Pets", "C_User_Like_Pets", false, ""},
    {"C_User_Which_Pets", "C_User_Which_Pets", false, ""},
    {"C_User_Country", "C_User_Country", false, ""},
    {"C_User_Citizenship", "C_User_Citizenship", false, ""},
    {"C_User_Other_Citizenships", "C_User_Other_Citizenships", false, ""},
    {"C_User_Fav_Color", "C_User_Fav_Color", false, ""},
    {"C_User_Own_Business", "C_User_Own_Business", false, ""},
    {"C_User_Job", "C_User_Job", false, ""},
    {"C_User_Car", "C_User_Car", false, ""},
    {"C_User_House", "C_User_House", false, ""},
    {"C_User_Have_Kids", "C_User_Have_Kids", false, ""},
    {"C_User_Want_Kids", "C_User_Want_Kids", false, ""},
    {"C_User_Food_Type", "C_User_Food_Type", false, ""},
    {"C_User_Walking", "C_User_Walking", false, ""},
    {"C_User_Sports", "C_User_Sports", true, ""},
    {"C_User_Video_Games", "C_User_Video_Games", true, ""},
    {"C_User_Hijab", "C_User_Hijab", false, ""},
    {"C_User_Wants_Hijab", "C_User_Wants_Hijab", false, ""},
    {"C_User_Hairy", "C_User_Hairy", false, ""},
    {"C_User_Lower_Upper_Body", "C_User_Lower_Upper_Body", true, ""},
    {"C_User_Belly", "C_User_Belly", false, ""},
    {"C_User_Travel", "C_User_Travel", false, ""},
    {"C_User_Tidy", "C_User_Tidy", false, ""},
    {"C_User_Mota7arrer", "C_User_Mota7arrer", false, ""},
    {"C_User_News", "C_User_News", false, ""},
    {"C_User_Diseases", "C_User_Diseases", true, ""},
    {"C_User_Clothing", "C_User_Clothing", true, ""},
    {"C_User_Reported", "C_User_Reported", false, ""},
    {"C_User_Blocked", "C_User_Blocked", false, ""},
    {"C_User_Hamooleh", "C_User_Hamooleh", true, ""},
    {"C_User_Mathhab", "C_User_Mathhab", true, ""},
    {"C_User_Tattoo", "C_User_Tattoo", false, ""},
    {"C_User_Viewed", "C_User_Viewed", false, ""},
    {"C_User_Liked", "C_User_Liked", false, ""},
    {"C_User_VIP", "C_User_VIP", false, ""},
    {"C_Opp_Gender_Search", "Opp_Gender_Search", false, ""},
    {"C_Opp_Gender_Allow", "Opp_Gender_Allow", false, ""},
    {"C_Enable_Not", "Enable_Not", false, ""},
    {"C_Not_Lang", "Not_Lang", false, ""},
    {"C_Account_Deleted", "Account_Deleted", false, ""},
    {"C_Same_Country_Only", "Same_Country_Only", false, ""},
    {"C_Same_Nat_Only", "Same_Nat_Only", false, ""},
    {"C_DeleteCache", "C_DeleteCache", false, ""},
};

// One row per viewed-member field, with three spellings that are easy to confuse. The name is
// usually the reply key plus "s", even where the key already ends in one: "U_User_Notes" gives
// "U_User_Notess" and then "U_User_NotessT". The doubled letters are therefore the expected
// spelling and must not be tidied up. U_Join_Date breaks the pattern, its name and key being the
// same.
struct ExpectedViewedField {
  // Must match the table's text letter for letter, including endings such as "Businesss" and
  // "Statuss".
  const char* name;
  // The spelling the service uses, so it changes only together with the service. A "V" ending
  // marks a separate key beside the plain one: "U_User_Religion" and "U_User_ReligionV" fill two
  // different fields.
  const char* replyKey;
  // The field's name plus "T", also for U_Join_Date, which gives "U_Join_DateT". It names a second
  // member of the same record, reached through the entry's own copy pointer.
  const char* copyName;
};

// Field, profile reply key, visibility copy.
const std::vector<ExpectedViewedField> kViewedMember = {
    {"U_User_Names", "U_User_Name", "U_User_NamesT"},
    {"U_User_Notess", "U_User_Notes", "U_User_NotessT"},
    {"U_User_Genders", "U_User_Gender", "U_User_GendersT"},
    {"U_User_Birth_Years", "U_User_Birth_Year", "U_User_Birth_YearsT"},
    {"U_User_Heights", "U_User_Height", "U_User_HeightsT"},
    {"U_User_Weights", "U_User_Weight", "U_User_WeightsT"},
    {"U_Join_Date", "U_Join_Date", "U_Join_DateT"},
    {"U_User_Religions", "U_User_Religion", "U_User_ReligionsT"},
    {"U_User_ReligionVs", "U_User_ReligionV", "U_User_ReligionVsT"},
    {"U_User_Body_Types", "U_User_Body_Type", "U_User_Body_TypesT"},
    {"U_User_Body_TypeVs", "U_User_Body_TypeV", "U_User_Body_TypeVsT"},
    {"U_User_Hair_Colors", "U_User_Hair_Color", "U_User_Hair_ColorsT"},
    {"U_User_Hair_ColorVs", "U_User_Hair_ColorV", "U_User_Hair_ColorVsT"},
    {"U_User_Hair_Lengths", "U_User_Hair_Length", "U_User_Hair_LengthsT"},
    {"U_User_Hair_LengthVs", "U_User_Hair_LengthV", "U_User_Hair_LengthVsT"},
    {"U_User_Skin_Colors", "U_User_Skin_Color", "U_User_Skin_ColorsT"},
    {"U_User_Skin_ColorVs", "U_User_Skin_ColorV", "U_User_Skin_ColorVsT"},
    {"U_User_Eye_Colors", "U_User_Eye_Color", "U_User_Eye_ColorsT"},
    {"U_User_Eye_ColorVs", "U_User_Eye_ColorV", "U_User_Eye_ColorVsT"},
    {"U_User_Incomes", "U_User_Income", "U_User_IncomesT"},
    {"U_User_IncomeVs", "U_User_IncomeV", "U_User_IncomeVsT"},
    {"U_User_Marital_Statuss", "U_User_Marital_Status", "U_User_Marital_StatussT"},
    {"U_User_Marital_StatusVs", "U_User_Marital_StatusV", "U_User_Marital_StatusVsT"},
    {"U_User_Smokings", "U_User_Smoking", "U_User_SmokingsT"},
    {"U_User_SmokingVs", "U_User_SmokingV", "U_User_SmokingVsT"},
    {"U_User_Educations", "U_User_Education", "U_User_EducationsT"},
    {"U_User_EducationVs", "U_User_EducationV", "U_User_EducationVsT"},
    {"U_User_Countrys", "U_User_Country", "U_User_CountrysT"},
    {"U_User_CountryVs", "U_User_CountryV", "U_User_CountryVsT"},
    {"U_User_Citizenships", "U_User_Citizenship", "U_User_CitizenshipsT"},
    {"U_User_CitizenshipVs", "U_User_CitizenshipV", "U_User_CitizenshipVsT"},
    {"U_User_Fav_Colors", "U_User_Fav_Color", "U_User_Fav_ColorsT"},
    {"U_User_Fav_ColorVs", "U_User_Fav_ColorV", "U_User_Fav_ColorVsT"},
    {"U_User_Hijabs", "U_User_Hijab", "U_User_HijabsT"},
    {"U_User_HijabVs", "U_User_HijabV", "U_User_HijabVsT"},
    {"U_User_Bellys", "U_User_Belly", "U_User_BellysT"},
    {"U_User_BellyVs", "U_User_BellyV", "U_User_BellyVsT"},
    {"U_User_Tidys", "U_User_Tidy", "U_User_TidysT"},
    {"U_User_TidyVs", "U_User_TidyV", "U_User_TidyVsT"},
    {"U_User_Mota7arrers", "U_User_Mota7arrer", "U_User_Mota7arrersT"},
    {"U_User_Mota7arrerVs", "U_User_Mota7arrerV", "U_User_Mota7arrerVsT"},
    {"U_User_Musics", "U_User_Music", "U_User_MusicsT"},
    {"U_User_Moviess", "U_User_Movies", "U_User_MoviessT"},
    {"U_User_Bookss", "U_User_Books", "U_User_BookssT"},
    {"U_User_Other_Nat_Accepteds", "U_User_Other_Nat_Accepted", "U_User_Other_Nat_AcceptedsT"},
    {"U_User_Polygammy_Accepteds", "U_User_Polygammy_Accepted", "U_User_Polygammy_AcceptedsT"},
    {"U_User_Misyar_Accepteds", "U_User_Misyar_Accepted", "U_User_Misyar_AcceptedsT"},
    {"U_User_Allow_Messagess", "U_User_Allow_Messages", "U_User_Allow_MessagessT"},
    {"U_User_Like_Petss", "U_User_Like_Pets", "U_User_Like_PetssT"},
    {"U_User_Which_Petss", "U_User_Which_Pets", "U_User_Which_PetssT"},
    {"U_User_Other_Citizenshipss", "U_User_Other_Citizenships", "U_User_Other_CitizenshipssT"},
    {"U_User_Own_Businesss", "U_User_Own_Business", "U_User_Own_BusinesssT"},
    {"U_User_Jobs", "U_User_Job", "U_User_JobsT"},
    {"U_User_Cars", "U_User_Car", "U_User_CarsT"},
    {"U_User_Houses", "U_User_House", "U_User_HousesT"},
    {"U_User_Have_Kidss", "U_User_Have_Kids", "U_User_Have_KidssT"},
    {"U_User_Want_Kidss", "U_User_Want_Kids", "U_User_Want_KidssT"},
    {"U_User_Food_Types", "U_User_Food_Type", "U_User_Food_TypesT"},
    {"U_User_Walkings", "U_User_Walking", "U_User_WalkingsT"},
    {"U_User_Sportss", "U_User_Sports", "U_User_SportssT"},
    {"U_User_Video_Gamess", "U_User_Video_Games", "U_User_Video_GamessT"},
    {"U_User_Wants_Hijabs", "U_User_Wants_Hijab", "U_User_Wants_HijabsT"},
    {"U_User_Hairys", "U_User_Hairy", "U_User_HairysT"},
    {"U_User_Lower_Upper_Bodys", "U_User_Lower_Upper_Body", "U_User_Lower_Upper_BodysT"},
    {"U_User_Travels", "U_User_Travel", "U_User_TravelsT"},
    {"U_User_Newss", "U_User_News", "U_User_NewssT"},
    {"U_User_Diseasess", "U_User_Diseases", "U_User_DiseasessT"},
    {"U_User_Clothings", "U_User_Clothing", "U_User_ClothingsT"},
    {"U_User_Hamoolehs", "U_User_Hamooleh", "U_User_HamoolehsT"},
    {"U_User_Mathhabs", "U_User_Mathhab", "U_User_MathhabsT"},
    {"U_User_Tattoos", "U_User_Tattoo", "U_User_TattoosT"},
    {"U_User_Reporteds", "U_User_Reported", "U_User_ReportedsT"},
    {"U_User_Blockeds", "U_User_Blocked", "U_User_BlockedsT"},
    {"U_User_Vieweds", "U_User_Viewed", "U_User_ViewedsT"},
    {"U_User_Likeds", "U_User_Liked", "U_User_LikedsT"},
    {"U_User_VIPs", "U_User_VIP", "U_User_VIPsT"},
    {"U_Did_I_Likes", "U_Did_I_Like", "U_Did_I_LikesT"},
};

// Walks table and list in step, so one entry inserted in the middle of the table alone would shift
// all the rows after it. The size check would stop the test before that turns into a long run of
// misleading mismatches.
TEST(MemberFields, CurrentUserTableMatchesTheSignInSpelling) {
  auto table = currentUserFields();
  // This has to be an ASSERT: the loop runs to the table's size and indexes the list with the same
  // number, so a longer table would read past the end of the list.
  ASSERT_EQ(table.size(), kCurrentUser.size());
  // Left untouched, so that the last check in the loop sees the values the record is built with.
  CurrentUser user;
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Adds the expected field name to each failure in this pass. Without it a mismatch in the flag
    // would show only true against false, with no hint of the row.
    SCOPED_TRACE(kCurrentUser[i].name);
    // The names are C strings, so STREQ compares their characters. EXPECT_EQ on two char pointers
    // would compare addresses and could fail for equal texts.
    EXPECT_STREQ(table[i].name, kCurrentUser[i].name);
    EXPECT_STREQ(table[i].replyKey, kCurrentUser[i].replyKey);
    EXPECT_EQ(table[i].decoded, kCurrentUser[i].decoded);
    EXPECT_STREQ(table[i].startValue, kCurrentUser[i].startValue);
    // Ties the record to its table: the start value is stated in both places, and the table's text
    // could be right while the member itself is initialised to something else.
    EXPECT_EQ(user.*table[i].member, kCurrentUser[i].startValue);
  }
}

// The same walk in step as for the current user, with the name of the copy in place of the flag
// and the start value.
TEST(MemberFields, ViewedMemberTableMatchesTheProfileSpelling) {
  auto table = viewedMemberFields();
  // Stops here on a difference in length, since the loop below uses the table's size to index the
  // list.
  ASSERT_EQ(table.size(), kViewedMember.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kViewedMember[i].name);
    EXPECT_STREQ(table[i].name, kViewedMember[i].name);
    EXPECT_STREQ(table[i].replyKey, kViewedMember[i].replyKey);
    // Compares only the text of the copy's name. Whether the copy pointer leads to the member of
    // that name is left to the next test.
    EXPECT_STREQ(table[i].copyName, kViewedMember[i].copyName);
  }
}

// Uses two kinds of reading, because each finds a different slip. If two entries shared a member,
// the later write would replace the earlier one and the read through the table would fail. If two
// entries had their pointers swapped, that read would still succeed, since each gets back what it
// wrote; only a member named outright shows the swap.
TEST(MemberFields, EveryTableEntryPointsAtItsOwnMemberAndCopy) {
  // Writing each field's name through the table and reading the named members back catches an
  // entry that points at its neighbour.
  ViewedMember v;
  // The whole table is written before anything is read. Reading each entry straight after its own
  // write would pass even if a later entry overwrote it.
  for (const auto& f : viewedMemberFields()) {
    v.*f.member = f.name;
    // Member and copy receive different texts, such as "U_User_Names" and "U_User_NamesT", so an
    // entry with both pointers on one member, or with the two exchanged, cannot pass.
    v.*f.copy = f.copyName;
  }
  // From here the members are named directly, without the table. The picks include the first and
  // the last entry and close neighbours such as the Marital_Status pair, where a slip of one row
  // is likely.
  EXPECT_EQ(v.U_User_Names, "U_User_Names");
  EXPECT_EQ(v.U_User_NamesT, "U_User_NamesT");
  EXPECT_EQ(v.U_User_Marital_StatusVs, "U_User_Marital_StatusVs");
  EXPECT_EQ(v.U_User_Marital_StatussT, "U_User_Marital_StatussT");
  EXPECT_EQ(v.U_User_Other_Citizenshipss, "U_User_Other_Citizenshipss");
  EXPECT_EQ(v.U_Join_Date, "U_Join_Date");
  EXPECT_EQ(v.U_Did_I_Likes, "U_Did_I_Likes");
  EXPECT_EQ(v.U_Did_I_LikesT, "U_Did_I_LikesT");
  EXPECT_EQ(v.U_User_LikedsT, "U_User_LikedsT");
  // Covers the entries not named above. It must follow the full write pass, so that any shared
  // member already holds the later entry's text.
  for (const auto& f : viewedMemberFields()) {
    EXPECT_EQ(v.*f.member, f.name);
    EXPECT_EQ(v.*f.copy, f.copyName);
  }
  CurrentUser u;
  // The same order again for the current user: all writes first, then all reads.
  for (const auto& f : currentUserFields()) u.*f.member = f.name;
  for (const auto& f : currentUserFields()) EXPECT_EQ(u.*f.member, f.name);
  // The text written is the field's name, not its reply key, so "C_User_GPS1" is expected here
  // although the reply calls it "C_User_GPS".
  EXPECT_EQ(u.C_User_GPS1, "C_User_GPS1");
  EXPECT_EQ(u.C_Opp_Gender_Search, "C_Opp_Gender_Search");
}

}  // namespace
}  // namespace velk
