// The member list over HTTP, on both stores.
#include <gtest/gtest.h>

#include <set>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

using MemberListTest = ServiceTest;

// 13 fields joined by ",@,": options 1 and 2, gender fragment, position, e-mail, filter, size,
// language, caller, nationality, country, option 3.
std::string listValue(const std::string& o1, const std::string& o2, const std::string& gender,
                      const std::string& lat, const std::string& lon, const std::string& filter,
                      const std::string& lang, const std::string& me, const std::string& nat,
                      const std::string& country, const std::string& o3) {
  // The e-mail field is left empty and the size is fixed at 40. With no gender or filter, a caller
  // 1 in Amman gives "false,@,false,@,,@,31.95,@,35.91,@,,@,,@,40,@,229,@,1,@,1,@,1,@,false":
  // empty fields keep their separators, so the count stays at 13.
  return o1 + ",@," + o2 + ",@," + gender + ",@," + lat + ",@," + lon + ",@,,@," + filter +
         ",@,40,@," + lang + ",@," + me + ",@," + nat + ",@," + country + ",@," + o3;
}

// Keeps the order of the reply, so comparing the result with a vector checks the sorting as well
// as the membership.
std::vector<long long> ids(const nlohmann::json& list) {
  std::vector<long long> out;
  for (const auto& e : list) out.push_back(e["User_ID"].get<long long>());
  return out;
}

// Nine members around caller 1, each placed so that one rule of the list decides whether and where
// it appears. The expected ids in the tests below follow from these rows, so changing a position,
// status, country or height here changes several expectations at once.
class Seeded : public MemberListTest {
 protected:
  void SetUp() override {
    MemberListTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // seeding would go on in a skipped test.
    if (IsSkipped()) return;
    // The position is stored twice, as numbers and as text with six decimals: 31.95 becomes
    // "31.950000".
    auto at = [](double lat, double lon) {
      return std::map<std::string, SqlValue>{{"User_Lat", lat},
                                             {"User_Lon", lon},
                                             {"User_GPS", std::to_string(lat)},
                                             {"User_GPS2", std::to_string(lon)}};
    };
    // Works on its own copy of the map; a field given in the second argument replaces one of the
    // same name.
    auto with = [](std::map<std::string, SqlValue> m,
                   std::initializer_list<std::pair<const std::string, SqlValue>> more) {
      for (const auto& kv : more) m[kv.first] = kv.second;
      return m;
    };
    // 1: the caller in Amman, male, Jordanian living in Jordan.
    addMember(1, with(at(31.95, 35.91), {{"User_Gender", 1LL},
                                         {"User_Citizenship", 1LL},
                                         {"User_Country", 1LL},
                                         {"Last_Login", kNow}}));
    // 2: Zarqa (~20 km), online, Jordanian in Jordan, female.
    addMember(2, with(at(32.07, 36.09), {{"User_Gender", 2LL},
                                         {"Status", 1LL},
                                         {"User_Citizenship", 1LL},
                                         {"User_Country", 1LL},
                                         {"User_Marital_Status", 1LL},
                                         {"User_Hijab", 2LL},
                                         {"User_Height", 165LL},
                                         {"Last_Login", kNow - 600}}));
    // 3: Irbid (~70 km), Saudi living in Jordan, female.
    addMember(3, with(at(32.55, 35.85), {{"User_Gender", 2LL},
                                         {"User_Citizenship", 2LL},
                                         {"User_Country", 1LL},
                                         {"User_Height", 180LL}}));
    // 4: Riyadh (~1200 km), Saudi in Saudi Arabia, male, online.
    addMember(4, with(at(24.71, 46.68), {{"User_Gender", 1LL},
                                         {"Status", 1LL},
                                         {"User_Citizenship", 2LL},
                                         {"User_Country", 2LL}}));
    // 5: no position, female.
    addMember(5, {{"User_Gender", 2LL}, {"Last_Login", kNow - 60}});
    // 6: next door, but deleted. 7: next door, blocked the caller. 8: next door, blocked by the
    // caller. 9: next door, shut out by the operator.
    addMember(6, with(at(31.951, 35.911), {{"Account_Deleted", 1LL}}));
    addMember(7, at(31.951, 35.911));
    addMember(8, at(31.951, 35.911));
    addMember(9, with(at(31.951, 35.911), {{"Is_Blocked", 1LL}}));
    // The first column is the member who blocks, the second the one blocked. One row in each
    // direction shows that a block hides the pair whichever side set it.
    sql("INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (7, 1), (1, 8)");
  }
};

