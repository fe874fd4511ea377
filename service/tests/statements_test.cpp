// Every statement shape the app sends, over HTTP on both stores: the reply keys the screens
// read, the effect of each update, and the seal each shape must carry.
#include <gtest/gtest.h>

#include <functional>

#include "service/tests/service_fixture.h"

#include "service/sql/columns.h"

namespace velk::service::test {
namespace {

// Adds the rows that the statements below refer to by fixed ids. Member 1 is the caller, member 2
// a normal contact and member 3 someone who has blocked the caller. The expected counts in the
// tests follow from these rows, so a change here shifts them.
class StatementsTest : public ServiceTest {
 protected:
  void SetUp() override {
    // Must come first, because addMember() and sql() need the store that the base class sets up.
    ServiceTest::SetUp();
    // A skip inside the base SetUp returns only from that method. Without this check the code
    // below would go on to use a service that may not be running.
    if (IsSkipped()) return;
    // The device id is set because one of the select statements looks the member up by
    // Phone_UDID='dev-1'.
    addMember(1, {{"User_Gender", 1LL}, {"Phone_UDID", std::string("dev-1")}});
    // The lookup codes match rows in the reference tables, which the joins of the favourites
    // statement need. The last sign-in lies 120 seconds before the pinned clock and is later
    // expected as 2 minutes.
    addMember(2, {{"User_Gender", 2LL},
                  {"User_Religion", 1LL},
                  {"User_Hijab", 1LL},
                  {"User_Marital_Status", 1LL},
                  {"User_Country", 1LL},
                  {"User_Citizenship", 2LL},
                  {"User_Name", std::string("Mona")},
                  {"Last_Login", kNow - 120}});
    // Has matching lookup codes just like member 2, so that the block below, and not a failed
    // join, is what keeps this member out of the favourites.
    addMember(3, {{"User_Gender", 2LL},
                  {"User_Religion", 1LL},
                  {"User_Hijab", 1LL},
                  {"User_Marital_Status", 1LL},
                  {"User_Country", 1LL},
                  {"User_Citizenship", 1LL}});
    sql("INSERT INTO Favored (User_ID, Favored_ID, Fav_Time) VALUES (1, 2, 5), (1, 3, 6)");
    // Member 3 blocks member 1, not the other way round.
    sql("INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (3, 1)");
    // Status 1 is an unread message and 0 a read one. Member 1 therefore has two unread messages,
    // both from member 2, and one read message from member 3, which gives the MsgCount and
    // TheCount of 2.
    sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, Status) "
        "VALUES (1, 'Hi', 2, 1, 'd', 1, 1), (2, 'room-9', 2, 1, 'd', 6, 1), (3, 'x', 3, 1, 'd', 1, "
        "0)");
    sql("INSERT INTO Captions (Country_ID, Lua_ID, Phrase_ID, Phrase_Content) VALUES (229, 1, 1, "
        "'Welcome')");
    sql("INSERT INTO Announcements (ID, Title, Status, Ann_Type, Country_ID) VALUES (1, 'News', 1, "
        "1, 229)");
  }
  // Sends a statement the way the app does, over HTTP and with its seal; rows() fails the test if
  // the reply is not 200 with valid JSON.
  nlohmann::json select(const std::string& statement, const std::string& seal) {
    return rows("GeneralSQL", "QueryValueS1", statement, seal);
  }
  // Reads the store directly, past the service's statement handling. It takes the first row
  // unchecked, so the query must return at least one, as a COUNT or the lookup of an existing
  // member does.
  Row one(const std::string& query) { return sql(query)[0]; }
};

// Builds the statement from the service's own column list, so it keeps naming exactly the columns
// the service knows when that list changes.
std::string preferencesSelect() {
  std::string cols;
  // The separator goes before each name but the first, so columns a, b, c become "a, b, c" with no
  // comma left at the end.
  for (const auto& c : sql::preferenceColumns())
    cols += (cols.empty() ? "" : ", ") + std::string(c.name);
  return "select top 1 " + cols + " from Users_Info2 where User_ID=1";
}

