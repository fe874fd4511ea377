// The web-service client on the sim backend: bodies and headers on the wire, reply unwrapping,
// the poll and its retry rules, and callbacks that must not outlive their owner.
#include "core/web_service.h"

#include <gtest/gtest.h>

#include "core/requests.h"
#include "core/state.h"
#include "core/testkit/core_testkit.h"

namespace velk {
namespace {

using velk::testing::fixture;
using velk::testing::shippedSettings;

class WebServiceTest : public ::testing::Test {
 protected:
  // The client is built from the simulated clock, network and files, so time moves only when a
  // test advances the clock.
  WebServiceTest()
      : settings(shippedSettings()), web(sim.clock, sim.http, sim.files, settings, state) {}

  // A select to GeneralSQL that records what happens to it.
  void select(const std::string& statement, Retry retry = Retry::AtOnce,
              const std::string& screen = "") {
    // The request is tied to the fixture's owner. A screen name given here also ties it to that
    // screen being the current one.
    selectFrom({owner.watch(), screen}, statement, retry);
  }
  // Each outcome has its own record: rows go to received, a reply that does not decode raises
  // failures, and a lost connection raises noConnections.
  void selectFrom(const Sender& from, const std::string& statement, Retry retry = Retry::AtOnce) {
    RequestOptions options;
    options.retry = retry;
    options.onNoConnection = [this] { ++noConnections; };
    web.select(
        from, statement, Seal::SelectGlobal, [this](const Json& rows) { received.push_back(rows); },
        [this] { ++failures; }, std::move(options));
  }
  // Names no screen, so a request sent this way is bound to the owner's lifetime alone.
  Sender from() const { return {owner.watch(), ""}; }
  // Times at which requests were sent, in clock milliseconds; the retry tests compare these to see
  // the delays.
  std::vector<std::int64_t> postTimes() {
    std::vector<std::int64_t> t;
    for (const auto& r : sim.http.requests()) t.push_back(r.atMs);
    return t;
  }

