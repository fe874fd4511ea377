// Every shape's query runs on a real SQLite database built from schema.sql and has the
// effect (or returns the rows, under the reply keys) that the app relies on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "service/sql/parser.h"
#include "service/sql/schema.h"
#include "service/sql/shapes.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tests/hostile_cases.h"

namespace velk::service::sql {
namespace {

using Row = std::map<std::string, std::string>;

// 22:00 UTC on some day: with Hour_Difference 3 the service's local hour is 1.
constexpr long long kNow = 86400LL * 20000 + 22 * 3600;

// Gives a test its own in-memory SQLite database with a small cast of members. A statement goes
// through match, then run fills in the time, binds the parameters and steps the query; value reads
// the outcome with plain SQL that bypasses the matcher.
class ShapeSql : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    exec(std::string(schemaSql()));
    // The rows are chosen for their contrasts. Member 1 is the usual caller; 2 has matches in the
    // lookup tables; 3 lacks several; 4 has blocked 1, while 1 has blocked 3. Messages 1 and 5
    // share the text 'room7' but differ in Msg_Type, and message 4 goes to member 2. Expected
    // counts below depend on these rows, so adding one can change several tests.
    exec(
        "INSERT INTO Users_Info (User_ID, User_Name, Phone_UDID) VALUES (1, 'Me', 'dev1');"
        "INSERT INTO Users_Info (User_ID, User_Name, User_Gender, User_Religion, User_Hijab,"
        "  User_Marital_Status, User_Country, User_Citizenship, Last_Login, Not_ID)"
        "  VALUES (2, 'Hala', 2, 1, 2, 1, 10, 11, " +
        std::to_string(kNow - 300) +
        ", 'push2');"
        "INSERT INTO Users_Info (User_ID, User_Name, User_Gender, User_Religion,"
        "  User_Marital_Status) VALUES (3, 'Omar', 1, 1, 1);"
        "INSERT INTO Users_Info (User_ID, User_Name, Phone_UDID, Is_Blocked)"
        "  VALUES (4, 'Blocker', 'dev4', 1);"
        "INSERT INTO Users_Info2 (User_ID) VALUES (1);"
        "INSERT INTO Favored (User_ID, Favored_ID) VALUES (1, 2), (1, 3), (1, 4), (2, 1);"
        "INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (4, 1), (1, 3);"
        "INSERT INTO User_Religions VALUES (241, 1, 'R1'), (229, 1, 'R1e');"
        "INSERT INTO User_Hijabs VALUES (241, 2, 'H2');"
        "INSERT INTO User_Marital_Statuss VALUES (241, 1, 'M1');"
        "INSERT INTO Countries VALUES (10, 'a', 'Jordan', 'JO', 0, 0, 2),"
        "  (11, 'b', 'Saudi Arabia', 'SA', 0, 0, 1), (229, 'c', 'English', 'gb', 0, 1, 2),"
        "  (241, 'd', 'Arabic', 'sa', 1, 1, 1);"
        "INSERT INTO Captions VALUES (241, 2, 1, 'b'), (241, 1, 2, 'a2'), (241, 1, 1, 'a1'),"
        "  (229, 1, 1, 'e');"
        "INSERT INTO Global_Variables (ID, Hour_Difference, contactUs_E, Andriod_V, user_Count)"
        "  VALUES (1, 3, 'x_008_y', 104, 200);"
        "INSERT INTO Announcements (ID, Title, Status, Ann_Type, Country_ID) VALUES"
        "  (1, 'old', 0, 1, 241), (2, 'shown', 1, 1, 241), (3, 'next', 1, 2, 241),"
        "  (4, 'english', 1, 1, 229);"
        "INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Msg_Type, Status) VALUES"
        "  (1, 'room7', 3, 1, 1, 1), (2, 'hi', 2, 1, 1, 1), (3, 'there', 2, 1, 1, 1),"
        "  (4, 'mine', 1, 2, 1, 1), (5, 'room7', 2, 1, 6, 1), (6, 'later', 2, 1, 1, 1);");
  }
  void TearDown() override { sqlite3_close(db_); }