// Used by two tests. Each code column is joined to its lookup table for language 229, Countries is
// joined twice (d for the country, e for the citizenship), and the closing "not in" leaves out
// members who have blocked member 1.
const char* const kFavouritesSelect =
    "select a.User_ID, a.User_Name, a.User_Notes, a.User_GPS, a.User_Gender, a.User_Religion, "
    "b.Loockup_Val as User_ReligionV, a.User_Birth_Year, a.User_Height, a.User_Weight, "
    "a.User_Marital_Status, f.Loockup_Val as User_Marital_StatusV, a.User_Country, "
    "d.Country_Symbol as User_CountryV, a.User_Citizenship, e.Country_Symbol as User_CitizenshipV, "
    "a.User_Hijab, c.Loockup_Val as User_HijabV, a.Not_ID, a.User_Viewed, a.User_Liked, a.Status, "
    "a.Last_Login, DATEDIFF(minute,Last_Login, GETDATE() ) as Last_Login3, a.User_Reported, "
    "a.User_Blocked, a.User_VIP, a.User_Allow_Messages from Users_Info a, User_Religions b, "
    "User_Hijabs c, Countries d, Countries e, User_Marital_Statuss f where a.User_ID in (select "
    "Favored_ID from Favored where User_ID=1) and b.Country_ID=229 and a.User_Religion=b.Val_ID "
    "and c.Country_ID=229 and a.User_Hijab=c.Val_ID and a.User_Country=d.Country_ID and "
    "a.User_Citizenship=e.Country_ID and a.User_Marital_Status=f.Val_ID and f.Country_ID=229 and "
    "a.User_ID not in (select User_ID from User_Blocking where Blocked_ID=1)";

// Runs every select in the table under its own seal and again under a wrong one. The statements
// use "top 1", GETDATE() and DATEDIFF, which neither SQLite nor PostgreSQL has built in, so the
// service cannot simply pass the text on to the store.
TEST_P(StatementsTest, SelectsAnswerWithTheKeysTheScreensRead) {
  struct Case {
    std::string statement, seal;
    // The exact number of rows. It depends on the rows of SetUp and on the fixture's reference
    // data, such as 2 countries with ShowMe=1 but 4 with an id below 241.
    std::size_t rows;
    std::vector<std::string> keys;
    // Empty by default, and the loop over its items then does nothing: such a case checks only the
    // row count and the keys.
    nlohmann::json first = nlohmann::json::object();  // values the first row must hold
  } cases[] = {
      {"select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1",
       "sealSelectUser",
       1,
       {"MsgCount"},
       {{"MsgCount", 2}}},
      {"select top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour, "
       "Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, Apple_V, "
       "admin_Google_ID, Is_System_Active, Admin_Message, user_Count from Global_Variables",
       "sealSelectGlobal",
       1,
       {"TheHour", "Hour_Difference", "contactUS_W", "contactUS_Ph", "contactUs_E", "Andriod_V",
        "Apple_V", "admin_Google_ID", "Is_System_Active", "Admin_Message", "user_Count"}},
      {"select Country_ID, Country_NameA, Country_NameE, Country_Symbol, RightToLeft from "
       "Countries where ShowMe=1 order by Order_By",
       "sealSelectGlobal",
       2,
       {"Country_ID", "Country_NameA", "Country_NameE", "Country_Symbol", "RightToLeft"}},
      {"select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID=229 order by "
       "Lua_ID, Phrase_ID",
       "sealSelectCaptions",
       1,
       {"Lua_ID", "Phrase_Content", "Phrase_ID"}},
      {"select top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='dev-1'",
       "sealSelectUser",
       1,
       {"Is_Blocked"},
       {{"Is_Blocked", 0}}},
      {"select top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type from AnnV where "
       "ID>0 and Status=1 and Country_ID=229 order by ID",
       "sealSelectGlobal",
       1,
       {"ID", "Title", "Post_Date", "Status", "URL", "Ann_Content", "Ann_Type"},
       {{"ID", 1}, {"Title", "News"}, {"Ann_Type", 1}}},
      {preferencesSelect(), "sealSelectUser", 1, {"User_Gender", "User_Height1", "User_Weight2"}},
      {"select Country_ID, Country_NameE, Country_Symbol from Countries where Country_ID<241 "
       "order by Order_By, Country_NameE",
       "sealSelectUser",
       4,
       {"Country_ID", "Country_NameE", "Country_Symbol"}},
      {"select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
       "Sender_ID<>1 and User_ID=1 group by Sender_ID, User_Name",
       "sealSelectMsg",
       1,
       {"Sender_ID", "User_Name", "TheCount"},
       {{"Sender_ID", 2}, {"User_Name", "Mona"}, {"TheCount", 2}}},
      {"select ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type from User_Messages where "
       "Status=1 and Sender_ID=2 and User_ID=1 order by ID",
       "sealSelectMsg",
       2,
       {"ID", "the_Msg", "Sender_ID", "User_ID", "Sent_Date", "Msg_Type"},
       {{"ID", 1}, {"the_Msg", "Hi"}, {"Msg_Type", 1}}},
  };
  for (const auto& c : cases) {
    const auto r = select(c.statement, c.seal);
    // Stops the whole test on a wrong count, because r[0] is read next.
    ASSERT_EQ(r.size(), c.rows) << c.statement;
    for (const auto& k : c.keys) EXPECT_TRUE(r[0].contains(k)) << k << " in " << c.statement;
    // Compares only the listed columns of the first row; other columns may hold anything.
    for (const auto& [k, v] : c.first.items()) EXPECT_EQ(r[0][k], v) << k << " in " << c.statement;
    // The same statement under any other seal is refused.
    const std::string wrong = c.seal == "sealSelectMsg" ? "sealSelectUser" : "sealSelectMsg";
    // The wrong seal is a real one that other statements carry, so this shows that each seal is
    // tied to its own statements and that knowing one of them is not enough. The status is 403,
    // whereas a statement on the wrong channel gives 400.
    EXPECT_EQ(call("GeneralSQL", "QueryValueS1", c.statement, wrong).status, 403) << c.statement;
  }
}

