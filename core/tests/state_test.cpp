// The member records: filling from a sign-in row, start values and sign-out.
#include "core/state.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/wire/rows.h"

namespace velk {
namespace {

// Follows a reply from text to member record. parseRows() accepts only a JSON array, the row
// accessors read single values as text or number, and fillCurrentUser() copies a row into the user
// through the field table. The later tests cover the ways back, signOutReset() and resetMembers(),
// which leave different values behind, and the choice of font.
TEST(Rows, ParseAcceptsArraysOnly) {
  EXPECT_TRUE(parseRows("[]"));
  EXPECT_TRUE(parseRows(R"([{"a":1}])"));
  for (const char* bad : {"", "{}", "\"[]\"", "nope", "[1,", "<html></html>"}) {
    EXPECT_FALSE(parseRows(bad)) << bad;
  }
}

TEST(Rows, NestingDeeperThanTheLimitIsAFailedReply) {
  // Builds arrays inside arrays: nested(2) is "[[]]". The limit itself is still accepted, one
  // level more is not.
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parseRows(nested(kMaxReplyNesting)));
  EXPECT_FALSE(parseRows(nested(kMaxReplyNesting + 1)));
  // A value a million levels deep would overflow the stack once read as text.
  EXPECT_FALSE(parseRows(R"([{"C_User_ID":)" + nested(1000000) + "}]"));
  // Brackets inside texts are not nesting.
  auto rows = parseRows(R"([{"a":")" + std::string(100, '[') + R"(\"{"}])");
  ASSERT_TRUE(rows);
  // The escaped quote must not end the text early, or the brace after it would be taken for
  // structure.
  EXPECT_EQ(rowString((*rows)[0], "a"), std::string(100, '[') + "\"{");
}

TEST(Rows, NumbersAreReadWithoutLocaleAndNeverInfinite) {
  const std::vector<std::pair<const char*, double>> good = {
      {"+5", 5}, {"-.5", -0.5}, {" 7 ", 7}, {"5.", 5}, {"31.95", 31.95}, {"007", 7}};
  for (const auto& [text, value] : good) {
    ASSERT_TRUE(parseNumber(text)) << text;
    EXPECT_EQ(*parseNumber(text), value) << text;
  }
  // 400 nines exceed the largest double, about 1.8e308, and would become infinity. The result is
  // no value instead, while 1.7e308 below still fits.
  EXPECT_FALSE(parseNumber(std::string(400, '9')));
  Json r = {{"big", std::string(400, '9')}, {"max", 1.7e308}};
  EXPECT_FALSE(rowNumber(r, "big"));
  EXPECT_EQ(*rowNumber(r, "max"), 1.7e308);
}

TEST(Rows, TextAndNumberAccessors) {
  Json r = Json::parse(R"({"s":"x","i":104,"f":104.0,"g":1.5,"n":null,"t":"  105 ","b":true})");
  EXPECT_EQ(rowString(r, "s"), "x");
  EXPECT_EQ(rowString(r, "i"), "104");
  // A whole number sent as 104.0 reads as "104", so an id has the same text in either form.
  EXPECT_EQ(rowString(r, "f"), "104");
  EXPECT_EQ(rowString(r, "g"), "1.5");
  EXPECT_FALSE(rowText(r, "n"));
  EXPECT_FALSE(rowText(r, "missing"));
  EXPECT_EQ(*rowNumber(r, "t"), 105);
  EXPECT_EQ(*rowNumber(r, "i"), 104);
  EXPECT_FALSE(rowNumber(r, "s"));
  EXPECT_FALSE(rowNumber(r, "missing"));
  // A row that is not an object yields no value, just like a missing key.
  EXPECT_FALSE(rowNumber(Json("not an object"), "i"));
  for (const char* bad : {"", " ", "1e3", "abc", "1.2.3", "-", "12a"}) {
    EXPECT_FALSE(parseNumber(bad)) << bad;
  }
}

TEST(AppState, FillCurrentUserUsesReplyKeysAndDecodesMarkedFields) {
  AppState s;
  Json row = Json::parse(R"({
    "C_User_ID": 42, "C_User_Name": "Sam_010_s", "C_User_Notes": "a_025__026_b",
    "C_User_GPS": "31.9", "C_User_GPS2": "35.9", "C_User_Phone": "00_012_1",
    "Opp_Gender_Search": "1", "Account_Deleted": 0, "C_DeleteCache": "1",
    "C_User_Mathhab": "x_016_y", "C_User_Email": "a@b.c"})");
  s.user.religion = "old";
  s.fillCurrentUser(row);
  EXPECT_EQ(s.user.id, "42");
  EXPECT_EQ(s.user.name, "Sam's");
  EXPECT_EQ(s.user.notes, "a\nb");
  EXPECT_EQ(s.user.latitude, "31.9");
  EXPECT_EQ(s.user.longitude, "35.9");
  EXPECT_EQ(s.user.phone, "00_012_1");  // not a decoded field
  EXPECT_TRUE(s.user.searchOppositeGender);
  EXPECT_FALSE(s.user.accountDeleted);
  EXPECT_TRUE(s.user.deleteCache);
  EXPECT_EQ(s.user.madhhab, "x:y");
  EXPECT_EQ(s.user.religion, "");  // missing key: no value
  EXPECT_EQ(s.user.gender, "");
  EXPECT_EQ(s.session.email, "a@b.c");
}

