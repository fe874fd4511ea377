// The unread counter's cadence and its reaction to each kind of reply.
#include "core/unread_counter.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/testkit/core_testkit.h"
#include "core/web_service.h"

namespace velk {
namespace {

using velk::testing::fixture;
using velk::testing::shippedSettings;
using velk::testing::valueOf;

class UnreadCounterTest : public ::testing::Test {
 protected:
  UnreadCounterTest()
      : settings(shippedSettings()),
        web(sim.clock, sim.http, sim.files, settings, state),
        counter(web, sim.clock, state) {}

  std::vector<std::int64_t> postTimes() {
    std::vector<std::int64_t> t;
    for (const auto& r : sim.http.requests()) t.push_back(r.atMs);
    return t;
  }

  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  UnreadCounter counter;
};

TEST_F(UnreadCounterTest, SendsNothingUntilSignedInThenCountsWithinFiveSeconds) {
  sim.http.expectPost("/GeneralSQL").reply(fixture("unread_3.txt")).always();
  counter.start();
  sim.clock.advance(12000);
  EXPECT_TRUE(sim.http.requests().empty());
  state.user.id = "42";
  sim.clock.advance(5000);  // the pass at 15000 sees the id
  ASSERT_EQ(sim.http.requests().size(), 1u);
  const auto& body = sim.http.requests()[0].body;
  EXPECT_EQ(valueOf(body, "QueryValueS1"),
            "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=42");
  EXPECT_EQ(body.substr(body.size() - 11), "Us4Nm9KtY1h");  // sealSelectUser
  sim.clock.advance(500);
  EXPECT_EQ(state.unreadMessageCount, 3);
  // Replaced, never added to: the next passes keep it at 3, about every 5.5 s.
  sim.clock.advance(11000);
  EXPECT_EQ(state.unreadMessageCount, 3);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{15000, 20500, 26000}));
}

TEST_F(UnreadCounterTest, RepliesThatDoNotGiveACountSetZero) {
  for (const char* name : {"not_json.txt", "no_rows.txt", "blocked_missing.txt", "error_500.html",
                           "rows_not_objects.txt"}) {
    AppState fresh;
    fresh.user.id = "42";
    fresh.unreadMessageCount = 9;
    WebService client(sim.clock, sim.http, sim.files, settings, fresh);
    UnreadCounter c(client, sim.clock, fresh);
    sim.http.expectPost("/GeneralSQL").reply(fixture(name));
    c.checkMsgs();
    sim.clock.advance(500);
    EXPECT_EQ(fresh.unreadMessageCount, 0) << name;
  }
}

TEST_F(UnreadCounterTest, OfflineKeepsTheLastCountAndTriesEveryFiveSeconds) {
  state.user.id = "42";
  state.unreadMessageCount = 4;
  sim.http.expectPost("/GeneralSQL").noConnection().times(3);
  sim.http.expectPost("/GeneralSQL").reply(fixture("unread_3.txt"));
  counter.checkMsgs();
  sim.clock.advance(16900);
  EXPECT_EQ(state.unreadMessageCount, 4);
  sim.clock.advance(100);  // the poll after the fourth request, at 17000
  EXPECT_EQ(state.unreadMessageCount, 3);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 5500, 11000, 16500}));
}

TEST_F(UnreadCounterTest, AnEmptyReplyCountsZeroAndTheCounterGoesOn) {
  // No screen change would ever end a poll that waits for this reply, so without this the
  // count would freeze for the rest of the run.
  state.user.id = "42";
  state.unreadMessageCount = 4;
  sim.http.expectPost("/GeneralSQL").reply("");
  sim.http.expectPost("/GeneralSQL").reply(fixture("unread_3.txt"));
  counter.checkMsgs();
  sim.clock.advance(500);
  EXPECT_EQ(state.unreadMessageCount, 0);
  sim.clock.advance(5500);
  EXPECT_EQ(state.unreadMessageCount, 3);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 5500}));
}

TEST_F(UnreadCounterTest, AnIdThatIsNotDigitsIsNeverSent) {
  state.user.id = "42 or 1=1";
  counter.checkMsgs();
  sim.clock.advance(20000);
  EXPECT_TRUE(sim.http.requests().empty());
}

}  // namespace
}  // namespace velk
