// The app's statements, in the renderings its words allow, match the right shape with the
// right seal and parameters; statements that differ in meaning are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/sql/match_cache.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tests/test_util.h"

namespace velk::service::sql {
namespace {

// Runs statement texts through match and matchCached and checks what comes back: the shape, seal,
// query text, parameters and member on acceptance, or an empty result with a reason on refusal.
// Two tables carry the bulk of the cases: Accepted rows pair a rendering with its expected match,
// and Refused rows hold statements that stay close to an accepted one but must not pass. Smaller
// tests pin the query spelling, the late-filled time parameter, the member lookup and the dropped
// password. A change to the matcher's rules normally needs a row in both tables, one on each side
// of the new boundary.
constexpr auto S = Channel::Select;
constexpr auto U1 = Channel::Update1;
// A shape belongs to one channel, so the choice matters even between the two update channels:
// "Delete from User_Blocking where User_ID=5" is accepted on Update2 and refused on Update1.
constexpr auto U2 = Channel::Update2;

// Repeated literals must agree and are bound once. The 5 stands in both subqueries and 241 stands
// three times, yet the expected parameters are just {0, 241, 5}, where the leading 0 holds the
// place of GETDATE() until fillNow sets it. The refused cases below alter a single repeat, such as
// Blocked_ID=6, to show that a disagreement is not resolved in favour of either value.
const std::string kFavourites =
    "Select a.User_ID,a.User_Name,a.User_Notes,a.User_GPS,a.User_Gender,a.User_Religion,"
    "b.Loockup_Val as User_ReligionV,a.User_Birth_Year,a.User_Height,a.User_Weight,"
    "a.User_Marital_Status,f.Loockup_Val as User_Marital_StatusV,a.User_Country,"
    "d.Country_Symbol as User_CountryV,a.User_Citizenship,e.Country_Symbol as User_CitizenshipV,"
    "a.User_Hijab,c.Loockup_Val as User_HijabV,a.Not_ID,a.User_Viewed,a.User_Liked,a.Status,"
    "a.Last_Login,DATEDIFF(minute,Last_Login, GETDATE() ) as Last_Login3,a.User_Reported,"
    "a.User_Blocked,a.User_VIP,a.User_Allow_Messages from Users_Info a,User_Religions b,"
    "User_Hijabs c,Countries d,Countries e,User_Marital_Statuss f where a.User_ID in "
    "(select Favored_ID from Favored where User_ID=5) And b.Country_ID=241 And "
    "a.User_Religion=b.Val_ID And c.Country_ID=241 And a.User_Hijab=c.Val_ID And "
    "a.User_Country=d.Country_ID And a.User_Citizenship=e.Country_ID And "
    "a.User_Marital_Status=f.Val_ID And f.Country_ID=241 And a.User_ID not in "
    "(select User_ID from User_Blocking where Blocked_ID=5)";

// Works on its own copy, so kFavourites stays intact for the other cases. Only the first
// occurrence changes, and a pattern that isn't found returns the text as it was; keep the patterns
// in step with kFavourites, or a variant silently becomes the original statement again.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// One rendering with the complete match expected for it. Several rows may share a shape and seal,
// which is how the table shows that different wordings end in the same query.
struct Accepted {
  Channel channel;
  std::string statement;
  std::string shape;
  std::string seal;
  // Listed in the order the matched query binds them, not the order of the text. For
  // "(Phone_UDID='x''y') or (User_ID=7)" the number 7 still comes first and the text second, with
  // the doubled quote reduced to one: {7, "x'y"}.
  std::vector<Param> params;
};

// Covers the freedom a rendering has: letter case, white space, brackets and quotes round names,
// redundant parentheses, swapped conditions, reordered select lists, an optional "as", a closing
// semicolon, and a comparison turned round, so that 43>=ID reads as ID<=43.
TEST(StatementMatcher, AppRenderingsMatchTheirShape) {
  // Some rows bind more or fewer values than they spell out. A fixed literal such as Status=0 in
  // "offline" yields no parameter, while "position" binds each coordinate twice before the member.
  // Text may also turn into a number: '2eb_eb_5' gives 2005 for the birth year, and an empty
  // height gives 0. Number literals are read by value, so 0012 equals 12.
  const std::vector<Accepted> cases = {
      {S,
       "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=12",
       "unread_count",
       "sealSelectUser",
       {N(12)}},
      {S,
       "SELECT COUNT(*) MsgCount FROM user_messages WHERE user_id = 12 AND status = 1;",
       "unread_count",
       "sealSelectUser",
       {N(12)}},
      {S,
       "select count( * ) as [MsgCount]\r\n from [User_Messages]\twhere (Status=1) and "
       "(12=User_ID)",
       "unread_count",
       "sealSelectUser",
       {N(12)}},
      {S,
       "select count(*) as \"MsgCount\" from User_Messages where ((Status=1 and User_ID=0012))",
       "unread_count",
       "sealSelectUser",
       {N(12)}},
      {S,
       "Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour,"
       "Hour_Difference,contactUS_W,contactUS_Ph,contactUs_E,Andriod_V,Apple_V,"
       "admin_Google_ID,Is_System_Active,Admin_Message,user_Count from Global_Variables",
       "global_settings",
       "sealSelectGlobal",
       {N(0)}},
      {S,
       "select top (1) datepart(hh,dateadd(hh,Hour_Difference,getdate())) TheHour,"
       "user_Count,Admin_Message,Is_System_Active,admin_Google_ID,Apple_V,Andriod_V,"
       "contactUs_E,contactUS_Ph,contactUS_W,Hour_Difference from global_variables",
       "global_settings",
       "sealSelectGlobal",
       {N(0)}},
      {S,
       "Select Country_ID,Country_NameA,Country_NameE,Country_Symbol,RightToLeft from "
       "Countries where ShowMe=1 Order by Order_By",
       "language_list",
       "sealSelectGlobal",
       {}},
      {S,
       "Select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 order by "
       "Lua_ID,Phrase_ID",
       "captions",
       "sealSelectCaptions",
       {N(241)}},
      {S,
       "select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID = 229 "
       "order by Lua_ID asc, Phrase_ID ASC",
       "captions",
       "sealSelectCaptions",
       {N(229)}},
      {S,
       "Select Top 1 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID='a1-B2:c3'",
       "blocked_flag",
       "sealSelectUser",
       {N(7), T("a1-B2:c3")}},
      {S,
       "select top 1 Is_Blocked from Users_Info where (Phone_UDID='x''y') or (User_ID=7)",
       "blocked_flag",
       "sealSelectUser",
       {N(7), T("x'y")}},
      {S,
       "Select Top 1 ID,Title,Post_Date,Status,URL,Ann_Content,Ann_Type from AnnV where "
       "ID>3 and Status=1 and Country_ID=229 order by ID",
       "announcement",
       "sealSelectGlobal",
       {N(3), N(229)}},
      {S,
       "select top 1 ID,Title,Post_Date,Status,URL,Ann_Content,Ann_Type from AnnV where "
       "Country_ID=229 and 3<ID and Status=1 order by ID",
       "announcement",
       "sealSelectGlobal",
       {N(3), N(229)}},
      {S,
       "Select Top 1 User_Gender,User_Marital_Status,User_Have_Kids,User_Want_Kids,"
       "User_Income,User_Own_Business,User_Car,User_House,User_Education,User_Smoking,"
       "User_Religion,User_Hijab,User_Belly,User_Tattoo,User_Skin_Color,"
       "User_Other_Nat_Accepted,User_Polygammy_Accepted,User_Misyar_Accepted,"
       "User_Mota7arrer,User_Tidy,User_Like_Pets,User_Height1,User_Height2,User_Weight1,"
       "User_Weight2 from Users_Info2 where User_ID=5",
       "preferences_row",
       "sealSelectUser",
       {N(5)}},
      {S,
       "Select Country_ID,Country_NameE,Country_Symbol from Countries where Country_ID<241 "
       "order by Order_By,Country_NameE",
       "nationality_list",
       "sealSelectUser",
       {}},
      {S, kFavourites, "favourites", "sealService", {N(0), N(241), N(5)}},
      {S,
       replaced(kFavourites, "DATEDIFF(minute,Last_Login", "datediff(mi, a.Last_Login"),
       "favourites",
       "sealService",
       {N(0), N(241), N(5)}},
      {S,
       "Select Sender_ID,User_Name,Count(*) as TheCount from MsgsV where Status=1 and "
       "Sender_ID<>5 and User_ID=5 group by Sender_ID,User_Name",
       "unread_list",
       "sealSelectMsg",
       {N(5)}},
      {S,
       "select Sender_ID, User_Name, count(*) TheCount from MsgsV where User_ID=5 and "
       "Sender_ID!=5 and Status=1 group by User_Name, Sender_ID",
       "unread_list",
       "sealSelectMsg",
       {N(5)}},
      {S,
       "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
       "Status=1 and Sender_ID=9 and User_ID=5 order by ID",
       "thread_fetch",
       "sealSelectMsg",
       {N(9), N(5)}},
      {U1,
       "Update Users_Info set User_Allow_Messages=0 where User_ID=5",
       "allow_messages",
       "sealUpdate",
       {N(0), N(5)}},
      {U1, "update Users_Info set Status=0 where User_ID=5", "offline", "sealUpdate", {N(5)}},
      {U1,
       "Update Users_Info set User_Pwd='',User_Name='Sam_012_Lee',User_Phone='0791',"
       "User_Email='a@b.c' where User_ID=5",
       "profile_save",
       "sealUpdate",
       {T("Sam_012_Lee"), T("0791"), T("a@b.c"), N(5)}},
      {U1,
       "Update Users_Info set User_GPS='31.9539',User_GPS2='-35.9106' where User_ID=5",
       "position",
       "sealUpdate",
       {T("31.9539"), T("-35.9106"), T("31.9539"), T("-35.9106"), N(5)}},
      // The edges of the range the member list accepts.
      {U1,
       "Update Users_Info set User_GPS='-90',User_GPS2='180.0' where User_ID=5",
       "position",
       "sealUpdate",
       {T("-90"), T("180.0"), T("-90"), T("180.0"), N(5)}},
      {U1,
       "Update Users_Info set User_Notes='I like _010_tea_010_' where User_ID=5",
       "free_text",
       "sealUpdate",
       {T("I like _010_tea_010_"), N(5)}},
      {U1,
       "update users_info set user_birth_year='2eb_eb_5' where user_id=5",
       "free_text",
       "sealUpdate",
       {N(2005), N(5)}},
      {U1,
       "Update Users_Info set User_Height='' where User_ID=5",
       "free_text",
       "sealUpdate",
       {N(0), N(5)}},
      {U1,
       "Update Users_Info set User_Gender=2,User_Have_Kids=1,User_Fav_Color=4 where "
       "User_ID=5",
       "attributes",
       "sealUpdate",
       {N(2), N(1), N(4), N(5)}},
      {U1,
       "Update Users_Info2 set User_Gender=1,User_Height1=160,User_Weight2=80 where "
       "User_ID=5",
       "preferences_save",
       "sealUpdate",
       {N(5), N(1), N(160), N(80)}},
      {U1,
       "Update Users_Info set User_Citizenship=112 where User_ID=5",
       "nationality",
       "sealUpdate",
       {N(112), N(5)}},
      {U1,
       "Update Users_Info set Enable_Not=1,Opp_Gender_Search=0,Opp_Gender_Allow=1,"
       "Same_Country_Only=0,Same_Nat_Only=0 where User_ID=5",
       "settings_flags",
       "sealUpdate",
       {N(1), N(0), N(1), N(0), N(0), N(5)}},
      {U1,
       "Update User_Messages set Status=0 where ID<=43 and Sender_ID=9 and User_ID=5",
       "mark_read",
       "sealUpdateMsg",
       {N(43), N(9), N(5)}},
      {U1,
       "update User_Messages set Status=0 where User_ID=5 and 43>=ID and Sender_ID=9",
       "mark_read",
       "sealUpdateMsg",
       {N(43), N(9), N(5)}},
      {U2, "Delete from User_Blocking where User_ID=5", "unblock_all", "sealUpdate", {N(5)}},
      {U2, "delete User_Blocking where User_ID=5;", "unblock_all", "sealUpdate", {N(5)}},
      {U2,
       "Update Users_Info set Account_Deleted=1,Enable_Not=0 where User_ID=5",
       "delete_account",
       "sealUpdate",
       {N(5)}},
      {U2,
       "Update Users_Info set Enable_Not=1, Account_Deleted=0 where User_ID=5",
       "reactivation",
       "sealUpdate2",
       {N(5)}},
      {U2,
       "Update User_Messages set Approval=1 where ID in (select top 1 ID from "
       "User_Messages where the_Msg='room''s 7')",
       "approval",
       "sealUpdateMsg",
       {T("room's 7")}},
  };
  // Each row is first matched directly, and that result then serves as the reference for the
  // cached calls, so a difference points at the remembering and not at the matching rules.
  for (const auto& c : cases) {
    // Many rows share a shape, so the shape alone would not tell which rendering failed; the trace
    // adds the full text to each failure in this iteration.
    SCOPED_TRACE(c.statement);
    std::string why;
    // The reason is collected only to be printed if the match fails. The assertion after it must
    // stay fatal, because everything below dereferences m; a failure therefore also ends the test
    // before the remaining rows run.
    auto m = match(c.channel, c.statement, &why);
    ASSERT_TRUE(m.has_value()) << why;
    // Remembered or not, the same statement gives the same match.
    for (int pass = 0; pass < 2; ++pass) {
      // The first pass may have to work the match out, while the second can be answered from what
      // the first one left behind. Both must come out equal to the direct match.
      const auto cached = matchCached(c.channel, c.statement, nullptr);
      ASSERT_TRUE(cached.has_value());
      // Fields are compared one by one, so a field added to the match result needs its own line
      // here, or a cached copy that loses it would go unnoticed.
      EXPECT_EQ(cached->query, m->query);
      EXPECT_EQ(cached->params, m->params);
      EXPECT_EQ(cached->shape, m->shape);
      EXPECT_EQ(cached->seal, m->seal);
      // A cached match must still know which parameter takes the current time; if this position
      // were lost, fillNow would leave the placeholder 0 in the favourites query.
      EXPECT_EQ(cached->nowParam, m->nowParam);
      // The member has to come from this statement and not from an earlier one of the same shape,
      // since only the literal differs between two members' texts.
      EXPECT_EQ(cached->member, m->member);
    }
    // The same text sent on another channel is not taken from the memory.
    const Channel other = c.channel == S ? U1 : S;
    // Select rows are tried on Update1 and update rows on Select. The expected answer is taken
    // from match instead of being assumed to be a refusal, so this checks agreement alone; a
    // memory keyed on the text without the channel would fail here, as the text has just been
    // looked up twice.
    EXPECT_EQ(matchCached(other, c.statement, nullptr).has_value(),
              match(other, c.statement, nullptr).has_value());
    EXPECT_EQ(m->shape, c.shape);
    EXPECT_EQ(m->seal, c.seal);
    // Uses the Param equality from the test helpers, which compares the kind first and then only
    // the field that kind uses. The number 5 and the text "5" are therefore different, and a value
    // bound with the wrong type fails.
    EXPECT_EQ(m->params, c.params);
    // Only Select shapes report rows; the shapes on both update channels must report none.
    EXPECT_EQ(m->returnsRows, c.channel == S);
  }
}

// The query is built from the matcher's own names, so no spelling from the incoming text reaches
// it. Values leave the text as numbered parameters instead.
TEST(StatementMatcher, QueriesUseTheAllowlistSpellingNotTheStatements) {
  auto m =
      match(U1, "update USERS_INFO set [user_gender]=2, USER_FAV_COLOR=4 where user_id=5", nullptr);
  ASSERT_TRUE(m);
  // The whole string is compared, which also fixes the numbering: ?1 and ?2 follow the two
  // assignments with 2 and 4, and ?3 is the member, 5.
  EXPECT_EQ(m->query,
            "UPDATE Users_Info SET User_Gender = ?1, User_Fav_Color = ?2 WHERE User_ID = ?3");
  auto f = match(U1, "update Users_Info set user_notes='x' where User_ID=5", nullptr);
  ASSERT_TRUE(f);
  // The same rule for a text column: the value 'x' appears only as ?1, and user_notes takes the
  // listed capitals.
  EXPECT_EQ(f->query, "UPDATE Users_Info SET User_Notes = ?1 WHERE User_ID = ?2");
}

// Matching never reads a clock. It reserves a parameter and records its position, and fillNow
// writes the time later, which lets one remembered match serve at different moments.
TEST(StatementMatcher, CurrentTimeIsADerivedParameter) {
  auto m = match(S, kFavourites, nullptr);
  ASSERT_TRUE(m);
  // Positions count from 1, like ?1 in the query, so position 1 is params[0]. The check is fatal
  // because the lines after it rely on that index.
  ASSERT_EQ(m->nowParam, 1);
  fillNow(*m, 1766473200);
  EXPECT_EQ(m->params[0], N(1766473200));
  // The counterpart without GETDATE(): its only parameter is the member, 1, which would be the
  // value overwritten if fillNow wrote without looking at nowParam.
  auto plain = match(
      S, "select count(*) as MsgCount from User_Messages where Status=1 and User_ID=1", nullptr);
  ASSERT_TRUE(plain);
  // Because positions start at 1, 0 is free to mean that the query has no time parameter.
  EXPECT_EQ(plain->nowParam, 0);
  // With position 0 this call must change nothing; 99 differs from the bound 1, so a stray write
  // would show in the comparison below.
  fillNow(*plain, 99);
  EXPECT_EQ(plain->params, std::vector<Param>{N(1)});
}

// The member is reported separately from the parameters, because its place among them varies: it
// comes last for "thread_fetch" but first for "preferences_save".
TEST(StatementMatcher, NamesTheMemberTheStatementActsFor) {
  EXPECT_EQ(match(U1, "update Users_Info set Status=0 where User_ID=77", nullptr)->member, 77);
  // Two people appear in this statement. Sender_ID=9 is written first and bound first, yet the
  // member is the one in User_ID, 5.
  EXPECT_EQ(match(S,
                  "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages "
                  "where Status=1 and Sender_ID=9 and User_ID=5 order by ID",
                  nullptr)
                ->member,
            5);
  // A statement tied to no member reports -1. The 241 here is a fixed part of the shape and must
  // not be taken for a member.
  EXPECT_EQ(match(S,
                  "Select Country_ID,Country_NameE,Country_Symbol from Countries where "
                  "Country_ID<241 order by Order_By,Country_NameE",
                  nullptr)
                ->member,
            -1);
}

// The password assignment is a required part of the "profile_save" text but leaves no trace in the
// result: neither the column in the query nor the value among the parameters.
TEST(StatementMatcher, PasswordIsAcceptedButNeverStored) {
  auto m = match(U1,
                 "Update Users_Info set User_Pwd='secret',User_Name='a',User_Phone='b',"
                 "User_Email='c' where User_ID=5",
                 nullptr);
  ASSERT_TRUE(m);
  // This search is case-sensitive, which is enough because the query carries the matcher's own
  // spelling of column names.
  EXPECT_EQ(m->query.find("User_Pwd"), std::string::npos);
  // Looks through all parameters instead of a fixed index, so the check holds if their order
  // changes. The numeric member passes too, as its text is empty.
  for (const auto& p : m->params) EXPECT_NE(p.text, "secret");
}

// Holds no expected reason: the wording of a refusal may change freely, as long as there is one.
struct Refused {
  Channel channel;
  std::string statement;
};

// Guards the limits of the leniency shown above. Select lists and group by columns may be
// reordered, but order by columns may not, and desc is refused where asc is accepted. Extra
// conditions, a missing member condition, or "or" in place of "and" are refused as well.
TEST(StatementMatcher, NearMissesAreRefused) {
  // Several rows sit just past a boundary. User_ID=2147483648 is one more than a signed 32-bit
  // integer holds; Country_ID<242 and <=241 both miss the required <241; 90.0001 and 180.0001
  // exceed the coordinate limits, whose edges -90 and 180.0 are accepted above. Others mix columns
  // that are valid on their own, such as User_Name with User_Notes, which only pass one at a time.
  const std::vector<Refused> cases = {
      {U1, "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=12"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1 or User_ID=12"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=0 and User_ID=12"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID='12'"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=12 and 1=1"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID<>12"},
      {S, "Select Count(*) from User_Messages where Status=1 and User_ID=12"},
      {S,
       "Select Count(*) as MsgCount, Count(*) as MsgCount from User_Messages where Status=1 "
       "and User_ID=12"},
      {S, "Select Count(*) as MsgCount, the_Msg from User_Messages where Status=1 and User_ID=12"},
      {S, "Select Count(*) as MsgCount from Users_Info where Status=1 and User_ID=12"},
      {S, "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=2147483648"},
      {S,
       "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=12 "
       "order by ID"},
      {S, "Select Top 2 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID='x'"},
      {S, "Select Is_Blocked from Users_Info where User_ID=7 or Phone_UDID='x'"},
      {S, "Select Top 1 Is_Blocked from Users_Info where User_ID=7 and Phone_UDID='x'"},
      {S, "Select Top 1 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID=7"},
      {S,
       "Select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 order by "
       "Lua_ID desc,Phrase_ID"},
      {S,
       "Select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 order by "
       "Phrase_ID,Lua_ID"},
      {S,
       "Select Country_ID,Country_NameE,Country_Symbol from Countries where Country_ID<242 "
       "order by Order_By,Country_NameE"},
      {S,
       "Select Country_ID,Country_NameE,Country_Symbol from Countries where Country_ID<=241 "
       "order by Order_By,Country_NameE"},
      {S, replaced(kFavourites,
                   " And a.User_ID not in (select User_ID from User_Blocking where "
                   "Blocked_ID=5)",
                   "")},
      {S, replaced(kFavourites, "Blocked_ID=5", "Blocked_ID=6")},
      {S, replaced(kFavourites, "f.Country_ID=241", "f.Country_ID=229")},
      {S, replaced(kFavourites, "a.User_Notes,", "a.User_Pwd,")},
      {S, replaced(kFavourites, "from Favored where", "from Users_Info where")},
      {S,
       "Select Sender_ID,User_Name,Count(*) as TheCount from MsgsV where Status=1 and "
       "Sender_ID<>6 and User_ID=5 group by Sender_ID,User_Name"},
      {S,
       "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
       "Status=1 and Sender_ID=9 and User_ID=5"},
      {S,
       "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
       "Status=1 and Sender_ID=9 order by ID"},
      {U1, "update Users_Info set User_Allow_Messages=2 where User_ID=5"},
      {U1, "update Users_Info set Status=1 where User_ID=5"},
      {U1, "update Users_Info set Status=0 where User_ID=5 or 1=1"},
      {U1, "update Users_Info set Status=0 where User_ID>5"},
      {U1, "update Users_Info set Is_Blocked=0 where User_ID=5"},
      {U1, "update Users_Info set User_VIP=1 where User_ID=5"},
      {U1, "update Users_Info set User_Gender=2, User_Gender=1 where User_ID=5"},
      {U1, "update Users_Info set User_Gender='2' where User_ID=5"},
      {U1, "update Users_Info set User_Have_Kids=2 where User_ID=5"},
      {U1, "update Users_Info set User_Gender=User_ID where User_ID=5"},
      {U1, "update Users_Info set User_Name=5 where User_ID=5"},
      {U1, "update Users_Info set User_Name=User_Pwd where User_ID=5"},
      {U1, "update Users_Info set User_Height='180cm' where User_ID=5"},
      {U1, "update Users_Info set User_Height='99999999999' where User_ID=5"},
      {U1, "update Users_Info set User_Name='a', User_Notes='b' where User_ID=5"},
      {U1, "update Users_Info set User_Country=5, User_Gender=1 where User_ID=5"},
      {U1, "update Users_Info set User_Country=5, User_Citizenship=1 where User_ID=5"},
      {U1, "update Users_Info2 set User_Notes='x' where User_ID=5"},
      {U1, "update Users_Info2 set User_Gender=1 where User_ID=5 and User_Gender=2"},
      {U1, "update Users_Info set User_GPS='abc',User_GPS2='1.0' where User_ID=5"},
      {U1, "update Users_Info set User_GPS='1.0',User_GPS2='181.0' where User_ID=5"},
      // In the old range check only the whole part counted, and for both at 180.
      {U1, "update Users_Info set User_GPS='179.5',User_GPS2='-180.9' where User_ID=5"},
      {U1, "update Users_Info set User_GPS='90.0001',User_GPS2='10' where User_ID=5"},
      {U1, "update Users_Info set User_GPS='10',User_GPS2='180.0001' where User_ID=5"},
      {U1, "update Users_Info set User_GPS='31.95' where User_ID=5"},
      {U1, "update Users_Info set User_Pwd='',User_Name='a',User_Phone='b' where User_ID=5"},
      {U1,
       "Update Users_Info set Enable_Not=1,Opp_Gender_Search=0,Opp_Gender_Allow=1,"
       "Same_Country_Only=0 where User_ID=5"},
      {U1,
       "Update Users_Info set Enable_Not=,Opp_Gender_Search=0,Opp_Gender_Allow=1,"
       "Same_Country_Only=0,Same_Nat_Only=0 where User_ID=5"},
      {U1,
       "Update Users_Info set Enable_Not=1,Opp_Gender_Search=0,Opp_Gender_Allow=1,"
       "Same_Country_Only=0,Same_Nat_Only=3 where User_ID=5"},
      {U1, "Update User_Messages set Status=0 where Sender_ID=9 and User_ID=5"},
      {U1, "Update User_Messages set Status=0 where ID>=43 and Sender_ID=9 and User_ID=5"},
      {U1,
       "Update User_Messages set Approval=1 where ID in (select top 1 ID from "
       "User_Messages where the_Msg='r')"},
      {U1, "Update Users_Info set Account_Deleted=1,Enable_Not=0 where User_ID=5"},
      {U1, "Delete from User_Blocking where User_ID=5"},
      {U2, "Delete from User_Blocking where Blocked_ID=5"},
      {U2, "Delete from Users_Info where User_ID=5"},
      {U2, "Delete from User_Blocking"},
      {U2, "Update Users_Info set Account_Deleted=1 where User_ID=5"},
      {U2, "Update Users_Info set Account_Deleted=1,Enable_Not=1 where User_ID=5"},
      {U2,
       "Update User_Messages set Approval=1 where ID in (select ID from User_Messages "
       "where the_Msg='r')"},
      {U2,
       "Update User_Messages set Approval=1 where ID in (select top 1 ID from "
       "User_Messages where the_Msg like 'r')"},
      {S, "select * from Users_Info"},
      {S, ""},
      {S, "   \n  "},
      {S, ";"},
  };
  for (const auto& c : cases) {
    // The channel is part of the trace because it can be the sole cause of a refusal, as in the
    // first row, whose text is accepted on Select.
    SCOPED_TRACE(std::string(channelName(c.channel)) + ": " + c.statement);
    std::string why;
    // Not fatal, unlike the check in the accepted test: nothing is dereferenced afterwards, so one
    // wrongly accepted statement doesn't hide the results of the rest.
    EXPECT_FALSE(match(c.channel, c.statement, &why).has_value());
    // Also once statements of the same shape have been remembered (the accepted cases of
    // this suite and the near miss's own neighbours).
    EXPECT_FALSE(matchCached(c.channel, c.statement, nullptr).has_value());
    // Every refusal must explain itself, even for an empty text, bare white space or a lone
    // semicolon. The string is new in each iteration, so a reason left over from an earlier row
    // cannot satisfy this.
    EXPECT_FALSE(why.empty());
  }
}

}  // namespace
}  // namespace velk::service::sql