// Adds two more favourites on top of the two from SetUp, so member 1 has liked 2, 3, 4 and 5 and
// only member 2 may come back.
TEST_P(StatementsTest, FavouritesLeaveOutMembersWhoBlockedTheCallerAndClosedAccounts) {
  addMember(4, {{"Account_Deleted", 1LL}});
  addMember(5, {{"Is_Blocked", 1LL}});
  sql("INSERT INTO Favored (User_ID, Favored_ID, Fav_Time) VALUES (1, 4, 7), (1, 5, 8)");
  const auto r = select(kFavouritesSelect, "sealService");
  ASSERT_EQ(r.size(), 1u);  // 3 has blocked member 1, 4 is deleted, 5 is shut out
  EXPECT_EQ(r[0]["User_ID"], 2);
  for (const auto* k :
       {"User_ID", "User_Name", "User_Gender", "User_Birth_Year", "User_Height", "User_Weight",
        "User_Marital_StatusV", "User_CountryV", "User_CitizenshipV", "User_Hijab", "User_HijabV",
        "Last_Login3", "User_VIP", "User_Allow_Messages"})
    EXPECT_TRUE(r[0].contains(k)) << k;
  // The 120 seconds between Last_Login and the pinned clock, in whole minutes. GETDATE() in the
  // statement must therefore follow the service clock and not the real time.
  EXPECT_EQ(r[0]["Last_Login3"], 2);
  EXPECT_EQ(r[0]["User_CountryV"], "JO");
  // This select goes with sealService, so even the seal of other selects on the same method is
  // refused.
  EXPECT_EQ(call("GeneralSQL", "QueryValueS1", kFavouritesSelect, "sealSelectUser").status, 403);
}

