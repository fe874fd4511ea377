// The member field tables against the names the service and the screens spell out: the
// expected names are written here by hand, so a slip in a table cannot hide behind itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/members.h"

namespace velk {
namespace {

struct ExpectedUserField {
  const char* name;
  const char* replyKey;
  bool decoded;
  const char* startValue;
  bool keptOnSignOut;
};

// Field, sign-in reply key, held in codec form, start value, kept on sign-out.
const std::vector<ExpectedUserField> kCurrentUser = {
    {"id", "C_User_ID", false, "", false},
    {"phone", "C_User_Phone", false, "", false},
    {"name", "C_User_Name", true, "", false},
    {"notes", "C_User_Notes", true, "", false},
    {"latitude", "C_User_GPS", false, "", false},
    {"longitude", "C_User_GPS2", false, "", false},
    {"gender", "C_User_Gender", false, "1", false},
    {"religion", "C_User_Religion", false, "", false},
    {"birthYear", "C_User_Birth_Year", false, "", false},
    {"height", "C_User_Height", false, "", false},
    {"weight", "C_User_Weight", false, "", false},
    {"bodyType", "C_User_Body_Type", false, "", false},
    {"hairColour", "C_User_Hair_Color", false, "", false},
    {"hairLength", "C_User_Hair_Length", false, "", false},
    {"skinColour", "C_User_Skin_Color", false, "", false},
    {"eyeColour", "C_User_Eye_Color", false, "", false},
    {"music", "C_User_Music", false, "", false},
    {"movies", "C_User_Movies", false, "", false},
    {"books", "C_User_Books", false, "", false},
    {"income", "C_User_Income", false, "", false},
    {"maritalStatus", "C_User_Marital_Status", false, "", false},
    {"smoking", "C_User_Smoking", false, "", false},
    {"education", "C_User_Education", false, "", false},
    {"acceptsOtherNationality", "C_User_Other_Nat_Accepted", false, "", false},
    {"acceptsPolygamy", "C_User_Polygammy_Accepted", false, "", false},
    {"acceptsMisyar", "C_User_Misyar_Accepted", false, "", false},
    {"likesPets", "C_User_Like_Pets", false, "", false},
    {"whichPets", "C_User_Which_Pets", false, "", false},
    {"country", "C_User_Country", false, "", false},
    {"citizenship", "C_User_Citizenship", false, "", false},
    {"otherCitizenship", "C_User_Other_Citizenships", false, "", false},
    {"favouriteColour", "C_User_Fav_Color", false, "", false},
    {"ownBusiness", "C_User_Own_Business", false, "", false},
    {"job", "C_User_Job", false, "", false},
    {"car", "C_User_Car", false, "", false},
    {"house", "C_User_House", false, "", false},
    {"hasKids", "C_User_Have_Kids", false, "", false},
    {"wantsKids", "C_User_Want_Kids", false, "", false},
    {"food", "C_User_Food_Type", false, "", false},
    {"walking", "C_User_Walking", false, "", false},
    {"sports", "C_User_Sports", true, "", false},
    {"videoGames", "C_User_Video_Games", true, "", false},
    {"hijab", "C_User_Hijab", false, "", false},
    {"wantsHijab", "C_User_Wants_Hijab", false, "", false},
    {"hairy", "C_User_Hairy", false, "", false},
    {"bodyShape", "C_User_Lower_Upper_Body", true, "", false},
    {"belly", "C_User_Belly", false, "", false},
    {"travel", "C_User_Travel", false, "", false},
    {"tidy", "C_User_Tidy", false, "", false},
    {"openMinded", "C_User_Mota7arrer", false, "", false},
    {"news", "C_User_News", false, "", false},
    {"diseases", "C_User_Diseases", true, "", false},
    {"clothing", "C_User_Clothing", true, "", false},
    {"reportedCount", "C_User_Reported", false, "", false},
    {"blockedCount", "C_User_Blocked", false, "", false},
    {"clan", "C_User_Hamooleh", true, "", false},
    {"madhhab", "C_User_Mathhab", true, "", false},
    {"tattoo", "C_User_Tattoo", false, "", false},
    {"viewedCount", "C_User_Viewed", false, "", false},
    {"likedCount", "C_User_Liked", false, "", false},
    {"notificationLanguage", "Not_Lang", false, "", true},
};

struct ExpectedUserFlag {
  const char* name;
  const char* replyKey;
  bool keptOnSignOut;
  bool otherValue;
};

// Yes/no field, sign-in reply key, kept on sign-out, value when the reply holds neither 1 nor 0.
const std::vector<ExpectedUserFlag> kCurrentUserFlags = {
    {"allowsMessages", "C_User_Allow_Messages", false, true},
    {"vip", "C_User_VIP", false, false},
    {"searchOppositeGender", "Opp_Gender_Search", true, false},
    {"allowOppositeGender", "Opp_Gender_Allow", true, false},
    {"notificationsEnabled", "Enable_Not", true, false},
    {"accountDeleted", "Account_Deleted", true, false},
    {"sameCountryOnly", "Same_Country_Only", true, false},
    {"sameNationalityOnly", "Same_Nat_Only", true, false},
    {"deleteCache", "C_DeleteCache", true, false},
};

struct ExpectedViewedField {
  const char* name;
  const char* replyKey;
};

// Field, profile reply key.
const std::vector<ExpectedViewedField> kViewedMember = {
    {"name", "U_User_Name"},
    {"notes", "U_User_Notes"},
    {"gender", "U_User_Gender"},
    {"birthYear", "U_User_Birth_Year"},
    {"height", "U_User_Height"},
    {"weight", "U_User_Weight"},
    {"joinDate", "U_Join_Date"},
    {"religion", "U_User_Religion"},
    {"religionText", "U_User_ReligionV"},
    {"bodyType", "U_User_Body_Type"},
    {"bodyTypeText", "U_User_Body_TypeV"},
    {"hairColour", "U_User_Hair_Color"},
    {"hairColourText", "U_User_Hair_ColorV"},
    {"hairLength", "U_User_Hair_Length"},
    {"hairLengthText", "U_User_Hair_LengthV"},
    {"skinColour", "U_User_Skin_Color"},
    {"skinColourText", "U_User_Skin_ColorV"},
    {"eyeColour", "U_User_Eye_Color"},
    {"eyeColourText", "U_User_Eye_ColorV"},
    {"income", "U_User_Income"},
    {"incomeText", "U_User_IncomeV"},
    {"maritalStatus", "U_User_Marital_Status"},
    {"maritalStatusText", "U_User_Marital_StatusV"},
    {"smoking", "U_User_Smoking"},
    {"smokingText", "U_User_SmokingV"},
    {"education", "U_User_Education"},
    {"educationText", "U_User_EducationV"},
    {"country", "U_User_Country"},
    {"countryText", "U_User_CountryV"},
    {"citizenship", "U_User_Citizenship"},
    {"citizenshipText", "U_User_CitizenshipV"},
    {"favouriteColour", "U_User_Fav_Color"},
    {"favouriteColourText", "U_User_Fav_ColorV"},
    {"hijab", "U_User_Hijab"},
    {"hijabText", "U_User_HijabV"},
    {"belly", "U_User_Belly"},
    {"bellyText", "U_User_BellyV"},
    {"tidy", "U_User_Tidy"},
    {"tidyText", "U_User_TidyV"},
    {"openMinded", "U_User_Mota7arrer"},
    {"openMindedText", "U_User_Mota7arrerV"},
    {"music", "U_User_Music"},
    {"movies", "U_User_Movies"},
    {"books", "U_User_Books"},
    {"acceptsOtherNationality", "U_User_Other_Nat_Accepted"},
    {"acceptsPolygamy", "U_User_Polygammy_Accepted"},
    {"acceptsMisyar", "U_User_Misyar_Accepted"},
    {"allowsMessages", "U_User_Allow_Messages"},
    {"likesPets", "U_User_Like_Pets"},
    {"whichPets", "U_User_Which_Pets"},
    {"otherCitizenship", "U_User_Other_Citizenships"},
    {"ownBusiness", "U_User_Own_Business"},
    {"job", "U_User_Job"},
    {"car", "U_User_Car"},
    {"house", "U_User_House"},
    {"hasKids", "U_User_Have_Kids"},
    {"wantsKids", "U_User_Want_Kids"},
    {"food", "U_User_Food_Type"},
    {"walking", "U_User_Walking"},
    {"sports", "U_User_Sports"},
    {"videoGames", "U_User_Video_Games"},
    {"wantsHijab", "U_User_Wants_Hijab"},
    {"hairy", "U_User_Hairy"},
    {"bodyShape", "U_User_Lower_Upper_Body"},
    {"travel", "U_User_Travel"},
    {"news", "U_User_News"},
    {"diseases", "U_User_Diseases"},
    {"clothing", "U_User_Clothing"},
    {"clan", "U_User_Hamooleh"},
    {"madhhab", "U_User_Mathhab"},
    {"tattoo", "U_User_Tattoo"},
    {"reportedCount", "U_User_Reported"},
    {"blockedCount", "U_User_Blocked"},
    {"viewedCount", "U_User_Viewed"},
    {"likedCount", "U_User_Liked"},
    {"vip", "U_User_VIP"},
    {"likedByMe", "U_Did_I_Like"},
};

TEST(MemberFields, CurrentUserTableMatchesTheSignInSpelling) {
  auto table = currentUserFields();
  ASSERT_EQ(table.size(), kCurrentUser.size());
  CurrentUser user;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kCurrentUser[i].name);
    EXPECT_STREQ(table[i].name, kCurrentUser[i].name);
    EXPECT_STREQ(table[i].replyKey, kCurrentUser[i].replyKey);
    EXPECT_EQ(table[i].decoded, kCurrentUser[i].decoded);
    EXPECT_STREQ(table[i].startValue, kCurrentUser[i].startValue);
    EXPECT_EQ(table[i].keptOnSignOut, kCurrentUser[i].keptOnSignOut);
    EXPECT_EQ(user.*table[i].member, kCurrentUser[i].startValue);
  }
}