  void exec(const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK)
        << (err ? err : "") << "\n"
        << sql;
  }

  // Takes the match by value because fillNow writes the time into params. With the fixed kNow,
  // results that depend on the clock stay the same from run to run.
  std::vector<Row> run(Match m) {
    fillNow(m, kNow);
    sqlite3_stmt* st = nullptr;
    std::vector<Row> rows;
    // EXPECT is used since ASSERT cannot leave a function that returns a value; the null check
    // below then ends the call, as a failed prepare leaves st null.
    EXPECT_EQ(sqlite3_prepare_v2(db_, m.query.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_) << "\n"
        << m.query;
    if (!st) return rows;
    // For ?N placeholders SQLite reports the highest number, so a ?1 used twice counts once. A
    // placeholder beyond the last parameter would otherwise go unbound and be read as NULL.
    EXPECT_EQ(sqlite3_bind_parameter_count(st), static_cast<int>(m.params.size()));
    for (std::size_t i = 0; i < m.params.size(); ++i) {
      const Param& p = m.params[i];
      const int n = static_cast<int>(i + 1);
      if (p.isText)
        sqlite3_bind_text(st, n, p.text.c_str(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(st, n, p.number);
    }
    int rc;
    // rc outlives the loop so that the check after it can tell a normal end from an error; a
    // constraint failure, for example, shows up in step and not in prepare.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      Row r;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        // The pointer is null for SQL NULL and is good only until the next step, so the text is
        // copied at once. NULL becomes the word NULL, distinct from an empty string.
        const auto* v = sqlite3_column_text(st, c);
        r[sqlite3_column_name(st, c)] = v ? reinterpret_cast<const char*>(v) : "NULL";
      }
      rows.push_back(std::move(r));
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    return rows;
  }

  std::vector<Row> run(Channel ch, const std::string& statement) {
    std::string why;
    auto m = match(ch, statement, &why);
    // A refused statement fails here and yields no rows, so a test that expects an empty result
    // cannot pass by refusal.
    EXPECT_TRUE(m.has_value()) << why << "\n" << statement;
    if (!m) return {};
    return run(*m);
  }

  std::string value(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    std::string out = "<none>";
    if (sqlite3_step(st) == SQLITE_ROW) {
      const auto* v = sqlite3_column_text(st, 0);
      out = v ? reinterpret_cast<const char*>(v) : "NULL";
    }
    sqlite3_finalize(st);
    return out;
  }

  sqlite3* db_ = nullptr;
};

TEST_F(ShapeSql, UnreadCountAndListCountOnlyUnreadMessagesToTheMember) {
  auto count = run(Channel::Select,
                   "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1");
  ASSERT_EQ(count.size(), 1u);
  // Messages 1, 2, 3, 5 and 6 are unread and addressed to member 1; message 4 went from member 1
  // to member 2.
  EXPECT_EQ(count[0].at("MsgCount"), "5");
  auto list = run(Channel::Select,
                  "Select Sender_ID,User_Name,Count(*) as TheCount from MsgsV where Status=1 and "
                  "Sender_ID<>1 and User_ID=1 group by Sender_ID,User_Name");
  ASSERT_EQ(list.size(), 2u);
  // The statement asks for no order, yet rows are checked by position: sender 3 with message 1
  // comes before sender 2 with messages 2, 3, 5 and 6.
  EXPECT_EQ(list[0], (Row{{"Sender_ID", "3"}, {"User_Name", "Omar"}, {"TheCount", "1"}}));
  EXPECT_EQ(list[1], (Row{{"Sender_ID", "2"}, {"User_Name", "Hala"}, {"TheCount", "4"}}));
}

TEST_F(ShapeSql, ThreadFetchAndMarkReadLeaveLaterMessagesUnread) {
  auto rows = run(Channel::Select,
                  "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages "
                  "where Status=1 and Sender_ID=2 and User_ID=1 order by ID");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].at("ID"), "2");
  EXPECT_EQ(rows[3].at("ID"), "6");
  EXPECT_EQ(rows[0].size(), 6u);
  EXPECT_TRUE(rows[0].count("Sent_Date") && rows[0].count("Msg_Type") && rows[0].count("the_Msg"));
  // Plays the case where the app has seen messages up to 5 and 6 came later: the ID<=5 bound keeps
  // 6 unread.
  run(Channel::Update1,
      "Update User_Messages set Status=0 where ID<=5 and Sender_ID=2 and User_ID=1");
  // Messages 2, 3 and 5 are now read; 1 has another sender, 4 another recipient and 6 a higher ID.
  // The inner select fixes the order for group_concat.
  EXPECT_EQ(value("SELECT group_concat(ID) FROM (SELECT ID FROM User_Messages WHERE Status = 1 "
                  "ORDER BY ID)"),
            "1,4,6");
}

