// Messages, favourites, blocks, reports and lookup values over HTTP, on both stores.
#include <gtest/gtest.h>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

// Each test posts a value to a named method through the HTTP helpers of the fixture, then reads
// the tables with direct SQL, so the reply and the stored rows are checked separately. SetUp fills
// the store with members who differ in gender, in what they accept and in account state, and the
// expected codes rest on exactly these rows. Values are parts joined by "#". A well-formed value
// that a rule turns down still answers with a record whose F1 holds the reason, while a malformed
// one answers 400. Steps inside a test build on each other, so their order matters.
class ActionsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before rows are added.
    if (IsSkipped()) return;
    addMember(1, {{"User_Gender", 1LL}});
    addMember(2, {{"User_Gender", 2LL}});
    addMember(3, {{"User_Gender", 2LL}, {"User_Allow_Messages", 0LL}});
    addMember(4, {{"User_Gender", 1LL}, {"Opp_Gender_Allow", 0LL}});
    addMember(5, {{"User_Gender", 2LL}, {"Account_Deleted", 1LL}});
    addMember(6, {{"User_Gender", 2LL}});
    addMember(7, {{"User_Gender", 2LL}, {"Is_Blocked", 1LL}});
    // User_ID is the member who blocks and Blocked_ID the one blocked. This single row serves both
    // directions in the message test: 1 writing to 6 and 6 writing to 1 each give code 2.
    sql("INSERT INTO User_Blocking (User_ID, Blocked_ID) VALUES (6, 1)");
  }
  // Takes the first column of the first row whatever its alias, so the query must return at least
  // one row and that column must be an integer.
  long long number(const std::string& query) {
    const auto r = sql(query);
    return r[0].begin()->get<long long>();
  }
  long long messages() { return number("SELECT COUNT(*) AS \"n\" FROM User_Messages"); }
};

TEST_P(ActionsTest, InsertMsgAnswersWithTheCodeOfEachCase) {
  struct Case {
    std::string value;
    int code;
  } cases[] = {
      {"1#2#Hello_there", 1},  // a quick message
      {"1#2#Hello#1", 1},      // a text from the chat
      {"1#2#1_sent2_2026_3_9_14_5_30.jpg#2", 1},
      {"1#2#1_2026_3_9_14_5_30.wav#3", 1},
      {"1#2#17#4", 1},
      {"1#2#1_2026_3_9_14_5_30.wav#5", 1},
      {"1#2#room-42#6", 1},
      {"1#6#Hi", 2},   // 6 has blocked the sender
      {"6#1#Hi", 2},   // the sender has blocked the recipient
      {"1#3#Hi", 3},   // 3 accepts no messages
      {"1#4#Hi", 4},   // 4 refuses members of its own gender
      {"2#4#Hi", 1},   // ... but not of the other
      {"1#5#Hi", 5},   // deleted account
      {"5#1#Hi", 5},   // the sender's account is deleted
      {"1#7#Hi", 5},   // closed by the operator
      {"1#99#Hi", 5},  // no such member
  };
  for (const auto& c : cases) {
    // Counted anew for each case, since accepted messages pile up: code 1 must add exactly one row
    // and every other code none.
    const long long before = messages();
    const auto r = rows("insertMsg", "I_U_C", c.value, "sealService");
    ASSERT_EQ(r.size(), 1u) << c.value;
    EXPECT_EQ(r[0]["F1"], c.code) << c.value;
    EXPECT_EQ(messages(), before + (c.code == 1 ? 1 : 0)) << c.value;
  }
  // Ordering by ID gives insertion order. The first three cases all have code 1, so stored[0] is
  // the quick message and stored[2] the .jpg one. The quick message names no type and is stored
  // with Msg_Type 1, while the third carries "#2" and gets 2.
  const auto stored = sql(
      "SELECT the_Msg AS \"m\", Sender_ID AS \"s\", User_ID AS \"u\", Msg_Type AS \"k\", Status AS "
      "\"st\", Sent_Date AS \"d\" FROM User_Messages ORDER BY ID");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored[0]["m"], "Hello_there");
  EXPECT_EQ(stored[0]["s"], 1);
  EXPECT_EQ(stored[0]["u"], 2);
  EXPECT_EQ(stored[0]["k"], 1);
  EXPECT_EQ(stored[0]["st"], 1);
  EXPECT_EQ(stored[0]["d"], "2027-01-15 11:00:00");  // kNow shifted by the 3 hours of the row
  EXPECT_EQ(stored[2]["k"], 2);
}

// Each value breaks the format in its own way: too few or too many parts, a sender that is no
// number, a type of 0 or 7, a message to oneself, an empty text, file names with a path, a leading
// dot or the wrong extension, and an overlong text. For type 4, "32" and "abc" are refused
// although "17" passes in the test above.
TEST_P(ActionsTest, InsertMsgRefusesMalformedMessages) {
  const std::string before = snapshot();
  const std::vector<std::string> values = {"1#2",           "1#2#a#1#x",
                                           "x#2#Hi",        "1#2#Hi#7",
                                           "1#2#Hi#0",      "1#1#Hi",
                                           "1#2#",          "1#2#../x.jpg#2",
                                           "1#2#x.png#2",   "1#2#.hidden.wav#3",
                                           "1#2#a/b.wav#5", "1#2#32#4",
                                           "1#2#abc#4",     "1#2#" + std::string(9000, 'a')};
  for (const auto& value : values) {
    EXPECT_EQ(call("insertMsg", "I_U_C", value, "sealService").status, 400) << value.substr(0, 40);
  }
  EXPECT_EQ(snapshot(), before);
}

