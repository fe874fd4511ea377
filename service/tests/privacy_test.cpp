// Members' privacy on both stores: no reply carries the position of a member other than the
// caller, the blocked check answers for the caller's own id and device only, a member shut out
// by the operator can no longer act, and reports count each reporter once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "service/auth/sign_in_tokens.h"
#include "service/sql/shapes.h"
#include "service/tests/request_table.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

class PrivacyTest : public ServiceTest {
 protected:
  PrivacyTest() { tokensMode_ = "required"; }

  void SetUp() override {
    ServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (long long id = 1; id <= 3; ++id) {
      const std::string lat = position(id, 31), lon = position(id, 35);
      addMember(id, {{"User_Gender", id % 2 + 1},
                     {"User_Name", "member" + std::to_string(id)},
                     {"User_GPS", lat},
                     {"User_GPS2", lon},
                     {"User_Lat", std::stod(lat)},
                     {"User_Lon", std::stod(lon)},
                     {"Last_Login", kNow - 60}});
    }
    sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, Status) "
        "VALUES (1, 'Hi', 2, 1, 'd', 1, 1), (2, 'room-9', 2, 1, 'd', 6, 1)");
    sql("INSERT INTO Favored (User_ID, Favored_ID) VALUES (1, 2)");
  }

  // A position text of its own per member: 31.2222 for member 2 at 31.
  static std::string position(long long id, int degrees) {
    return std::to_string(degrees) + "." + std::string(4, static_cast<char>('0' + id));
  }

  HttpResult send(const Acting& a, const std::string& token) {
    return callWithToken(token, a.method, a.field, a.value, a.seal);
  }

  std::string unread(const std::string& token) {
    return std::to_string(
        callWithToken(token, "GeneralSQL", "QueryValueS1",
                      "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1",
                      "sealSelectUser")
            .status);
  }
};

TEST_P(PrivacyTest, NoReplyCarriesThePositionOfAnotherMember) {
  // The walk covers every statement shape and every named method.
  std::set<std::string> covered, methods;
  auto requests = actingForMemberOne();
  for (const auto& v : visitorsRequests()) requests.push_back(v);
  for (const auto& a : requests) {
    covered.insert(a.name);
    methods.insert(a.method);
  }
  for (const auto& shape : sql::shapeTable())
    EXPECT_TRUE(covered.count(shape.name)) << shape.name << " is not walked";
  for (const auto* m : {"GeneralSQLSearch", "insertMsg", "favUnFav", "getUserProfile",
                        "getUserProfile2", "blockUserByUser", "reportUserSpam", "getLookupVals",
                        "getLookupVals2", "generalUpdate3", "signOut"})
    EXPECT_TRUE(methods.count(m)) << m << " is not walked";

  const auto leaks = [&](const std::string& what, const std::string& body) {
    for (long long other = 2; other <= 3; ++other)
      for (const int deg : {31, 35})
        EXPECT_EQ(body.find(position(other, deg)), std::string::npos)
            << what << " carries member " << other << "'s position: " << body;
  };
  // The caller's own sign-in record holds the caller's position, and nobody else's.
  const auto own = call("getLoginData2", "Phone_UDIDs", "device-1@_#_@m@_#_@p@_#_@", "sealLogin");
  EXPECT_NE(own.body.find(position(1, 31)), std::string::npos) << own.body;
  leaks("the sign-in", own.body);
  // The lists first, before the walk changes member 1's settings: the entries keep the keys
  // the app's model expects, empty, and carry the distance.
  const Acting lists[] = {
      {"visitor list", "GeneralSQLSearch", "QueryValueMain", "all", "sealService"},
      {"member list", "GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,,@,,@,,@,,@,40,@,229,@,1,@,,@,,@,false", "sealService"},
      {"member list at a position", "GeneralSQLSearch", "QueryValueMain",
       "false,@,false,@,,@,31.1111,@,35.1111,@,,@,,@,40,@,229,@,1,@,,@,,@,false", "sealService"},
  };
  for (const auto& a : lists) {
    const auto r = send(a, a.value == "all" ? "" : signIn(1));
    ASSERT_EQ(r.status, 200) << a.name << ": " << r.body;
    leaks(a.name, r.body);
    const auto list = nlohmann::json::parse(r.body);
    ASSERT_EQ(list.size(), a.value == "all" ? 3u : 2u) << a.name << ": " << r.body;
    for (const auto& e : list) {
      EXPECT_EQ(e["User_GPS"], "") << a.name;
      EXPECT_EQ(e["User_GPS2"], "") << a.name;
      EXPECT_TRUE(e.contains("User_Distance")) << a.name;
      // Distances come rounded up to the kilometre the cards show, not to the metre.
      if (e["User_Distance"].is_number()) {
        EXPECT_EQ(e["User_Distance"].get<long long>() % 1000, 0) << a.name;
      }
    }
  }
  const auto fav = std::find_if(requests.begin(), requests.end(),
                                [](const Acting& a) { return a.name == "favourites"; });
  ASSERT_NE(fav, requests.end());
  const auto favourites = nlohmann::json::parse(send(*fav, signIn(1)).body);
  ASSERT_EQ(favourites.size(), 1u);
  EXPECT_EQ(favourites[0]["User_GPS"], "");
  for (const auto& a : requests) {
    const auto r = send(a, signIn(1));
    EXPECT_EQ(r.status, 200) << a.name << ": " << r.body;
    leaks(a.name, r.body);
  }
}