// The cases run in order on one database, and some need the one before: marking messages with
// ID<=1 leaves one unread and ID<=2 then leaves none, and an account is closed and later reopened.
// The sum check for the joined picks is 2 + 1 + 3 + 9 = 15, which comes out wrong if one of the
// four was dropped.
TEST_P(StatementsTest, UpdatesChangeWhatTheyNameAndNothingUnderAWrongSeal) {
  // check is a query on the store that returns a single value under the alias "v"; expected is
  // compared with that value after the update.
  struct Case {
    std::string method, statement, seal, check;
    Row expected;  // of the store's own type: json and ordered_json do not compare
  } cases[] = {
      {"generalUpdate1", "update Users_Info set User_Allow_Messages=0 where User_ID=1",
       "sealUpdate", "SELECT User_Allow_Messages AS \"v\" FROM Users_Info WHERE User_ID = 1", 0},
      {"generalUpdate1", "update Users_Info set Status=0 where User_ID=1", "sealUpdate",
       "SELECT Status AS \"v\" FROM Users_Info WHERE User_ID = 1", 0},
      {"generalUpdate1",
       "update Users_Info set User_Pwd='', User_Name='Sami', User_Phone='0791', "
       "User_Email='s_at_x' where User_ID=1",
       "sealUpdate", "SELECT User_Name AS \"v\" FROM Users_Info WHERE User_ID = 1", "Sami"},
      {"generalUpdate1",
       "update Users_Info set User_GPS='31.9539', User_GPS2='35.9106' where User_ID=1",
       "sealUpdate", "SELECT User_GPS2 AS \"v\" FROM Users_Info WHERE User_ID = 1", "35.9106"},
      {"generalUpdate1", "update Users_Info set User_Notes='Hello_there' where User_ID=1",
       "sealUpdate", "SELECT User_Notes AS \"v\" FROM Users_Info WHERE User_ID = 1", "Hello_there"},
      {"generalUpdate1", "update Users_Info set User_Religion=2 where User_ID=1", "sealUpdate",
       "SELECT User_Religion AS \"v\" FROM Users_Info WHERE User_ID = 1", 2},
      // The editor's pending picks, joined by "," without spaces.
      {"generalUpdate1",
       "update Users_Info set User_Gender=2,User_Have_Kids=1,User_Hijab=3,User_Fav_Color=9 "
       "where User_ID=1",
       "sealUpdate",
       "SELECT User_Gender + User_Have_Kids + User_Hijab + User_Fav_Color AS \"v\" FROM "
       "Users_Info WHERE User_ID = 1",
       15},
      // A typed year in codec form: "2005" travels as "2eb_eb_5"; an emptied box is 0.
      {"generalUpdate1", "update Users_Info set User_Birth_Year='2eb_eb_5' where User_ID=1",
       "sealUpdate", "SELECT User_Birth_Year AS \"v\" FROM Users_Info WHERE User_ID = 1", 2005},
      {"generalUpdate1", "update Users_Info set User_Height='' where User_ID=2", "sealUpdate",
       "SELECT User_Height AS \"v\" FROM Users_Info WHERE User_ID = 2", 0},
      {"generalUpdate1", "update Users_Info2 set User_Height1=160 where User_ID=1", "sealUpdate",
       "SELECT User_Height1 AS \"v\" FROM Users_Info2 WHERE User_ID = 1", 160},
      // Member 3 has no preferences row yet: the first save creates it.
      {"generalUpdate1",
       "update Users_Info2 set User_Gender=1,User_Tattoo=0,User_Height1=150,User_Weight2=80 "
       "where User_ID=3",
       "sealUpdate", "SELECT User_Weight2 AS \"v\" FROM Users_Info2 WHERE User_ID = 3", 80},
      // A range typed longer than any number keeps the save, as the largest number.
      {"generalUpdate1",
       "update Users_Info2 set User_Gender=2,User_Height2=99999999999 where User_ID=1",
       "sealUpdate", "SELECT User_Height2 AS \"v\" FROM Users_Info2 WHERE User_ID = 1", 2147483647},
      {"generalUpdate1", "update Users_Info set User_Other_Citizenships=5 where User_ID=1",
       "sealUpdate", "SELECT User_Other_Citizenships AS \"v\" FROM Users_Info WHERE User_ID = 1",
       5},
      {"generalUpdate1", "update Users_Info set User_Citizenship=3 where User_ID=1", "sealUpdate",
       "SELECT User_Citizenship AS \"v\" FROM Users_Info WHERE User_ID = 1", 3},
      {"generalUpdate1",
       "update Users_Info set Enable_Not=0, Opp_Gender_Search=1, Opp_Gender_Allow=0, "
       "Same_Country_Only=1, Same_Nat_Only=1 where User_ID=1",
       "sealUpdate", "SELECT Opp_Gender_Allow AS \"v\" FROM Users_Info WHERE User_ID = 1", 0},
      // Up to the highest fetched id only: a later message stays unread.
      {"generalUpdate1",
       "update User_Messages set Status=0 where ID<=1 and Sender_ID=2 and User_ID=1",
       "sealUpdateMsg", "SELECT COUNT(*) AS \"v\" FROM User_Messages WHERE Status = 1", 1},
      {"generalUpdate1",
       "update User_Messages set Status=0 where ID<=2 and Sender_ID=2 and User_ID=1",
       "sealUpdateMsg", "SELECT COUNT(*) AS \"v\" FROM User_Messages WHERE Status = 1", 0},
      {"generalUpdate2", "delete from User_Blocking where User_ID=3", "sealUpdate",
       "SELECT COUNT(*) AS \"v\" FROM User_Blocking", 0},
      {"generalUpdate2", "update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=2",
       "sealUpdate", "SELECT Account_Deleted AS \"v\" FROM Users_Info WHERE User_ID = 2", 1},
      {"generalUpdate2", "update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=2",
       "sealUpdate2", "SELECT Account_Deleted AS \"v\" FROM Users_Info WHERE User_ID = 2", 0},
      {"generalUpdate2",
       "update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
       "where the_Msg='room-9')",
       "sealUpdateMsg", "SELECT Approval AS \"v\" FROM User_Messages WHERE ID = 2", 1},
  };
  // Clears the way for the case that saves preferences for member 3, so that it has to create the
  // row and not just change one. It must run before the loop.
  sql("DELETE FROM Users_Info2 WHERE User_ID = 3");
  for (const auto& c : cases) {
    // Picks a valid seal that belongs to other updates. The pair matters: closing an account goes
    // with sealUpdate and reopening it with sealUpdate2, although method and columns are the same.
    const std::string wrong = c.seal == "sealUpdate" ? "sealUpdate2" : "sealUpdate";
    // Taken anew for each case, since the accepted updates before it have changed the store.
    const std::string before = snapshot();
    // The wrong seal is tried first. After the accepted call the values would already be in place,
    // and a refused call that still wrote them would go unnoticed.
    EXPECT_EQ(call(c.method, "QueryValueU", c.statement, wrong).status, 403) << c.statement;
    EXPECT_EQ(snapshot(), before) << c.statement;
    EXPECT_EQ(call(c.method, "QueryValueU", c.statement, c.seal).status, 200) << c.statement;
    // Checks the effect and not just the status, including the values the service converts on the
    // way, such as '2eb_eb_5' stored as 2005 and 99999999999 capped at 2147483647.
    EXPECT_EQ(one(c.check)["v"], c.expected) << c.statement;
  }
  // The position is also kept as numbers for the distance order.
  EXPECT_NEAR(one("SELECT User_Lat AS \"v\" FROM Users_Info WHERE User_ID = 1")["v"].get<double>(),
              31.9539, 1e-9);
}

