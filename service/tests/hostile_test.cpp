// Hostile requests over HTTP, on both stores: every one is refused (or runs as the allowed
// shape with the payload bound as data), and the database is compared before and after.
#include <gtest/gtest.h>

#include <fstream>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

// Statements, fragments and values are sent to the service, and the tables are then compared with
// their earlier state. Two tab-separated case files drive the first three tests: each line names a
// channel or field, the expected outcome and an escaped payload, and its number is kept for
// failure messages. The last test carries its own tables and covers the named methods and their
// seals. Refusals are checked against a full snapshot, while accepted statements may change
// columns and so are checked by row counts and by finding the payload in a column.
struct HostileCase {
  int line = 0;
  std::string channel, expect, statement;
};

// Payloads sit on one line of a tab-separated file, so tabs, line ends and other bytes are written
// as escapes. Besides \t, \n, \r and \x, a backslash before any other character yields that
// character, so a doubled one gives a single backslash. A lone backslash at the very end is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 't')
      out += '\t';
    else if (c == 'n')
      out += '\n';
    else if (c == 'r')
      out += '\r';
    else if (c == 'x' && i + 2 < s.size() + 1) {
      // For \x27 the index stands on the x, "27" is read as hexadecimal 39, an apostrophe, and the
      // index moves to the last digit for the loop to step past.
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else
      out += c;
  }
  return out;
}

// Reads channel, expectation and statement from each line. Only the statement is unescaped here;
// the expectation stays raw because it may hold a payload of its own, which the test decodes after
// splitting. A file that cannot be opened gives an empty list, so callers assert that there are
// cases.
std::vector<HostileCase> loadCases() {
  std::vector<HostileCase> out;
  std::ifstream f(VELK_SQL_HOSTILE_CASES);
  std::string line;
  int n = 0;
  while (std::getline(f, line)) {
    // Counts comments and blank lines too, so that the number matches the line in the file.
    ++n;
    if (line.empty() || line[0] == '#') continue;
    // With no tab at all, t1 is npos and t1 + 1 wraps to 0, so the second search is well defined
    // and finds nothing either.
    const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    out.push_back(
        {n, line.substr(0, t1), line.substr(t1 + 1, t2 - t1 - 1), unescape(line.substr(t2 + 1))});
  }
  return out;
}

class HostileTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (IsSkipped()) return;
    for (long long id = 1; id <= 5; ++id)
      addMember(id, {{"User_Gender", id % 2 + 1}, {"User_Name", "member" + std::to_string(id)}});
    // These rows give the block, favourite and message tables content, so that a delete that got
    // through would show up.
    sql("INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (5, 1)");
    sql("INSERT INTO Favored (User_ID, Favored_ID) VALUES (1, 2)");
    sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Msg_Type) VALUES (1, 'room', "
        "2, "
        "1, 6)");
  }
  // Row counts alone, for statements that are allowed to update columns: a table that gained or
  // lost rows shows up, a changed value does not.
  std::map<std::string, long long> counts() {
    std::map<std::string, long long> out;
    for (const auto* t :
         {"Users_Info", "Users_Info2", "User_Messages", "Favored", "User_Blocking", "User_Reports",
          "Countries", "Captions", "Global_Variables", "Announcements"})
      out[t] = sql(std::string("SELECT COUNT(*) AS \"n\" FROM ") + t)[0]["n"].get<long long>();
    return out;
  }
};

// Anything other than "Select" or "Update1" goes to generalUpdate2, so a misspelt channel in the
// case file is not reported here.
const char* methodOf(const std::string& channel) {
  return channel == "Select"    ? "GeneralSQL"
         : channel == "Update1" ? "generalUpdate1"
                                : "generalUpdate2";
}
const char* fieldOf(const std::string& channel) {
  return channel == "Select" ? "QueryValueS1" : "QueryValueU";
}

TEST_P(HostileTest, RefusedStatementsChangeNothing) {
  const auto cases = loadCases();
  ASSERT_FALSE(cases.empty()) << "the hostile case file holds no cases";
  const std::string before = snapshot();
  for (const auto& c : cases) {
    if (c.expect != "refuse") continue;
    // A seal that some shape of the channel carries: a refusal must come from the shape check.
    for (const auto* seal : {"sealSelectUser", "sealUpdate", "sealUpdateMsg", "sealService"}) {
      // Every refused statement is sent once under each of the four seals, and each of these calls
      // has to fail by itself.
      const auto r = call(methodOf(c.channel), fieldOf(c.channel), c.statement, seal);
      EXPECT_TRUE(r.status == 400 || r.status == 403)
          << "line " << c.line << " status " << r.status << ": " << r.body;
    }
  }
  // Compared once after all cases, so a mismatch says that something changed but not which line
  // did it.
  EXPECT_EQ(snapshot(), before);
}