TEST_P(PrivacyTest, TheBlockedCheckAnswersOnlyForTheCallersOwnIdAndDevice) {
  sql("UPDATE Users_Info SET Is_Blocked = 1 WHERE User_ID = 2");
  const auto check = [&](const std::string& id, const std::string& device) {
    const auto r = rows("GeneralSQL", "QueryValueS1",
                        "select top 1 Is_Blocked from Users_Info where User_ID=" + id +
                            " or Phone_UDID='" + device + "'",
                        "sealSelectUser");
    return r.empty() ? std::string("none") : r[0]["Is_Blocked"].dump();
  };
  struct Case {
    const char* id;
    const char* device;
    const char* answer;
  } cases[] = {
      {"1", "device-1", "0"},     // the caller's own id and device
      {"2", "device-2", "1"},     // a shut-out member's own id and device: the blocked text
      {"1", "device-2", "none"},  // another member's device
      {"2", "device-1", "none"},  // another member's id
      {"2", "unknown", "none"},  {"9", "device-2", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.id, c.device), c.answer) << c.id << " " << c.device;
}

TEST_P(PrivacyTest, AMemberShutOutByTheOperatorNoLongerActs) {
  const std::string one = signIn(1), two = signIn(2);
  // The operator blocks by a plain update of the database.
  sql("UPDATE Users_Info SET Is_Blocked = 1 WHERE User_ID = 1");
  EXPECT_TRUE(sql("SELECT 1 AS \"x\" FROM Sign_In_Tokens WHERE User_ID = 1").empty());
  EXPECT_FALSE(sql("SELECT 1 AS \"x\" FROM Sign_In_Tokens WHERE User_ID = 2").empty());
  const std::string before = snapshot();
  for (const auto& a : actingForMemberOne()) {
    const auto r = send(a, one);
    EXPECT_EQ(r.status, 401) << a.name << ": " << r.body;
  }
  EXPECT_EQ(snapshot(), before);
  // No new token either, and the others go on.
  const auto again = rows("getLoginData2", "Phone_UDIDs", "device-1@_#_@m@_#_@p@_#_@", "sealLogin");
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(unread(two), "403");  // member 2's live token, for member 1's count
  EXPECT_EQ(callWithToken(two, "getUserProfile2", "L_ID", "229,@,2", "sealService").status, 200);

  // A token written back after the block (a restored backup) is no key either; lifting the
  // block and signing in again gives a working token.
  sql("INSERT INTO Sign_In_Tokens (Token_Hash, User_ID, Phone_UDID, Issued) VALUES (?1, 1, "
      "'device-1', 0)",
      {tokenDigest(one)});
  EXPECT_EQ(unread(one), "401");
  sql("UPDATE Users_Info SET Is_Blocked = 0 WHERE User_ID = 1");
  EXPECT_EQ(unread(signIn(1)), "200");
}