// The steps run in order on one database. Member 1 adds 2 twice and the count stays 1, member 3
// raises it to 2, then each removal is sent twice and lowers it once, ending at 0 and not below.
TEST_P(ActionsTest, FavouritesCountLikesOncePerMember) {
  struct Step {
    std::string value;
    long long favourites, liked;
  } steps[] = {
      {"1#2#1", 1, 1}, {"1#2#1", 1, 1}, {"3#2#1", 2, 2}, {"1#2#0", 1, 1},
      {"1#2#0", 1, 1}, {"3#2#0", 0, 0}, {"3#2#0", 0, 0},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(call("favUnFav", "U1_U2_FV", s.value, "sealService").status, 200) << s.value;
    EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Favored WHERE Favored_ID = 2"), s.favourites)
        << s.value;
    // User_Liked is stored apart from the Favored rows, so both are read after every step to catch
    // a counter that drifts from its rows.
    EXPECT_EQ(number("SELECT User_Liked AS \"n\" FROM Users_Info WHERE User_ID = 2"), s.liked)
        << s.value;
  }
  for (const std::string bad : {"1#2", "1#2#2", "1#1#1", "a#2#1"})
    EXPECT_EQ(call("favUnFav", "U1_U2_FV", bad, "sealService").status, 400) << bad;
}

TEST_P(ActionsTest, BlockAndReportCount) {
  EXPECT_EQ(call("blockUserByUser", "U1_U2", "1#2", "sealService").status, 200);
  EXPECT_EQ(call("blockUserByUser", "U1_U2", "1#2", "sealService").status, 200);
  EXPECT_EQ(call("blockUserByUser", "U1_U2", "3#2", "sealService").status, 200);
  // Three calls leave two rows, because the repeated "1#2" answers 200 without adding or counting
  // anything.
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM User_Blocking WHERE Blocked_ID = 2"), 2);
  EXPECT_EQ(number("SELECT User_Blocked AS \"n\" FROM Users_Info WHERE User_ID = 2"), 2);
  // Blocked: no messages either way.
  EXPECT_EQ(rows("insertMsg", "I_U_C", "2#1#Hi", "sealService")[0]["F1"], 2);

  EXPECT_EQ(call("reportUserSpam", "U1", "2", "sealService").status, 200);
  EXPECT_EQ(call("reportUserSpam", "U1", "2", "sealService").status, 200);
  // Reports differ from blocks: the value names only the reported member, and two identical calls
  // count as two, in the counter and in the rows.
  EXPECT_EQ(number("SELECT User_Reported AS \"n\" FROM Users_Info WHERE User_ID = 2"), 2);
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM User_Reports WHERE Reported_ID = 2"), 2);
  // The id must fill the whole value, so the trailing space in "2 " is enough for a 400.
  for (const std::string bad : {"", "2#3", "-1", "2 "})
    EXPECT_EQ(call("reportUserSpam", "U1", bad, "sealService").status, 400) << bad;
  for (const std::string bad : {"1", "1#1", "1#2#3"})
    EXPECT_EQ(call("blockUserByUser", "U1_U2", bad, "sealService").status, 400) << bad;
}

TEST_P(ActionsTest, LookupValuesComeAsGroupsOfTheLanguage) {
  struct Case {
    const char* method;
    const char* lang;
    std::size_t groups;
    std::string first, last;
  } cases[] = {
      {"getLookupVals", "229", 16, "User_Genders_1_en@User_Genders_2_en",
       "User_Fav_Colors_1_en@User_Fav_Colors_2_en"},
      {"getLookupVals", "241", 16, "User_Genders_1_ar@User_Genders_2_ar",
       "User_Fav_Colors_1_ar@User_Fav_Colors_2_ar"},
      {"getLookupVals2", "241", 11, "User_Genders_1_ar@User_Genders_2_ar",
       "User_Tidys_1_ar@User_Tidys_2_ar"},
      // A language without texts of its own gets the English ones.
      {"getLookupVals2", "1", 11, "User_Genders_1_en@User_Genders_2_en",
       "User_Tidys_1_en@User_Tidys_2_en"},
  };
  for (const auto& c : cases) {
    const auto r = rows(c.method, "theCountryID", c.lang, "sealService");
    ASSERT_EQ(r.size(), 1u);
    const std::string f1 = r[0]["F1"].get<std::string>();
    std::vector<std::string> groups;
    std::size_t start = 0;
    // Splits at "#" and keeps empty pieces. For "a@b#c@d" the first pass finds 3, stores "a@b" and
    // moves start to 4; the second finds nothing, stores "c@d" and stops. A stray "#" at the end
    // would add an empty group and break the count.
    for (;;) {
      const auto p = f1.find('#', start);
      groups.push_back(f1.substr(start, p == std::string::npos ? std::string::npos : p - start));
      if (p == std::string::npos) break;
      start = p + 1;
    }
    ASSERT_EQ(groups.size(), c.groups) << c.method << " " << c.lang;
    EXPECT_EQ(groups.front(), c.first);
    EXPECT_EQ(groups.back(), c.last);
  }
  EXPECT_EQ(call("getLookupVals", "theCountryID", "x", "sealService").status, 400);
}

INSTANTIATE_TEST_SUITE_P(Stores, ActionsTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