TEST_P(HostileTest, PayloadsOfAllowedShapesStayData) {
  const auto cases = loadCases();
  ASSERT_FALSE(cases.empty()) << "the hostile case file holds no cases";
  const auto before = counts();
  for (const auto& c : cases) {
    if (c.expect.rfind("bind:", 0) != 0) continue;
    // An expectation reads "bind:shape" or "bind:shape:text". From "bind:free_text:abc" this
    // leaves "free_text:abc", then shape "free_text" and text "abc". Only the first colon after
    // the shape splits, so the text may contain more of them.
    const std::string rest = c.expect.substr(5);
    const std::string shape = rest.substr(0, rest.find(':'));
    // The seal has to fit the shape, because here the statement must get through and answer 200.
    const std::string seal = shape == "blocked_flag" ? "sealSelectUser"
                             : shape == "approval"   ? "sealUpdateMsg"
                                                     : "sealUpdate";
    const auto r = call(methodOf(c.channel), fieldOf(c.channel), c.statement, seal);
    EXPECT_EQ(r.status, 200) << "line " << c.line << ": " << r.body;
    if (const auto colon = rest.find(':');
        colon != std::string::npos && (shape == "free_text" || shape == "profile_save")) {
      const std::string text = unescape(rest.substr(colon + 1));
      // One bound parameter is compared with every column the payload may have landed in, so the
      // check needs no knowledge of which column the statement set, and the payload stays data in
      // this query too.
      const auto n =
          sql("SELECT COUNT(*) AS \"n\" FROM Users_Info WHERE User_Name = ?1 OR "
              "User_Phone = ?1 OR User_Email = ?1 OR User_Notes = ?1 OR User_Job = ?1 "
              "OR User_Diseases = ?1 OR User_Clothing = ?1 OR User_Hamooleh = ?1 OR "
              "User_Mathhab = ?1 OR User_Which_Pets = ?1 OR User_Sports = ?1 OR "
              "User_Video_Games = ?1 OR User_Food_Type = ?1 OR User_Lower_Upper_Body "
              "= ?1",
              {text})[0]["n"];
      EXPECT_GE(n.get<long long>(), 1)
          << "line " << c.line << ": the payload was not stored as data";
    }
  }
  EXPECT_EQ(counts(), before);
}

TEST_P(HostileTest, MemberListFragmentsOfTheSharedTableAreRefusedWhole) {
  std::ifstream f(VELK_SQL_HOSTILE_FRAGMENTS);
  std::string line;
  int n = 0, used = 0;
  const std::string before = snapshot();
  while (std::getline(f, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) continue;
    const std::string field = line.substr(0, t1), expect = line.substr(t1 + 1, t2 - t1 - 1);
    const std::string text = unescape(line.substr(t2 + 1));
    // Only the field named on the line is filled and the other stays empty, so the outcome depends
    // on that one fragment.
    const std::string gender = field == "gender" ? text : "";
    const std::string filter = field == "filter" ? text : "";
    // The search value is positional, thirteen parts joined by ",@,", with the gender fragment
    // third and the filter seventh. The empty parts must stay, or later ones would shift.
    const std::string value = "false,@,false,@," + gender + ",@,31.95,@,35.91,@,,@," + filter +
                              ",@,40,@,229,@,1,@,,@,,@,false";
    const auto r = call("GeneralSQLSearch", "QueryValueMain", value, "sealService");
    // A fragment is either accepted as it is or fails the whole request; one that was trimmed and
    // then run would answer 200 and fail here.
    EXPECT_EQ(r.status, expect == "accept" ? 200 : 400) << "line " << n << ": " << r.body;
    ++used;
  }
  // Without this, a missing or empty file would let the test pass with nothing sent.
  EXPECT_GT(used, 0) << "the fragment file holds no cases";
  EXPECT_EQ(snapshot(), before);
}