TEST_F(ShapeSql, FavouritesKeepMembersWithoutLookupTextAndDropThoseWhoBlockedTheCaller) {
  // Taken literally, the statement joins the lookup tables with plain equalities, which would drop
  // member 3 for want of a matching hijab or country. The service's query has to keep such
  // members. Blocks count in one direction here: 4 blocked 1 and disappears, while 3, blocked by
  // 1, stays in the list.
  auto rows = run(Channel::Select,
                  "Select a.User_ID,a.User_Name,a.User_Notes,a.User_GPS,a.User_Gender,"
                  "a.User_Religion,b.Loockup_Val as User_ReligionV,a.User_Birth_Year,"
                  "a.User_Height,a.User_Weight,a.User_Marital_Status,f.Loockup_Val as "
                  "User_Marital_StatusV,a.User_Country,d.Country_Symbol as User_CountryV,"
                  "a.User_Citizenship,e.Country_Symbol as User_CitizenshipV,a.User_Hijab,"
                  "c.Loockup_Val as User_HijabV,a.Not_ID,a.User_Viewed,a.User_Liked,a.Status,"
                  "a.Last_Login,DATEDIFF(minute,Last_Login, GETDATE() ) as Last_Login3,"
                  "a.User_Reported,a.User_Blocked,a.User_VIP,a.User_Allow_Messages from "
                  "Users_Info a,User_Religions b,User_Hijabs c,Countries d,Countries e,"
                  "User_Marital_Statuss f where a.User_ID in (select Favored_ID from Favored "
                  "where User_ID=1) And b.Country_ID=241 And a.User_Religion=b.Val_ID And "
                  "c.Country_ID=241 And a.User_Hijab=c.Val_ID And a.User_Country=d.Country_ID "
                  "And a.User_Citizenship=e.Country_ID And a.User_Marital_Status=f.Val_ID And "
                  "f.Country_ID=241 And a.User_ID not in (select User_ID from User_Blocking "
                  "where Blocked_ID=1)");
  ASSERT_EQ(rows.size(), 2u);  // 4 blocked the caller; 3 has no hijab text but stays
  const Row& hala = rows[0].at("User_ID") == "2" ? rows[0] : rows[1];
  const Row& omar = rows[0].at("User_ID") == "3" ? rows[0] : rows[1];
  EXPECT_EQ(hala.at("User_ReligionV"), "R1");
  EXPECT_EQ(hala.at("User_HijabV"), "H2");
  EXPECT_EQ(hala.at("User_Marital_StatusV"), "M1");
  EXPECT_EQ(hala.at("User_CountryV"), "JO");
  EXPECT_EQ(hala.at("User_CitizenshipV"), "SA");
  // Last_Login was seeded as kNow - 300 seconds, and 300 / 60 = 5 minutes.
  EXPECT_EQ(hala.at("Last_Login3"), "5");
  EXPECT_EQ(hala.at("Not_ID"), "");  // another member's push id is not handed out
  // An empty string and not NULL: run would have shown a NULL as the word NULL.
  EXPECT_EQ(omar.at("User_HijabV"), "");
  EXPECT_EQ(omar.at("User_CountryV"), "");
  EXPECT_EQ(hala.size(), 28u);
}