TEST_P(Seeded, OrdersByDistanceAndLeavesOutBlocksAndClosedAccounts) {
  // Of the nine, 1 is the caller, 6 is deleted, 7 and 8 are blocked and 9 is shut out. The rest
  // come nearest first: 2 at about 20 km, 3 at 70 km, 4 at 1200 km, then 5 without a position.
  const auto list =
      rows("GeneralSQLSearch", "QueryValueMain",
           listValue("false", "false", "", "31.95", "35.91", "", "241", "1", "1", "1", "false"),
           "sealService");
  EXPECT_EQ(ids(list), (std::vector<long long>{2, 3, 4, 5}));
  // Stops the test here if the size is wrong, because the checks below index the list up to
  // element 3.
  ASSERT_EQ(list.size(), 4u);
  // Keys the cards read.
  for (const auto* key : {"User_ID",          "User_Name",         "User_Notes",
                          "User_Distance",    "User_Gender",       "User_Birth_Year",
                          "User_Height",      "User_Weight",       "User_Marital_StatusV",
                          "User_CountryV",    "User_CitizenshipV", "User_HijabV",
                          "Last_Login3",      "User_VIP",          "User_Allow_Messages",
                          "Opp_Gender_Allow", "User_GPS",          "User_GPS2",
                          "User_Religion",    "User_ReligionV",    "User_Marital_Status",
                          "User_Country",     "User_Citizenship",  "User_Hijab",
                          "Not_ID",           "User_Viewed",       "User_Liked",
                          "Status",           "Last_Login",        "User_Reported",
                          "User_Blocked"})
    EXPECT_TRUE(list[0].contains(key)) << key;
  // Zarqa is about 20 km from Amman; the distance is in metres.
  const auto d = list[0]["User_Distance"].get<long long>();
  // From 31.95, 35.91 to 32.07, 36.09 is about 13.3 km north and 17 km east, so roughly 21.6 km in
  // a straight line; the bounds leave room for the formula used.
  EXPECT_GT(d, 19000);
  EXPECT_LT(d, 23000);
  EXPECT_GT(list[2]["User_Distance"].get<long long>(), 1000000);
  EXPECT_EQ(list[3]["User_Distance"], "");  // no position: last, without a distance
  // Member 2 last signed in at kNow - 600 seconds, which is shown as 600 / 60 = 10 minutes.
  EXPECT_EQ(list[0]["Last_Login3"], 10);
  EXPECT_EQ(list[0]["User_Marital_StatusV"], "User_Marital_Statuss_1_ar");
  EXPECT_EQ(list[0]["User_HijabV"], "User_Hijabs_2_ar");
  EXPECT_EQ(list[0]["User_CountryV"], "JO");
  // Element 1 is member 3, whose citizenship is 2 while the country is 1, so mixing up the two
  // columns would show here.
  EXPECT_EQ(list[1]["User_CitizenshipV"], "SA");
}

TEST_P(Seeded, BlocksDeletionsAndTheirUndoingMoveMembersInAndOut) {
  // The steps build on each other: each starts from the blocks and accounts the previous one left,
  // so their order matters. The list starts as 2, 3, 4, 5. Once unblocked, 8 leads it, being only
  // about 150 m from the caller, while 7 stays out because its own block of the caller still
  // stands.
  struct Step {
    std::string method, field, value, seal;
    std::vector<long long> expected;  // the caller's list afterwards
  } steps[] = {
      {"blockUserByUser", "U1_U2", "1#2", "sealService", {3, 4, 5}},
      // Unblock all (settings) lifts every block of the caller, the seeded one of 8 too.
      {"generalUpdate2",
       "QueryValueU",
       "delete from User_Blocking where User_ID=1",
       "sealUpdate",
       {8, 2, 3, 4, 5}},
      {"blockUserByUser", "U1_U2", "3#1", "sealService", {8, 2, 4, 5}},
      // ... but not the blocks others hold against the caller.
      {"generalUpdate2",
       "QueryValueU",
       "delete from User_Blocking where User_ID=1",
       "sealUpdate",
       {8, 2, 4, 5}},
      {"generalUpdate2",
       "QueryValueU",
       "update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=4",
       "sealUpdate",
       {8, 2, 5}},
      {"generalUpdate2",
       "QueryValueU",
       "update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=4",
       "sealUpdate2",
       {8, 2, 4, 5}},
  };
  for (const auto& s : steps) {
    // A refused step ends the test, since the expected lists after it assume that its change was
    // made.
    ASSERT_EQ(call(s.method, s.field, s.value, s.seal).status, 200) << s.value;
    EXPECT_EQ(ids(rows("GeneralSQLSearch", "QueryValueMain",
                       listValue("false", "false", "", "31.95", "35.91", "", "229", "1", "1", "1",
                                 "false"),
                       "sealService")),
              s.expected)
        << s.value;
  }
}

TEST_P(Seeded, ListOptionsAndSettingsNarrowTheList) {
  // Options combine by narrowing: online gives 2 and 4, living in the country gives 2 and 3, and
  // both together leave only 2. Member 5 has none of these fields seeded and drops out under each
  // option.
  struct Case {
    std::string o1, o2, o3;
    std::vector<long long> expected;
  } cases[] = {
      {"true", "false", "false", {2, 4}},  // online now
      {"false", "true", "false", {2}},     // my nationality (1)
      {"false", "false", "true", {2, 3}},  // living in my country (1)
      {"true", "false", "true", {2}},
  };
  for (const auto& c : cases) {
    const auto list = rows(
        "GeneralSQLSearch", "QueryValueMain",
        listValue(c.o1, c.o2, "", "31.95", "35.91", "", "229", "1", "1", "1", c.o3), "sealService");
    EXPECT_EQ(ids(list), c.expected) << c.o1 << c.o2 << c.o3;
  }
  // The account setting "same country only" acts like option 3 on every load.
  sql("UPDATE Users_Info SET Same_Country_Only = 1 WHERE User_ID = 1");
  // The request has all three options off and would otherwise return 2, 3, 4, 5; the stored
  // setting alone removes 4, who lives in country 2, and 5, who was seeded without a country.
  EXPECT_EQ(
      ids(rows("GeneralSQLSearch", "QueryValueMain",
               listValue("false", "false", "", "31.95", "35.91", "", "229", "1", "1", "1", "false"),
               "sealService")),
      (std::vector<long long>{2, 3}));
}