// The app's three replacements ("[ -> [, \" -> ", ]" -> ]) applied to a reply body.
std::string unwrapLikeTheApp(std::string text) {
  // The order matters. A body wrapped as a string, "[{\"a\":1}]", first loses its opening quote,
  // then the backslashes before the inner quotes, and last its closing quote, which leaves
  // [{"a":1}].
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"[", "["}, {"\\\"", "\""}, {"]\"", "]"}}) {
    // p moves past the inserted text, so each pass goes through the body once from left to right
    // and never replaces its own output.
    for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size())
      text.replace(p, from.size(), to);
  }
  return text;
}

// Stores texts made of the very characters the replacements look for, then reads them back through
// each kind of reply that carries a name or a message. Two things must hold: the replacements find
// nothing to change, and the decoded text equals the stored one.
TEST_P(StatementsTest, TextsWithQuotesAndBracketsSurviveTheAppsUnwrapping) {
  // Texts the codec never lets through, put in by an operator or a forged request.
  const std::string name = "[\"Mo\\\"na\"]\\", message = "]\"x\"[";
  // Passed as a bound parameter, so the quotes and the backslash reach the column unchanged and
  // need no SQL escaping.
  sql("UPDATE Users_Info SET User_Name = ?1 WHERE User_ID = 2", {name});
  // Message 1 is the first row of the message select, which is ordered by ID, and the check below
  // looks at row 0.
  sql("UPDATE User_Messages SET the_Msg = ?1 WHERE ID = 1", {message});
  // key is the column of the reply that holds the text: the same name comes back as User_Name in
  // lists and as U_User_Name in a profile.
  struct Case {
    std::string method, field, value, seal, key, expected;
  } cases[] = {
      {"GeneralSQL", "QueryValueS1", kFavouritesSelect, "sealService", "User_Name", name},
      {"GeneralSQL", "QueryValueS1",
       "select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
       "Sender_ID<>1 and User_ID=1 group by Sender_ID, User_Name",
       "sealSelectMsg", "User_Name", name},
      {"GeneralSQL", "QueryValueS1",
       "select ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type from User_Messages where "
       "Status=1 and Sender_ID=2 and User_ID=1 order by ID",
       "sealSelectMsg", "the_Msg", message},
      {"getUserProfile", "L_ID_ID2", "229,@,2,@,1", "sealService", "U_User_Name", name},
      {"GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,,@,40,@,229,@,1,@,,@,,@,false", "sealService", "User_Name",
       name},
  };
  for (const auto& c : cases) {
    const auto r = call(c.method, c.field, c.value, c.seal);
    ASSERT_EQ(r.status, 200) << c.method << " " << c.key;
    // Nothing left for the replacements to change, and the rows still decode to the texts.
    EXPECT_EQ(unwrapLikeTheApp(r.body), r.body) << c.method << " " << c.key;
    // Parsing without exceptions turns a broken body into a value that is not an array, which the
    // next line reports together with the body.
    const auto decoded = nlohmann::json::parse(unwrapLikeTheApp(r.body), nullptr, false);
    ASSERT_TRUE(decoded.is_array() && !decoded.empty()) << r.body;
    EXPECT_EQ(decoded[0][c.key], c.expected) << c.method << " " << c.key;
    // The search starts at position 1, after the opening bracket, and the first bracket it meets
    // must be the last character of the body. So no text contains a plain bracket, no row holds a
    // nested array and nothing follows the closing one.
    EXPECT_EQ(r.body.find_first_of("[]", 1), r.body.size() - 1) << r.body;  // only the array's
  }
}

// Each statement carries the seal it needs on its proper method, so the 400 is about the method
// alone: an update sent as a select, a select sent as an update, and a delete sent to
// generalUpdate1.
TEST_P(StatementsTest, StatementsOnTheWrongChannelAreRefused) {
  const std::string before = snapshot();
  EXPECT_EQ(call("GeneralSQL", "QueryValueS1", "update Users_Info set Status=0 where User_ID=1",
                 "sealUpdate")
                .status,
            400);
  EXPECT_EQ(call("generalUpdate1", "QueryValueU",
                 "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1",
                 "sealSelectUser")
                .status,
            400);
  // The same statement and seal are accepted by generalUpdate2 in the updates test; only the
  // method differs here.
  EXPECT_EQ(call("generalUpdate1", "QueryValueU", "delete from User_Blocking where User_ID=3",
                 "sealUpdate")
                .status,
            400);
  // The refused update would have changed member 1's Status and the delete would have removed the
  // block from SetUp, so an equal snapshot shows that neither was carried out.
  EXPECT_EQ(snapshot(), before);
}

// Runs every test above once on each store, so both must give the same replies and the same
// effects.
INSTANTIATE_TEST_SUITE_P(Stores, StatementsTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