TEST_F(ShapeSql, GlobalSettingsGiveTheServiceLocalHour) {
  auto rows = run(Channel::Select,
                  "Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as "
                  "TheHour,Hour_Difference,contactUS_W,contactUS_Ph,contactUs_E,Andriod_V,"
                  "Apple_V,admin_Google_ID,Is_System_Active,Admin_Message,user_Count from "
                  "Global_Variables");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("TheHour"), "1");
  EXPECT_EQ(rows[0].at("Andriod_V"), "104");
  EXPECT_EQ(rows[0].at("contactUs_E"), "x_008_y");
  EXPECT_EQ(rows[0].at("user_Count"), "200");
}

TEST_F(ShapeSql, SmallSelectsReturnWhatTheirScreensRead) {
  // The flag of member 4 is answered for member 4's own id and device, never for another
  // member's id with that device.
  auto blocked =
      run(Channel::Select,
          "Select Top 1 Is_Blocked from Users_Info where User_ID=4 or Phone_UDID='dev4'");
  ASSERT_EQ(blocked.size(), 1u);
  EXPECT_EQ(blocked[0].at("Is_Blocked"), "1");
  // Read literally, the OR would find member 1 by id and member 4 by device. The query wants both
  // to fit one row, and member 1's device is dev1, so nothing comes back.
  EXPECT_TRUE(run(Channel::Select,
                  "Select Top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='dev4'")
                  .empty());
  auto notBlocked =
      run(Channel::Select,
          "Select Top 1 Is_Blocked from Users_Info where User_ID=1 or Phone_UDID='dev1'");
  ASSERT_EQ(notBlocked.size(), 1u);
  EXPECT_EQ(notBlocked[0].at("Is_Blocked"), "0");

  // Announcements 1 and 2 fail the strict ID>2 and 4 belongs to country 229, which leaves 3.
  auto ann = run(Channel::Select,
                 "Select Top 1 ID,Title,Post_Date,Status,URL,Ann_Content,Ann_Type from AnnV "
                 "where ID>2 and Status=1 and Country_ID=241 order by ID");
  ASSERT_EQ(ann.size(), 1u);
  EXPECT_EQ(ann[0].at("Title"), "next");
  EXPECT_EQ(ann[0].at("Ann_Type"), "2");

  // Seeded as b, a2, a1, so insertion order would be wrong: sorting by Lua_ID and then Phrase_ID
  // gives a1, a2, b. The caption of country 229 must not appear.
  auto caps = run(Channel::Select,
                  "Select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 "
                  "order by Lua_ID,Phrase_ID");
  ASSERT_EQ(caps.size(), 3u);
  EXPECT_EQ(caps[0].at("Phrase_Content"), "a1");
  EXPECT_EQ(caps[1].at("Phrase_Content"), "a2");
  EXPECT_EQ(caps[2].at("Lua_ID"), "2");

  auto langs = run(Channel::Select,
                   "Select Country_ID,Country_NameA,Country_NameE,Country_Symbol,RightToLeft "
                   "from Countries where ShowMe=1 Order by Order_By");
  ASSERT_EQ(langs.size(), 2u);
  EXPECT_EQ(langs[0].at("Country_ID"), "241");
  EXPECT_EQ(langs[0].at("RightToLeft"), "1");

  // Order_By puts Saudi Arabia (1) first; English and Jordan tie on 2 and are settled by name.
  // Country 241 fails the strict bound.
  auto nats = run(Channel::Select,
                  "Select Country_ID,Country_NameE,Country_Symbol from Countries where "
                  "Country_ID<241 order by Order_By,Country_NameE");
  ASSERT_EQ(nats.size(), 3u);
  EXPECT_EQ(nats[0].at("Country_NameE"), "Saudi Arabia");
  EXPECT_EQ(nats[1].at("Country_NameE"), "English");

  std::string prefCols;
  for (const auto& c : preferenceColumns())
    prefCols += (prefCols.empty() ? "" : ",") + std::string(c.name);
  auto prefs =
      run(Channel::Select, "Select Top 1 " + prefCols + " from Users_Info2 where User_ID=1");
  ASSERT_EQ(prefs.size(), 1u);
  EXPECT_EQ(prefs[0].size(), preferenceColumns().size());
  // The seed gave this row nothing but User_ID, yet the unset column reads 0 and not NULL.
  EXPECT_EQ(prefs[0].at("User_Weight2"), "0");
}