TEST_P(Seeded, GenderFragmentAndSearchFilterApply) {
  // Heights are 165 for member 2 and 180 for member 3, so 170 separates them. Member 5 was seeded
  // without a height: it fails the lower bound of 170 but passes the huge upper one. 99999999999
  // exceeds a 32-bit integer, so the last two cases also check that such a bound compares as a
  // number and does not fail the request.
  struct Case {
    std::string gender, filter;
    std::vector<long long> expected;
  } cases[] = {
      {" And a.User_Gender=2", "", {2, 3, 5}},
      {" And a.User_Gender=1", "", {4}},
      {" And a.User_Gender=2", "a.User_Height>=170", {3}},
      {"", "a.User_Marital_Status=1 And a.User_Height<=170", {2}},
      // Bounds of any length of digits, as the member typed them.
      {" And a.User_Gender=2", "a.User_Height<=99999999999", {2, 3, 5}},
      {" And a.User_Gender=2", "a.User_Height>=99999999999", {}},
  };
  for (const auto& c : cases) {
    const auto list = rows("GeneralSQLSearch", "QueryValueMain",
                           listValue("false", "false", c.gender, "31.95", "35.91", c.filter, "229",
                                     "1", "1", "1", "false"),
                           "sealService");
    EXPECT_EQ(ids(list), c.expected) << c.gender << " / " << c.filter;
  }
}

TEST_P(Seeded, WithoutAPositionTheCallersStoredOneIsUsed) {
  // Position, nationality and country are all empty here. The caller's row holds the same
  // coordinates that the other tests send, so the order must come out the same as with an explicit
  // position.
  const auto list =
      rows("GeneralSQLSearch", "QueryValueMain",
           listValue("false", "false", "", "", "", "", "229", "1", "", "", "false"), "sealService");
  EXPECT_EQ(ids(list), (std::vector<long long>{2, 3, 4, 5}));
}

TEST_P(Seeded, VisitorGetsAPublicListWithoutDistances) {
  const auto list = rows("GeneralSQLSearch", "QueryValueMain", "all", "sealService");
  const auto got = ids(list);
  // With no caller there is no one for a block to apply to, so 7 and 8 appear, and 1 does too; 6
  // and 9 stay out. The comparison uses sets because several members were seeded without a sign-in
  // time, which leaves their order open.
  EXPECT_EQ(std::set<long long>(got.begin(), got.end()),
            (std::set<long long>{1, 2, 3, 4, 5, 7, 8}));
  // Member 1 signed in at kNow, ahead of 5 at kNow - 60 and 2 at kNow - 600.
  EXPECT_EQ(got.front(), 1);  // most recent sign-in first
  for (const auto& e : list) EXPECT_EQ(e["User_Distance"], "");
}

TEST_P(Seeded, RefusesMalformedRequests) {
  const std::string before = snapshot();
  // The first two values have the wrong shape: an unknown word and 2 fields instead of 13. The
  // others spoil a single field of a valid request: an option that is neither true nor false, a
  // foreign gender fragment, a filter without a column, a latitude above 90, a longitude in
  // exponent form and a caller id with a trailing space.
  for (const std::string& value :
       {std::string("al"), std::string("true,@,false"),
        listValue("yes", "false", "", "31.95", "35.91", "", "229", "1", "1", "1", "false"),
        listValue("false", "false", " Or 1=1", "31.95", "35.91", "", "229", "1", "1", "1", "false"),
        listValue("false", "false", "", "31.95", "35.91", "1=1", "229", "1", "1", "1", "false"),
        listValue("false", "false", "", "91", "35.91", "", "229", "1", "1", "1", "false"),
        listValue("false", "false", "", "31.95", "1e3", "", "229", "1", "1", "1", "false"),
        listValue("false", "false", "", "31.95", "35.91", "", "229", "1 ", "1", "1", "false")}) {
    EXPECT_EQ(call("GeneralSQLSearch", "QueryValueMain", value, "sealService").status, 400)
        << value;
  }
  // Compares the store with its state before the loop, so a refusal that still wrote something
  // would fail.
  EXPECT_EQ(snapshot(), before);
}

// Each test runs once per store with the same expectations, so both must agree on order, distances
// and refusals.
INSTANTIATE_TEST_SUITE_P(Stores, Seeded, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeName);

}  // namespace
}  // namespace velk::service::test