TEST(AppState, FieldTableCoversEveryMemberOnce) {
  // Filling from a row that names every reply key must touch every field.
  Json row = Json::object();
  // Each value carries its field's name, so a field filled from another one's key would show up.
  for (const auto& f : currentUserFields()) row[f.replyKey] = std::string("v_") + f.name;
  AppState s;
  s.fillCurrentUser(row);
  for (const auto& f : currentUserFields()) EXPECT_EQ(s.user.*f.member, std::string("v_") + f.name);
  std::set<std::string> names;
  // insert() reports false in second when the name is already in the set, which is how a duplicate
  // entry is found.
  for (const auto& f : currentUserFields()) EXPECT_TRUE(names.insert(f.name).second) << f.name;
  std::set<std::string> viewed;
  for (const auto& f : viewedMemberFields()) EXPECT_TRUE(viewed.insert(f.name).second) << f.name;
}

TEST(AppState, SignOutEmptiesUserFieldsButKeepsFlagsAndLanguage) {
  AppState s;
  Json row = Json::object();
  for (const auto& f : currentUserFields()) row[f.replyKey] = "1";
  for (const auto& f : currentUserFlags()) row[f.replyKey] = "1";
  s.fillCurrentUser(row);
  s.viewed.name = "x";
  s.viewed.received.name = "x";
  s.viewed.received.likedByMe = "1";
  s.session.email = "e";
  s.session.password = "p";
  s.languageId = "229";
  s.rightToLeft = true;
  s.languageSymbol = "GB";
  s.languages = {Language{.id = "229"}};
  s.signOutReset();
  EXPECT_EQ(s.user.id, "");
  EXPECT_EQ(s.user.gender, "");
  EXPECT_EQ(s.user.madhhab, "");
  EXPECT_TRUE(s.user.notificationsEnabled);
  EXPECT_TRUE(s.user.accountDeleted);
  EXPECT_TRUE(s.user.deleteCache);
  EXPECT_EQ(s.viewed.name, "");
  EXPECT_EQ(s.viewed.received.name, "");
  EXPECT_EQ(s.viewed.received.likedByMe, "");
  EXPECT_EQ(s.session.email, "");
  EXPECT_EQ(s.session.password, "");
  EXPECT_EQ(s.languageId, "229");
  EXPECT_FALSE(s.rightToLeft);
  EXPECT_EQ(s.languageSymbol, "jj");
  EXPECT_TRUE(s.languages.empty());
}

TEST(AppState, ResetMembersRestoresStartValues) {
  AppState s;
  s.user.gender = "2";
  s.user.id = "9";
  s.viewed.likedByMe = "1";
  s.resetMembers();
  EXPECT_EQ(s.user.gender, "1");
  EXPECT_EQ(s.user.id, "");
  EXPECT_EQ(s.viewed.likedByMe, "");
}

struct FontCase {
  std::string languageId;
  bool rtl;
  std::string byLangFont;
  double byLangSize;
  std::string byDirFont;
  double byDirSize;
};

TEST(AppState, FontsByLanguageAndByDirection) {
  const std::vector<FontCase> cases = {
      {"229", false, "calibrib", 52, "calibrib", 52},
      {"241", true, "GE_SS_Two_Medium", 46, "GE_SS_Two_Medium", 46},
      {"7", false, "GE_SS_Two_Medium", 46, "calibrib", 52},
      {"229", true, "calibrib", 52, "GE_SS_Two_Medium", 46},
  };
  for (const auto& c : cases) {
    AppState s;
    s.languageId = c.languageId;
    s.rightToLeft = c.rtl;
    s.chooseFontsByLanguage();
    EXPECT_EQ(s.fontFamily, c.byLangFont) << c.languageId;
    EXPECT_EQ(s.fontSize, c.byLangSize) << c.languageId;
    s.chooseFontsByDirection();
    EXPECT_EQ(s.fontFamily, c.byDirFont) << c.rtl;
    EXPECT_EQ(s.fontSize, c.byDirSize) << c.rtl;
  }
}

}  // namespace
}  // namespace velk