// One update, sent through the matcher, and the plain SQL that reads its effect. Expected values
// are text because value returns text; checks of several columns join them with ||, where a single
// NULL would make the whole result NULL.
struct UpdateCase {
  Channel channel;
  std::string statement;
  std::string check;  // a select of one value after the update
  std::string expected;
};

TEST_F(ShapeSql, UpdatesChangeExactlyWhatTheyName) {
  // Several expectations differ from what the statement literally says. The User_Pwd text 'pw' is
  // not stored there, so the joined result starts with an empty field. GPS texts are kept and also
  // stored as numbers: 31.9539 * 10000 reads 319539.0. The birth year '2eb_eb_5' is stored as
  // 2005. Deleting the blocks of member 1 removes 1>3 and leaves 4>1, which belongs to member 4.
  const std::vector<UpdateCase> cases = {
      {Channel::Update1, "Update Users_Info set User_Allow_Messages=0 where User_ID=1",
       "SELECT User_Allow_Messages FROM Users_Info WHERE User_ID = 1", "0"},
      {Channel::Update1, "update Users_Info set Status=0 where User_ID=2",
       "SELECT group_concat(Status) FROM Users_Info", "0,0,0,0"},
      {Channel::Update1,
       "Update Users_Info set User_Pwd='pw',User_Name='N_012_n',User_Phone='07',User_Email='e@x' "
       "where User_ID=1",
       "SELECT User_Pwd || '|' || User_Name || '|' || User_Phone || '|' || User_Email FROM "
       "Users_Info WHERE User_ID = 1",
       "|N_012_n|07|e@x"},
      {Channel::Update1,
       "Update Users_Info set User_GPS='31.9539',User_GPS2='-35.9106' where User_ID=1",
       "SELECT User_GPS || ' ' || User_GPS2 || ' ' || (User_Lat * 10000) || ' ' || "
       "(User_Lon * 10000) FROM Users_Info WHERE User_ID = 1",
       "31.9539 -35.9106 319539.0 -359106.0"},
      {Channel::Update1, "Update Users_Info set User_Birth_Year='2eb_eb_5' where User_ID=1",
       "SELECT User_Birth_Year FROM Users_Info WHERE User_ID = 1", "2005"},
      {Channel::Update1, "Update Users_Info set User_Notes='a''b' where User_ID=1",
       "SELECT User_Notes FROM Users_Info WHERE User_ID = 1", "a'b"},
      {Channel::Update1,
       "Update Users_Info set User_Gender=2,User_Have_Kids=1,User_Fav_Color=4 where User_ID=1",
       "SELECT User_Gender || User_Have_Kids || User_Fav_Color FROM Users_Info WHERE User_ID = 1",
       "214"},
      {Channel::Update1,
       "Update Users_Info2 set User_Hijab=2,User_Height1=160,User_Weight2=80 where User_ID=1",
       "SELECT User_Hijab || ' ' || User_Height1 || ' ' || User_Weight2 FROM Users_Info2",
       "2 160 80"},
      // A member without a preferences row gets one; an unknown member does not.
      {Channel::Update1, "Update Users_Info2 set User_Tidy=2,User_Weight1=50 where User_ID=2",
       "SELECT User_ID || ' ' || User_Tidy || ' ' || User_Weight1 || ' ' || User_Gender FROM "
       "Users_Info2 WHERE User_ID = 2",
       "2 2 50 0"},
      {Channel::Update1, "Update Users_Info2 set User_Tidy=2 where User_ID=99",
       "SELECT COUNT(*) FROM Users_Info2", "1"},
      {Channel::Update1, "Update Users_Info set User_Other_Citizenships=11 where User_ID=1",
       "SELECT User_Other_Citizenships FROM Users_Info WHERE User_ID = 1", "11"},
      {Channel::Update1,
       "Update Users_Info set Enable_Not=0,Opp_Gender_Search=1,Opp_Gender_Allow=0,"
       "Same_Country_Only=1,Same_Nat_Only=1 where User_ID=1",
       "SELECT Enable_Not || Opp_Gender_Search || Opp_Gender_Allow || Same_Country_Only || "
       "Same_Nat_Only FROM Users_Info WHERE User_ID = 1",
       "01011"},
      {Channel::Update2, "Delete from User_Blocking where User_ID=1",
       "SELECT group_concat(User_ID || '>' || Blocked_ID) FROM User_Blocking", "4>1"},
      {Channel::Update2, "Update Users_Info set Account_Deleted=1,Enable_Not=0 where User_ID=1",
       "SELECT Account_Deleted || Enable_Not FROM Users_Info WHERE User_ID = 1", "10"},
      {Channel::Update2, "Update Users_Info set Account_Deleted=0,Enable_Not=1 where User_ID=4",
       "SELECT Account_Deleted || Enable_Not FROM Users_Info WHERE User_ID = 4", "01"},
      // The text message 1 carries the same words as the invitation 5; only 5 is approved.
      {Channel::Update2,
       "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
       "where the_Msg='room7')",
       "SELECT group_concat(ID) FROM User_Messages WHERE Approval = 1", "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // SetUp has already run once for this test, so the open database is closed before SetUp
    // overwrites db_. GoogleTest's own TearDown closes the last one.
    TearDown();  // a fresh database for each case
    SetUp();
    run(c.channel, c.statement);
    EXPECT_EQ(value(c.check), c.expected);
  }
}

// Every table's rows, keyed by table and rowid, as text.
std::map<std::string, std::string> snapshot(sqlite3* db, std::map<std::string, long long>* owner) {
  // Names come from sqlite_master, so a table added to the schema is watched without changing this
  // code. They are gathered first because st is reused for reading the tables.
  std::vector<std::string> tables;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  std::map<std::string, std::string> out;
  for (const auto& t : tables) {
    sqlite3_prepare_v2(db, ("SELECT rowid, * FROM " + t).c_str(), -1, &st, nullptr);
    // -1 marks a table without a User_ID column; its rows then get -1 as owner, which equals no
    // member id that a statement can name.
    int userCol = -1;
    for (int c = 0; c < sqlite3_column_count(st); ++c)
      if (std::string(sqlite3_column_name(st, c)) == "User_ID") userCol = c;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      // Starts at 1 because column 0 is the rowid, which goes into the key: a row updated in place
      // keeps its key and shows a different text.
      for (int c = 1; c < sqlite3_column_count(st); ++c) {
        const auto* v = sqlite3_column_text(st, c);
        row += (v ? reinterpret_cast<const char*>(v) : "NULL") + std::string("|");
      }
      const std::string key = t + "#" + std::to_string(sqlite3_column_int64(st, 0));
      out[key] = row;
      if (owner) (*owner)[key] = userCol >= 0 ? sqlite3_column_int64(st, userCol) : -1;
    }
    sqlite3_finalize(st);
  }
  return out;
}