TEST_P(PrivacyTest, EachReporterCountsOnce) {
  const std::string one = signIn(1), two = signIn(2);
  const auto report = [&](const std::string& token) {
    return callWithToken(token, "reportUserSpam", "U1", "3", "sealService").status;
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(report(one), 200);
  EXPECT_EQ(report(two), 200);
  EXPECT_EQ(report(two), 200);
  EXPECT_EQ(sql("SELECT User_Reported AS \"n\" FROM Users_Info WHERE User_ID = 3")[0]["n"], 2);
  const auto reports =
      sql("SELECT Reporter_ID AS \"by\", Reported_ID AS \"of\" FROM User_Reports ORDER BY "
          "Reporter_ID");
  EXPECT_EQ(reports.dump(), R"([{"by":1,"of":3},{"by":2,"of":3}])");
}

TEST_P(PrivacyTest, AnOlderDatabaseIsUpgradedAtStart) {
  // The database as an older service left it: reports without reporters, no block trigger.
  sql("DROP INDEX User_Reports_Pair");
  sql("DROP INDEX Media_Uploads_Member");
  sql(GetParam() == StoreKind::Sqlite ? "DROP TRIGGER Users_Info_Block_Revokes"
                                      : "DROP TRIGGER users_info_block_revokes ON Users_Info");
  sql("ALTER TABLE User_Reports DROP COLUMN Reporter_ID");
  sql("ALTER TABLE Media_Uploads DROP COLUMN Bytes");
  sql("INSERT INTO User_Reports (ID, Reported_ID, Report_Time) VALUES (1, 3, 5), (2, 3, 6)");
  sql("UPDATE Users_Info SET User_Reported = 2 WHERE User_ID = 3");

  auto upgraded = startAnotherService();
  const auto on = [&](const std::string& token, const std::string& method, const std::string& field,
                      const std::string& value, const std::string& sealName) {
    return httpRequest(upgraded->port('W'), "POST", "/webservice1.asmx/" + method,
                       field + "=" + value + seal(sealName),
                       {{"Content-Type", "application/x-www-form-urlencoded"},
                        {"Authorization", "Bearer " + token}});
  };
  const std::string one = signIn(1);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(on(one, "reportUserSpam", "U1", "3", "sealService").status, 200);
  // The older reports stay and keep their count; the new reporter counts once.
  EXPECT_EQ(sql("SELECT User_Reported AS \"n\" FROM Users_Info WHERE User_ID = 3")[0]["n"], 3);
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM User_Reports")[0]["n"], 3);
  // The block trigger is back.
  sql("UPDATE Users_Info SET Is_Blocked = 1 WHERE User_ID = 1");
  EXPECT_TRUE(sql("SELECT 1 AS \"x\" FROM Sign_In_Tokens WHERE User_ID = 1").empty());
  upgraded->stop();
}

class OptionalPrivacyTest : public PrivacyTest {
 protected:
  OptionalPrivacyTest() { tokensMode_ = "optional"; }
};

TEST_P(OptionalPrivacyTest, TokenlessRequestsOfAShutOutMemberAreRefused) {
  const std::string before = snapshot();
  sql("UPDATE Users_Info SET Is_Blocked = 1 WHERE User_ID = 1");
  const std::string blocked = snapshot();
  for (const auto& a : actingForMemberOne()) {
    if (a.otherMemberMayAsk || a.name == "approval") continue;  // they name nobody
    const auto r = send(a, "");
    EXPECT_EQ(r.status, 403) << a.name << ": " << r.body;
  }
  EXPECT_EQ(snapshot(), blocked);
  sql("UPDATE Users_Info SET Is_Blocked = 0 WHERE User_ID = 1");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(unread(""), "200");
  // Reports of the older app name no reporter: each counts, as it did before tokens, while a
  // reporter with a token counts once.
  const std::string two = signIn(2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(call("reportUserSpam", "U1", "3", "sealService").status, 200);
    EXPECT_EQ(callWithToken(two, "reportUserSpam", "U1", "3", "sealService").status, 200);
  }
  EXPECT_EQ(sql("SELECT COUNT(*) AS \"n\" FROM User_Reports")[0]["n"], 3);
  EXPECT_EQ(sql("SELECT User_Reported AS \"n\" FROM Users_Info WHERE User_ID = 3")[0]["n"], 3);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrivacyTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);
INSTANTIATE_TEST_SUITE_P(Stores, OptionalPrivacyTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