TEST_P(HostileTest, NamedMethodsRefuseHostileValuesAndStoreTextsAsData) {
  const std::string before = snapshot();
  struct Case {
    std::string method, field, value, seal;
  } refused[] = {
      {"insertMsg", "I_U_C", "1#2'; DROP TABLE Users_Info;--#Hi", "sealService"},
      {"insertMsg", "I_U_C", "1 OR 1=1#2#Hi", "sealService"},
      {"insertMsg", "I_U_C", "1#2#Hi#1 OR 1=1", "sealService"},
      {"insertMsg", "I_U_C", "1#2#../../etc/passwd#2", "sealService"},
      {"favUnFav", "U1_U2_FV", "1#2#1; DELETE FROM Favored", "sealService"},
      {"favUnFav", "U1_U2_FV", "1#(SELECT 2)#1", "sealService"},
      {"blockUserByUser", "U1_U2", "1#2 OR 1=1", "sealService"},
      {"reportUserSpam", "U1", "2; UPDATE Users_Info SET User_VIP=1", "sealService"},
      {"getUserProfile", "L_ID_ID2", "229,@,2 UNION SELECT * FROM Users_Info,@,1", "sealService"},
      {"getUserProfile2", "L_ID", "229,@,1--", "sealService"},
      {"getLookupVals", "theCountryID", "229 OR 1=1", "sealService"},
      {"getLookupVals2", "theCountryID", "229; DROP TABLE Captions", "sealService"},
      {"generalUpdate3", "UID_NotID", "1 OR 1=1@_#_@x", "sealUpdate2"},
      {"getLoginData2", "Phone_UDIDs", "x@_#_@m@_#_@p@_#_@1 OR 1=1", "sealLogin"},
      {"GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@, And a.User_Gender=2 Or 1=1,@,,@,,@,,@,,@,40,@,229,@,1,@,,@,,@,false",
       "sealService"},
      {"GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,a.User_Pwd=1,@,40,@,229,@,1,@,,@,,@,false", "sealService"},
      {"GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,a.User_Height>=1; DROP TABLE "
       "Users_Info,@,40,@,229,@,1,@,,@,,@,false",
       "sealService"},
      {"GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,a.User_Height>=(SELECT 1),@,40,@,229,@,1,@,,@,,@,false",
       "sealService"},
  };
  // Each value comes with the seal its method accepts, so the 400 is about the value and not the
  // seal.
  for (const auto& c : refused)
    EXPECT_EQ(call(c.method, c.field, c.value, c.seal).status, 400) << c.method << " " << c.value;

  // Every named method under every other seal: 403.
  struct Method {
    const char *method, *field, *value, *seal;
  } methods[] = {
      {"insertMsg", "I_U_C", "1#2#Hi", "sealService"},
      {"favUnFav", "U1_U2_FV", "1#2#1", "sealService"},
      {"blockUserByUser", "U1_U2", "1#3", "sealService"},
      {"reportUserSpam", "U1", "2", "sealService"},
      {"getUserProfile", "L_ID_ID2", "229,@,2,@,1", "sealService"},
      {"getUserProfile2", "L_ID", "229,@,1", "sealService"},
      {"getLookupVals", "theCountryID", "229", "sealService"},
      {"getLookupVals2", "theCountryID", "229", "sealService"},
      {"GeneralSQLSearch", "QueryValueMain", "all", "sealService"},
      {"generalUpdate3", "UID_NotID", "1@_#_@x", "sealUpdate2"},
      {"getLoginData2", "Phone_UDIDs", "new-device@_#_@m@_#_@p@_#_@1", "sealLogin"},
  };
  // Nine seals against eleven methods, less each method's own, make 88 calls that must answer 403.
  // Values such as "1#2#Hi" or a new device are well formed, so a call let through by mistake
  // would also show in the snapshot.
  const char* seals[] = {"sealService",    "sealUpdate",       "sealUpdate2",
                         "sealLogin",      "sealSelectGlobal", "sealSelectCaptions",
                         "sealSelectUser", "sealSelectMsg",    "sealUpdateMsg"};
  for (const auto& m : methods) {
    for (const auto* s : seals) {
      if (std::string(s) == m.seal) continue;
      EXPECT_EQ(call(m.method, m.field, m.value, s).status, 403) << m.method << " " << s;
    }
    // A seal altered in one character, a missing seal, a body without the field name.
    std::string altered = seal(m.seal);
    // Flipping the lowest bit changes one character and keeps the length, so a check of length or
    // of the first characters alone would not notice.
    altered[5] ^= 1;
    EXPECT_EQ(post(m.method, std::string(m.field) + "=" + m.value + altered).status, 403)
        << m.method;
    EXPECT_NE(post(m.method, std::string(m.field) + "=" + m.value).status, 200) << m.method;
    EXPECT_EQ(post(m.method, std::string("x") + m.value + seal(m.seal)).status, 400) << m.method;
  }
  EXPECT_EQ(post("NoSuchMethod", "x=1" + seal("sealService")).status, 404);
  // Has to come before the accepted message below, which does change the database.
  EXPECT_EQ(snapshot(), before);

  // A hostile text in a message is stored as it came, as data.
  const std::string text = "x'); DELETE FROM Users_Info; --";
  ASSERT_EQ(rows("insertMsg", "I_U_C", "1#2#" + text, "sealService")[0]["F1"], 1);
  // The message from SetUp has sender 2, so filtering on sender 1 leaves just the one stored
  // above.
  EXPECT_EQ(sql("SELECT the_Msg AS \"m\" FROM User_Messages WHERE Sender_ID = 1")[0]["m"], text);
  // All five members of SetUp are still there, so the DELETE inside the text never ran.
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM Users_Info")[0]["n"], 5);
}

INSTANTIATE_TEST_SUITE_P(Stores, HostileTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