TEST(MemberFields, CurrentUserFlagsMatchTheSignInSpelling) {
  auto table = currentUserFlags();
  ASSERT_EQ(table.size(), kCurrentUserFlags.size());
  CurrentUser user;
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kCurrentUserFlags[i].name);
    EXPECT_STREQ(table[i].name, kCurrentUserFlags[i].name);
    EXPECT_STREQ(table[i].replyKey, kCurrentUserFlags[i].replyKey);
    EXPECT_EQ(table[i].keptOnSignOut, kCurrentUserFlags[i].keptOnSignOut);
    EXPECT_EQ(table[i].otherValue, kCurrentUserFlags[i].otherValue);
    EXPECT_EQ(user.*table[i].member, kCurrentUserFlags[i].otherValue) << "the start value";
  }
}

TEST(MemberFields, ViewedMemberTableMatchesTheProfileSpelling) {
  auto table = viewedMemberFields();
  ASSERT_EQ(table.size(), kViewedMember.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(kViewedMember[i].name);
    EXPECT_STREQ(table[i].name, kViewedMember[i].name);
    EXPECT_STREQ(table[i].replyKey, kViewedMember[i].replyKey);
  }
}

TEST(MemberFields, EveryTableEntryPointsAtItsOwnMemberAndCopy) {
  // Writing each field's name through the table and reading the named members back catches an
  // entry that points at its neighbour; the copies are kept apart from the values.
  ViewedMember v;
  for (const auto& f : viewedMemberFields()) {
    v.*f.member = f.name;
    v.received.*f.member = std::string(f.name) + " as received";
  }
  EXPECT_EQ(v.name, "name");
  EXPECT_EQ(v.received.name, "name as received");
  EXPECT_EQ(v.maritalStatusText, "maritalStatusText");
  EXPECT_EQ(v.received.maritalStatus, "maritalStatus as received");
  EXPECT_EQ(v.otherCitizenship, "otherCitizenship");
  EXPECT_EQ(v.joinDate, "joinDate");
  EXPECT_EQ(v.likedByMe, "likedByMe");
  EXPECT_EQ(v.received.likedByMe, "likedByMe as received");
  EXPECT_EQ(v.received.likedCount, "likedCount as received");
  CurrentUser u;
  for (const auto& f : currentUserFields()) u.*f.member = f.name;
  for (const auto& f : currentUserFields()) EXPECT_EQ(u.*f.member, f.name);
  EXPECT_EQ(u.latitude, "latitude");
  EXPECT_EQ(u.notificationLanguage, "notificationLanguage");
  // Each flag on alone: an entry that points at its neighbour switches the wrong one.
  for (const auto& on : currentUserFlags()) {
    for (const auto& f : currentUserFlags()) u.*f.member = &f == &on;
    for (const auto& f : currentUserFlags()) EXPECT_EQ(u.*f.member, &f == &on) << f.name;
  }
}

}  // namespace
}  // namespace velk