  // Members are built in the order they are declared, so sim, settings and state must stay above
  // web, which is constructed from them.
  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  // Requests hold a watch on this object and stop calling back once it is gone.
  Lifetime owner;
  int noConnections = 0, failures = 0;
  std::vector<Json> received;
};

// Every call of the table, written out: where it goes, its field and its seal.
TEST_F(WebServiceTest, EveryCallGoesToItsMethodWithItsFieldAndSeal) {
  // A call to make, with the path and the exact body it must produce.
  struct Case {
    std::function<void()> send;
    const char* path;
    const char* body;
  };
  // The clock does not move in this test, so no reply is delivered and the handler has nothing to
  // do.
  auto none = [](const Json&) {};
  // The seal follows the value with nothing in between. For selects and updates the caller picks
  // it; for call and send it comes with the method, so getLoginData2 with "d" gives
  // "Phone_UDIDs=d" and then its own seal. Note that update and updateAndForget go to
  // generalUpdate1, but update2 and updateOnce go to generalUpdate2.
  const std::vector<Case> cases = {
      {[&] { web.select(from(), "s", Seal::SelectUser, none); }, "GeneralSQL",
       "QueryValueS1=sUs4Nm9KtY1h"},
      {[&] { web.select(from(), "s", Seal::SelectGlobal, none); }, "GeneralSQL",
       "QueryValueS1=sGl2Xc7MwN5f"},
      {[&] { web.select(from(), "s", Seal::SelectCaptions, none); }, "GeneralSQL",
       "QueryValueS1=sCp6Vb3QzR8g"},
      {[&] { web.select(from(), "s", Seal::SelectMsg, none); }, "GeneralSQL",
       "QueryValueS1=sMs8Lp5DjW3i"},
      {[&] { web.select(from(), "s", Seal::Service, none); }, "GeneralSQL",
       "QueryValueS1=sSv7Qk2LmP9x"},
      {[&] { web.update(from(), "u", Seal::UpdateMsg, {}); }, "generalUpdate1",
       "QueryValueU=uUm1Zx6GhE7j"},
      {[&] { web.update2(from(), "u", Seal::Update, {}); }, "generalUpdate2",
       "QueryValueU=uUp3Rt8WnZ4c"},
      {[&] { web.updateOnce(from(), "u", Seal::Update2, {}); }, "generalUpdate2",
       "QueryValueU=uUq5Hy1BvK6d"},
      {[&] { web.updateAndForget("u", Seal::Update); }, "generalUpdate1",
       "QueryValueU=uUp3Rt8WnZ4c"},
      {[&] { web.call(from(), Method::GeneralSQLSearch, "all", none); }, "GeneralSQLSearch",
       "QueryValueMain=allSv7Qk2LmP9x"},
      {[&] { web.send(Method::generalUpdate3, "4@_#_@id"); }, "generalUpdate3",
       "UID_NotID=4@_#_@idUq5Hy1BvK6d"},
      {[&] { web.call(from(), Method::getLoginData2, "d", none); }, "getLoginData2",
       "Phone_UDIDs=dLg9Fs4JpT2e"},
      {[&] { web.call(from(), Method::insertMsg, "4#9#hi", none); }, "insertMsg",
       "I_U_C=4#9#hiSv7Qk2LmP9x"},
      {[&] { web.send(Method::favUnFav, "4#9#1"); }, "favUnFav", "U1_U2_FV=4#9#1Sv7Qk2LmP9x"},
      {[&] { web.call(from(), Method::getUserProfile, "229,@,9,@,4", none); }, "getUserProfile",
       "L_ID_ID2=229,@,9,@,4Sv7Qk2LmP9x"},
      {[&] { web.call(from(), Method::getUserProfile2, "229,@,4", none); }, "getUserProfile2",
       "L_ID=229,@,4Sv7Qk2LmP9x"},
      {[&] { web.send(Method::blockUserByUser, "4#9"); }, "blockUserByUser",
       "U1_U2=4#9Sv7Qk2LmP9x"},
      {[&] { web.send(Method::reportUserSpam, "9"); }, "reportUserSpam", "U1=9Sv7Qk2LmP9x"},
      {[&] { web.call(from(), Method::getLookupVals, "229", none); }, "getLookupVals",
       "theCountryID=229Sv7Qk2LmP9x"},
      {[&] { web.call(from(), Method::getLookupVals2, "229", none); }, "getLookupVals2",
       "theCountryID=229Sv7Qk2LmP9x"},
  };
  for (const auto& c : cases) {
    // The count taken before the call shows that each case sends exactly one request, at once, and
    // that back() is the request of this case.
    const std::size_t before = sim.http.requests().size();
    c.send();
    ASSERT_EQ(sim.http.requests().size(), before + 1) << c.body;
    const SimRequest& r = sim.http.requests().back();
    EXPECT_EQ(r.url, std::string("http://127.0.0.1:18080/webservice1.asmx/") + c.path);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.headers, WebService::headers()) << c.body;
  }
}

// The header announces a form, yet "&", "+" and "%20" go out as written. Encoding them would
// change the bytes that the service gets.
TEST_F(WebServiceTest, BodyIsFieldEqualsValueSealWithNothingEncoded) {
  const std::string value = "Select a, b from T where x='a b' and y=1 #@, %20 + & ;";
  select(value);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  const SimRequest& r = sim.http.requests()[0];
  EXPECT_EQ(r.body, "QueryValueS1=" + value + "Gl2Xc7MwN5f");
  EXPECT_EQ(r.headers, (HttpHeaders{{"accept", "application/json"},
                                    {"Content-Type", "application/x-www-form-urlencoded"},
                                    {"Accept-Language", "en-US"},
                                    {"User-Agent", "zzzz"}}));
  EXPECT_EQ(WebService::body("QueryValueMain", "all", "Sv7Qk2LmP9x"),
            "QueryValueMain=allSv7Qk2LmP9x");
}

// Three replacements run in a fixed order: a quote before "[" is dropped, an escaped quote loses
// its backslash, and a quote after "]" is dropped. In the first case they remove the opening
// quote, then unescape the inner ones, then remove the closing quote, which leaves a bare array.
TEST_F(WebServiceTest, ReplyUnwrapping) {
  struct Case {
    std::string reply, unwrapped;
  };
  const std::vector<Case> cases = {
      {R"("[{\"a\":\"1\"}]")", R"([{"a":"1"}])"},
      {R"([{"a":"1"}])", R"([{"a":"1"}])"},
      {"", ""},
      // Each replacement on its own.
      {R"(x"[y)", "x[y"},
      {R"(a\"b)", R"(a"b)"},
      {R"(x]"y)", "x]y"},
      // In order: a quote before a bracket goes first, so an escaped one keeps its backslash;
      // an escaped quote after a bracket is unescaped before the bracket rule sees it.
      {R"(\"[)", R"(\[)"},
      {R"(]\")", "]"},
      // Replaced text is not scanned again.
      {R"(""[)", R"("[)"},
      // A value that holds a quote next to a bracket is damaged in a bare array.
      {R"([{"a":"[x]"}])", R"([{"a":[x]}])"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebService::unwrapReply(c.reply), c.unwrapped) << c.reply;
}

// Replies are not handed over when they arrive but at the next poll, and polls come every 500 ms.
// This one arrives at 700 and is delivered at 1000.
TEST_F(WebServiceTest, StringFormReplyReachesTheScreenAsRowsAtTheNextPoll) {
  sim.http.expectPost("/GeneralSQL").reply(fixture("global_settings.txt")).latency(700);
  select("s");
  sim.clock.advance(999);
  EXPECT_TRUE(received.empty());  // arrived at 700, the poll at 500 saw nothing
  sim.clock.advance(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0][0]["user_Count"], "1234");
  EXPECT_EQ(sim.http.requests().size(), 1u);
}

// One retry rule with the send times it must give.
struct RetryCase {
  const char* name;
  Retry retry;
  std::vector<std::int64_t> postTimes;  // two failures, then the reply
};

class RetryRules : public WebServiceTest, public ::testing::WithParamInterface<RetryCase> {};

// The delay counts from the poll that saw the failure, not from the send. With After5s the request
// of 0 is seen to fail at 500 and goes again at 5500; that failure is seen at 6000, so the third
// goes at 11000. A lost connection runs its own handler and not the failure handler.
TEST_P(RetryRules, EachAttemptWaitsForItsOutcome) {
  sim.http.expectPost("/GeneralSQL").noConnection().times(2);
  sim.http.expectPost("/GeneralSQL").reply("[]");
  select("s", GetParam().retry);
  sim.clock.advance(30000);
  EXPECT_EQ(postTimes(), GetParam().postTimes);
  EXPECT_EQ(noConnections, 2);
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(failures, 0);
}

// The last argument turns the case name into the test's suffix, so names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Delays, RetryRules,
                         ::testing::Values(RetryCase{"AtOnce", Retry::AtOnce, {0, 500, 1000}},
                                           RetryCase{"After5s", Retry::After5s, {0, 5500, 11000}},
                                           RetryCase{
                                               "After10s", Retry::After10s, {0, 10500, 21000}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The handler still hears of the lost connection, but nothing is sent again, even after longer
// than the longest built-in delay.
TEST_F(WebServiceTest, ByCallerLeavesTheRetryToTheCaller) {
  sim.http.expectPost("/GeneralSQL").noConnection();
  select("s", Retry::ByCaller);
  sim.clock.advance(20000);
  EXPECT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(noConnections, 1);
}

// For a select any body counts as an answer, whatever its status. The page does not decode, so the
// failure handler runs and the request ends. Status requests differ: they send again after a 500.
TEST_F(WebServiceTest, Html500PageIsAFailedReplyNotANoConnection) {
  sim.http.expectPost("/GeneralSQL").reply(fixture("error_500.html"), 500);
  select("s");
  sim.clock.advance(5000);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(noConnections, 0);
  EXPECT_EQ(sim.http.requests().size(), 1u);  // no retry after a failed decode
}

// Valid JSON is not enough: an object or a text is refused just like a reply that is no JSON,
// because handlers expect an array of rows.
TEST_F(WebServiceTest, NonArrayRepliesAreFailures) {
  for (const char* body : {"{\"a\":1}", "Server busy", "\"text\""}) {
    failures = 0;
    sim.http.expectPost("/GeneralSQL").reply(body);
    select("s");
    sim.clock.advance(500);
    EXPECT_EQ(failures, 1) << body;
  }
}

// An empty body looks the same as a reply that has not come yet, so neither handler runs and
// nothing is sent again. Only a change of screen, or the end of the owner or client, stops such a
// poll.
TEST_F(WebServiceTest, EmptyBodyKeepsThePollWaitingUntilTheScreenIsLeft) {
  state.currentScreen = "intro";
  sim.http.expectPost("/GeneralSQL").reply("");
  select("s", Retry::AtOnce, "intro");
  sim.clock.advance(10000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(failures + noConnections, 0);
  EXPECT_EQ(sim.http.requests().size(), 1u);
  EXPECT_GT(sim.clock.pendingTimers(), 0u);  // still polling
  state.currentScreen = "language";
  sim.clock.advance(500);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);  // the poll stopped at its screen test
}

// The screen is tested twice. Before sending, a wrong screen means no request at all; at the poll,
// it means that the reply is dropped without a call to any handler.
TEST_F(WebServiceTest, ScreenTestStopsSendingAndPolling) {
  state.currentScreen = "home";
  select("s", Retry::AtOnce, "intro");
  EXPECT_TRUE(sim.http.requests().empty());

  // Left while the reply was on its way: nobody is called.
  state.currentScreen = "intro";
  sim.http.expectPost("/GeneralSQL").reply("[]").latency(100);
  select("s", Retry::AtOnce, "intro");
  // The reply arrives at 100, but the first poll is at 500, so the screen has already changed when
  // it is read.
  state.currentScreen = "home";
  sim.clock.advance(2000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

// The owner is held by a pointer here so that it can end while the reply is on its way. The poll
// must notice this and leave no timer behind.
TEST_F(WebServiceTest, NothingRunsOnceTheOwnerIsGone) {
  auto gone = std::make_unique<Lifetime>();
  sim.http.expectPost("/GeneralSQL").reply("[]").latency(300);
  selectFrom({gone->watch(), ""}, "s");
  gone.reset();
  sim.clock.advance(5000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

// The owner is still alive here, so its watch cannot stop the poll; the poll has to learn by other
// means that the client is gone.
TEST_F(WebServiceTest, NothingRunsOnceTheClientIsGone) {
  auto client = std::make_unique<WebService>(sim.clock, sim.http, sim.files, settings, state);
  sim.http.expectPost("/GeneralSQL").reply("[]");
  client->select(from(), "s", Seal::SelectGlobal,
                 [this](const Json& rows) { received.push_back(rows); });
  client.reset();
  sim.clock.advance(5000);  // the pending poll must not touch the freed client
  EXPECT_TRUE(received.empty());
}

// Several requests in flight at once, replies arriving in the other order: each poll reads its
// own request's reply, never a neighbour's.
TEST_F(WebServiceTest, EachRequestReadsOnlyItsOwnReply) {
  // The reply to "second" arrives at 100 and is read at 500, the one to "first" arrives at 900 and
  // is read at 1000. That gives the reversed order below.
  sim.http.expectPost("/GeneralSQL").bodyContains("first").reply(R"([{"n":"1"}])").latency(900);
  sim.http.expectPost("/GeneralSQL").bodyContains("second").reply(R"([{"n":"2"}])").latency(100);
  std::vector<std::string> got;
  for (const char* statement : {"first", "second"}) {
    // The statement is captured by value because the loop variable is gone by the time the reply
    // is read.
    web.select(from(), statement, Seal::SelectUser, [&got, statement](const Json& rows) {
      got.push_back(std::string(statement) + "=" + rows[0]["n"].get<std::string>());
    });
  }
  sim.clock.advance(2000);
  EXPECT_EQ(got, (std::vector<std::string>{"second=2", "first=1"}));
}

// An owner's requests for one thing awaited at a time: the member tapped first answers last,
// and only the reply for the one tapped last reaches the owner; its downloads go the same way.
class TestOwner : public RequestSender {
 public:
  // Keeps references only, so the client and the lifetime must outlive this object.
  TestOwner(WebService& web, const Lifetime& life) : web_(web), life_(life) {}

 protected:
  // Through this and sender() the base class learns which client to use and on whose behalf to
  // send.
  WebService& client() const override { return web_; }
  Sender sender() const override { return {life_.watch(), ""}; }

 private:
  WebService& web_;
  const Lifetime& life_;
};

TEST_F(WebServiceTest, OnlyTheReplyForWhatIsAwaitedLastArrives) {
  // The local owner hides the fixture's member of the same name, hence the explicit this.
  TestOwner owner(web, this->owner);
  // Each next() makes the requests started through earlier ones stale; requests sent through the
  // owner directly are left alone.
  AwaitedRequests profile(owner);
  sim.http.expectPost("/GeneralSQL").bodyContains("A").reply(R"([{"n":"A"}])").latency(900);
  sim.http.expectPost("/GeneralSQL").bodyContains("B").reply(R"([{"n":"B"}])").latency(100);
  sim.http.expectPost("/GeneralSQL").bodyContains("C").reply(R"([{"n":"C"}])").latency(100);
  std::vector<std::string> got;
  // Taking the base class lets the same code send through next() and through the owner. A failure
  // is recorded too, so a stale request that reported one would show up.
  auto ask = [&](RequestSender& via, const char* statement) {
    via.select(
        statement, Seal::SelectUser,
        [&got](const Json& rows) { got.push_back(rows[0]["n"].get<std::string>()); },
        [&got] { got.push_back("failed"); });
  };
  // A is stale as soon as B is asked for, so its reply at 900 reaches nobody. B and C are both
  // read at the poll at 500.
  ask(profile.next(), "A");
  ask(profile.next(), "B");
  ask(owner, "C");  // the owner's other requests are not affected
  sim.clock.advance(3000);
  EXPECT_EQ(got, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(sim.clock.pendingTimers(), 0u) << "the stale request stopped polling";

  // drop(): nothing is awaited any more, not even the last thing.
  got.clear();
  sim.http.expectPost("/GeneralSQL").bodyContains("D").reply(R"([{"n":"D"}])").latency(100);
  ask(profile.next(), "D");
  // D is dropped before its first poll, so its reply is not delivered even though nothing newer
  // replaced it.
  profile.drop();
  sim.clock.advance(3000);
  EXPECT_TRUE(got.empty());

  std::vector<bool> downloads;
  sim.http.expectDownload("a.jpg").reply("x").latency(100);
  profile.next().download(MediaBase::chatPhotos, "a.jpg",
                          [&](bool ok) { downloads.push_back(ok); });
  // A name with a path is refused, and that refusal is an outcome too: it would arrive as false if
  // this request were still awaited.
  profile.next().download(MediaBase::chatPhotos, "../a.jpg",
                          [&](bool ok) { downloads.push_back(ok); });
  // Called only to make the download above stale. That nothing was recorded also shows that a
  // refusal is reported later and not inside the call.
  profile.next();
  sim.clock.advance(3000);
  EXPECT_TRUE(downloads.empty());
}

// The marker and the status word are outcomes, not texts: a service that answers with them is
// a reply like any other.
TEST_F(WebServiceTest, ReplyBodiesThatReadLikeOutcomesAreReplies) {
  sim.http.expectPost("/GeneralSQL").reply("no internet").always();
  // The text is no array of rows, so it counts as one failed reply. Taken for a lost connection,
  // it would be sent again.
  select("s");
  sim.clock.advance(3000);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(noConnections, 0);
  EXPECT_EQ(sim.http.requests().size(), 1u);  // not sent again

  int oks = 0;
  sim.http.expectPost("/generalUpdate1").reply("no internet").always();
  // A status request succeeds by its HTTP status and ignores the body, so the same text ends in
  // success here.
  web.update(from(), "u", Seal::Update, [&] { ++oks; });
  sim.clock.advance(3000);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(sim.http.requestsTo("/generalUpdate1").size(), 1u);
}

// The lost connection is seen at the first poll, at 500, and the request goes again at that
// moment. The 204 then counts as success, with its body left unread.
TEST_F(WebServiceTest, StatusRequestOkOnSuccessAndResentAtOnceWithoutConnection) {
  sim.http.expectPost("/generalUpdate1").noConnection();
  sim.http.expectPost("/generalUpdate1").reply("<not read>", 204);
  int oks = 0;
  web.update(from(), "Update T set a=1 where User_ID=4", Seal::Update, [&] { ++oks; },
             {.onNoConnection = [this] { ++noConnections; }});
  sim.clock.advance(5000);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(noConnections, 1);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 500}));
  EXPECT_EQ(sim.http.requests()[1].body, "QueryValueU=Update T set a=1 where User_ID=4Up3Rt8WnZ4c");
}

// An error status is no saved change: a failing service is asked again after 5 s, a refusal
// ends the request at once with the refusal handlers and never runs onOk.
TEST_F(WebServiceTest, StatusRequestErrorStatuses) {
  struct Case {
    int status;
    bool retried;
  } cases[] = {{500, true}, {503, true}, {400, false}, {404, false}, {302, false}};
  // Each case gets its own platform, state and client, so a retry timer or status from one cannot
  // reach the next.
  for (const Case& c : cases) {
    SimPlatform local;
    AppState localState;
    WebService client(local.clock, local.http, local.files, settings, localState);
    int oks = 0, hooks = 0, refusals = 0, appRefusals = 0;
    // Both refusal handlers must run: this one, set once for the client, and the one given with
    // the request.
    client.setOnRefused([&] { ++appRefusals; });
    local.http.expectPost("/generalUpdate1").reply("<not read>", c.status);
    // This reply is used only when the request is sent again; for a refusal it stays unused.
    local.http.expectPost("/generalUpdate1").reply("");
    client.update(from(), "u", Seal::Update, [&] { ++oks; },
                  {.onNoConnection = [&] { ++hooks; },
                   .onRefused = [&] { ++refusals; },
                   .mirrorInStatusSlot = true});
    // Just past the poll at 500, which reads the outcome and empties the shared slot.
    local.clock.advance(600);
    EXPECT_EQ(localState.sharedStatus, "") << c.status;  // consumed, never "ok"
    EXPECT_EQ(oks, 0) << c.status;
    local.clock.advance(4000);
    EXPECT_EQ(local.http.requests().size(), 1u) << c.status;  // not at once
    // This reaches 10600. The failure seen at 500 plus the 5 s delay gives the second send at
    // 5500, and its success is read at 6000.
    local.clock.advance(6000);
    if (c.retried) {
      EXPECT_EQ(hooks, 1) << c.status;
      EXPECT_EQ(local.http.requests().size(), 2u) << c.status;
      EXPECT_EQ(local.http.requests()[1].atMs, 5500) << c.status;
      EXPECT_EQ(oks, 1) << c.status;
      EXPECT_EQ(refusals + appRefusals, 0) << c.status;
    } else {
      EXPECT_EQ(hooks, 0) << c.status;
      EXPECT_EQ(local.http.requests().size(), 1u) << c.status;
      EXPECT_EQ(oks, 0) << c.status;
      EXPECT_EQ(refusals, 1) << c.status;
      EXPECT_EQ(appRefusals, 1) << c.status;
    }
  }
}

// The profile save and the position update go out together and both report through the shared
// `sharedStatus`. The first reply arrives before the second request starts; the second start must
// not wipe it, and each poll must finish on its own request's outcome.
TEST_F(WebServiceTest, TwoOverlappingSharedStatusRequestsBothFinish) {
  // The save is answered at 100 but read only at 500. The position request starts at 200, fails at
  // 250, goes again at 700 and is answered at 1400. So both are open between 200 and 500.
  sim.http.expectPost("/generalUpdate1").bodyContains("save").reply("").latency(100);
  sim.http.expectPost("/generalUpdate1").bodyContains("position").noConnection().latency(50);
  sim.http.expectPost("/generalUpdate1").bodyContains("position").reply("").latency(700);
  std::vector<std::string> done;
  web.update(from(), "save", Seal::Update, [&] { done.push_back("save"); },
             {.mirrorInStatusSlot = true});
  sim.clock.advance(200);
  // The slot already holds the save's result although its poll has not run yet; this is the moment
  // when a second start could wipe it.
  EXPECT_EQ(state.sharedStatus, "ok");
  web.update(from(), "position", Seal::Update, [&] { done.push_back("position"); },
             {.mirrorInStatusSlot = true});
  sim.clock.advance(5000);
  EXPECT_EQ(done, (std::vector<std::string>{"save", "position"}));
  EXPECT_EQ(sim.http.requestsTo("/generalUpdate1").size(), 3u);
  EXPECT_EQ(state.sharedStatus, "");  // both consumed
}

// The reactivation has no poll and leaves its "ok" in `sharedStatus`; a later status request must
// not take it for its own success.
TEST_F(WebServiceTest, StaleOkInTheSharedSlotDoesNotPassForSuccess) {
  // Left from an earlier request. The poll at 500 finds no outcome of its own and must keep
  // waiting. The failure arrives at 1000 and the request goes again at that moment, and the same
  // follows at 2000.
  state.sharedStatus = "ok";
  sim.http.expectPost("/generalUpdate1").noConnection().latency(1000).always();
  int oks = 0;
  web.update(from(), "u", Seal::Update, [&] { ++oks; }, {.mirrorInStatusSlot = true});
  sim.clock.advance(2000);
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 1000, 2000}));  // still trying
}

// Nothing polls here, so the handler gets the outcome directly, the slot keeps its text until the
// next outcome replaces it, and a failure is not sent again.
TEST_F(WebServiceTest, StatusWithoutPollReportsOutcomeInHandlerAndSharedSlot) {
  std::vector<bool> outcomes;
  sim.http.expectPost("/generalUpdate2").noConnection();
  web.updateOnce(from(), "u", Seal::Update2, [&](bool ok) { outcomes.push_back(ok); },
                 {.mirrorInStatusSlot = true});
  sim.clock.advance(2000);
  EXPECT_EQ(state.sharedStatus, "no internet");
  sim.http.expectPost("/generalUpdate2").reply("");
  web.updateOnce(from(), "u", Seal::Update2, [&](bool ok) { outcomes.push_back(ok); },
                 {.mirrorInStatusSlot = true});
  sim.clock.advance(2000);
  EXPECT_EQ(state.sharedStatus, "ok");
  // An error status has no text of its own in the slot: it reads "no internet" just as for a lost
  // connection, and the handler gets false.
  sim.http.expectPost("/generalUpdate2").reply("", 500);
  web.updateOnce(from(), "u", Seal::Update2, [&](bool ok) { outcomes.push_back(ok); },
                 {.mirrorInStatusSlot = true});
  sim.clock.advance(2000);
  EXPECT_EQ(state.sharedStatus, "no internet");
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(sim.http.requests().size(), 3u);
}

// Without mirrorInStatusSlot the outcome goes to the handler alone, so an "ok" that another
// request left in the slot is neither read nor cleared.
TEST_F(WebServiceTest, StatusOfItsOwnLeavesTheSharedSlotAlone) {
  state.sharedStatus = "ok";
  sim.http.expectPost("/generalUpdate1").reply("");
  int oks = 0;
  web.update(from(), "u", Seal::UpdateMsg, [&] { ++oks; });
  sim.clock.advance(1000);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(state.sharedStatus, "ok");
}

TEST_F(WebServiceTest, FireAndForgetIsSentOnce) {
  sim.http.expectPost("/favUnFav").noConnection();
  sim.http.expectPost("/generalUpdate1").noConnection();
  web.send(Method::favUnFav, "4#9#1");
  web.updateAndForget("Update Users_Info set Status=0 where User_ID=4", Seal::Update);
  // Longer than the longest retry delay of 10 s, so a retry under any of the delays would have
  // shown by now.
  sim.clock.advance(20000);
  ASSERT_EQ(sim.http.requests().size(), 2u);
  EXPECT_EQ(sim.http.requests()[0].body, "U1_U2_FV=4#9#1Sv7Qk2LmP9x");
}

// Files come from another base address than the service calls, and the service headers are not
// sent with them. The handler gets only true or false; the file itself is at destPath.
TEST_F(WebServiceTest, DownloadGoesToTheTemporaryFolderUnderItsName) {
  sim.http.expectDownload("/upload/client_9.jpg").reply("jpegbytes");
  std::vector<bool> outcomes;
  web.download(from(), MediaBase::memberPhotos, "client_9.jpg",
               [&](bool ok) { outcomes.push_back(ok); });
  sim.clock.advance(100);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(sim.http.requests()[0].url, "http://127.0.0.1:18081/upload/client_9.jpg");
  EXPECT_TRUE(sim.http.requests()[0].headers.empty());
  EXPECT_EQ(sim.http.requests()[0].destPath, sim.files.path(Folder::Temporary, "client_9.jpg"));
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

// Only the address is encoded: the space becomes %20, "&" %26, "+" %2B, and the two bytes outside
// ASCII are encoded one by one. The file on disk keeps the name as given, so later lookups must
// use the plain name.
TEST_F(WebServiceTest, DownloadAddressCarriesTheNamePercentEncoded) {
  const std::string name = "a b&c+d\xD9\x85.jpg";
  sim.http.expectDownload("/upload/a%20b%26c%2Bd%D9%85.jpg").reply("jpegbytes");
  std::vector<bool> outcomes;
  web.download(from(), MediaBase::memberPhotos, name, [&](bool ok) { outcomes.push_back(ok); });
  sim.clock.advance(100);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(sim.http.requests()[0].url, "http://127.0.0.1:18081/upload/a%20b%26c%2Bd%D9%85.jpg");
  EXPECT_EQ(sim.http.requests()[0].destPath, sim.files.path(Folder::Temporary, name));
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

// The name becomes part of both an address and a file path, so slashes, a leading dot, a question
// mark and an empty name are refused. The handler hears false and no request is sent.
TEST_F(WebServiceTest, DownloadRefusesNamesThatAreNotPlainFileNames) {
  for (const char* name : {"../cred.velk", "a/b.jpg", "", "..", ".hidden", "x?y=1"}) {
    std::vector<bool> outcomes;
    web.download(from(), MediaBase::memberPhotos, name, [&](bool ok) { outcomes.push_back(ok); });
    sim.clock.advance(10);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << name;
  }
  EXPECT_TRUE(sim.http.requests().empty());
}

TEST_F(WebServiceTest, UploadSendsFileWithNameHeaderTypeAndTimeout) {
  // The upload takes its file from the temporary folder by name, so the file has to be there
  // before the call.
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "client_4.jpg", "JPEG"));
  sim.http.expectUpload("/upload.php/").reply("done");
  std::vector<UploadPhase> phases;
  // Starts as true, so the check at the end passes only if a callback really reported no error.
  bool lastError = true;
  web.upload(from(), UploadScript::memberPhotos, "client_4.jpg", "image/jpeg",
             [&](UploadPhase p, bool error) {
               phases.push_back(p);
               lastError = error;
             });
  sim.clock.advance(1000);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  const SimRequest& r = sim.http.requests()[0];
  EXPECT_EQ(r.url, "http://127.0.0.1:18081/upload.php/");
  // The name travels in a header of its own, since the body holds just the bytes of the file.
  EXPECT_EQ(r.header("filename"), "client_4.jpg");
  EXPECT_EQ(r.contentType, "image/jpeg");
  EXPECT_EQ(r.timeoutMs, 60000);
  EXPECT_EQ(r.body, "JPEG");
  // Only the first and last phases are fixed, so more may come in between without breaking this
  // test.
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), UploadPhase::Began);
  EXPECT_EQ(phases.back(), UploadPhase::Ended);
  EXPECT_FALSE(lastError);
}

// A file that cannot be read gives a single Ended with the error flag set. Began does not come
// first, so callers must not count on having seen it when they handle Ended.
TEST_F(WebServiceTest, UploadOfAMissingFileEndsWithError) {
  std::vector<std::pair<UploadPhase, bool>> phases;
  web.upload(from(), UploadScript::voiceNotes, "missing.wav", "text/plain",
             [&](UploadPhase p, bool e) { phases.emplace_back(p, e); });
  sim.clock.advance(10);
  EXPECT_EQ(phases, (std::vector<std::pair<UploadPhase, bool>>{{UploadPhase::Ended, true}}));
  EXPECT_TRUE(sim.http.requests().empty());
}

}  // namespace
}  // namespace velk