// Hostile payloads that the matcher accepts as data run against a real database: reads change
// nothing, and writes change no row that does not belong to the member the statement names.
TEST(HostileStatementsOnSqlite, BoundPayloadsTouchOnlyTheNamedMembersRows) {
  int bound = 0;
  for (const auto& c : hostile::loadCases()) {
    if (c.expect.rfind("bind:", 0) != 0) continue;
    SCOPED_TRACE("hostile_cases.txt line " + std::to_string(c.line));
    auto m = match(c.channel, c.statement, nullptr);
    ASSERT_TRUE(m);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Members 5 and 6 hold mirrored rows, so a payload for one that spills over shows up in the
    // other's. A new database for each case keeps one payload's effects out of the next
    // comparison.
    ASSERT_EQ(
        sqlite3_exec(db,
                     (std::string(schemaSql()) +
                      "INSERT INTO Users_Info (User_ID, User_Name) VALUES (5, 'five'), (6, 'six');"
                      "INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Msg_Type) VALUES"
                      " (1, 'room7', 9, 5, 6), (2, 'x', 9, 6, 6), (3, 'hello', 9, 5, 1);"
                      "INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (5, 6), (6, 5);"
                      "INSERT INTO Favored (User_ID, Favored_ID) VALUES (5, 6), (6, 5);")
                         .c_str(),
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    std::map<std::string, long long> ownerBefore, ownerAfter;
    const auto before = snapshot(db, &ownerBefore);
    fillNow(*m, kNow);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, m->query.c_str(), -1, &st, nullptr), SQLITE_OK);
    for (std::size_t i = 0; i < m->params.size(); ++i) {
      const Param& p = m->params[i];
      if (p.isText)
        sqlite3_bind_text(st, static_cast<int>(i + 1), p.text.c_str(),
                          static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_int64(st, static_cast<int>(i + 1), p.number);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    const auto after = snapshot(db, &ownerAfter);
    if (m->returnsRows) {
      EXPECT_EQ(before, after);
    }
    // Covers changed and added rows: an added one has no entry in before, so it too is held
    // against the named member. The owner is read from the state after the query, where an added
    // row exists.
    for (const auto& [key, row] : after) {
      auto was = before.find(key);
      if (was != before.end() && was->second == row) continue;
      EXPECT_EQ(ownerAfter[key], m->member) << "changed " << key;
    }
    // Removed rows are missing from after, so a second pass goes through before and uses the owner
    // recorded there.
    for (const auto& [key, row] : before) {
      if (!after.count(key)) {
        EXPECT_EQ(ownerBefore[key], m->member) << "removed " << key;
      }
    }
    sqlite3_close(db);
    ++bound;
  }
  // Without this the test would pass with nothing checked if the case file held no bind: entries.
  EXPECT_GT(bound, 0);
}

// Checks the shape table itself, without a statement from the app: templates must parse, and
// preparing a query makes SQLite resolve its table and column names against the schema without
// running it.
TEST(ShapeTable, EveryTemplateParsesAndEveryQueryPrepares) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, std::string(schemaSql()).c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);
  for (const auto& def : shapeTable()) {
    SCOPED_TRACE(def.name);
    for (const auto& t : def.templates) {
      std::string why;
      EXPECT_TRUE(parseText(t, &why, true).has_value()) << why;
    }
    if (!def.pick.empty()) continue;  // their queries are built per statement
    std::string q = def.query;
    // SQLite takes :name and @name alike as named parameters, so the query still prepares. The
    // loop moves on because the character at i is no longer a colon when find starts there again.
    for (std::size_t i = 0; (i = q.find(':', i)) != std::string::npos;) q[i] = '@';
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db) << "\n"
        << q;
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}

}  // namespace
}  // namespace velk::service::sql
