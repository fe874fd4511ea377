// The web-service client on the sim backend: bodies and headers on the wire, reply unwrapping,
// the poll and its retry rules, and callbacks that must not outlive their owner.
#include "core/web_service.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/testkit/core_testkit.h"

namespace velk {
namespace {

using velk::testing::fixture;
using velk::testing::shippedSettings;

class WebServiceTest : public ::testing::Test {
 protected:
  WebServiceTest()
      : settings(shippedSettings()), web(sim.clock, sim.http, sim.files, settings, state) {}

  // A data request to GeneralSQL that records what happens to it.
  DataRequest request(const std::string& statement, Retry retry = Retry::AtOnce) {
    DataRequest r;
    r.url = web.urls().selectWS;
    r.field = "QueryValueS1";
    r.value = statement;
    r.seal = web.seals().sealSelectGlobal;
    r.slot = slot;
    r.retry = retry;
    r.onNoConnection = [this] { ++noConnections; };
    r.onFailed = [this] { ++failures; };
    r.onRows = [this](const Json& rows) { received.push_back(rows); };
    return r;
  }
  std::vector<std::int64_t> postTimes() {
    std::vector<std::int64_t> t;
    for (const auto& r : sim.http.requests()) t.push_back(r.atMs);
    return t;
  }

  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  Lifetime owner;
  ReplySlot slot;
  int noConnections = 0, failures = 0;
  std::vector<Json> received;
};

TEST_F(WebServiceTest, UrlsAreMainUrlPlusMethod) {
  EXPECT_EQ(web.urls().selectWS, "http://127.0.0.1:18080/webservice1.asmx/GeneralSQL");
  EXPECT_EQ(web.urls().selectLogin2, "http://127.0.0.1:18080/webservice1.asmx/getLoginData2");
  EXPECT_EQ(web.urls().UpdateWS2, "http://127.0.0.1:18080/webservice1.asmx/generalUpdate2");
  EXPECT_EQ(web.urls().getLookupVals2, "http://127.0.0.1:18080/webservice1.asmx/getLookupVals2");
  EXPECT_EQ(web.seals().sealSelectCaptions, "Cp6Vb3QzR8g");
}

TEST_F(WebServiceTest, BodyIsFieldEqualsValueSealWithNothingEncoded) {
  const std::string value = "Select a, b from T where x='a b' and y=1 #@, %20 + & ;";
  web.data(owner.watch(), request(value));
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

TEST_F(WebServiceTest, StringFormReplyReachesTheScreenAsRowsAtTheNextPoll) {
  sim.http.expectPost("/GeneralSQL").reply(fixture("global_settings.txt")).latency(700);
  web.data(owner.watch(), request("s"));
  sim.clock.advance(999);
  EXPECT_TRUE(received.empty());  // arrived at 700, the poll at 500 saw nothing
  sim.clock.advance(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0][0]["user_Count"], "1234");
  EXPECT_TRUE(slot.empty());
  EXPECT_EQ(sim.http.requests().size(), 1u);
}

struct RetryCase {
  const char* name;
  Retry retry;
  std::vector<std::int64_t> postTimes;  // two failures, then the reply
};

class RetryRules : public WebServiceTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryRules, EachAttemptWaitsForItsOutcome) {
  sim.http.expectPost("/GeneralSQL").noConnection().times(2);
  sim.http.expectPost("/GeneralSQL").reply("[]");
  web.data(owner.watch(), request("s", GetParam().retry));
  sim.clock.advance(30000);
  EXPECT_EQ(postTimes(), GetParam().postTimes);
  EXPECT_EQ(noConnections, 2);
  EXPECT_EQ(received.size(), 1u);
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Delays, RetryRules,
                         ::testing::Values(RetryCase{"AtOnce", Retry::AtOnce, {0, 500, 1000}},
                                           RetryCase{"After5s", Retry::After5s, {0, 5500, 11000}},
                                           RetryCase{
                                               "After10s", Retry::After10s, {0, 10500, 21000}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebServiceTest, ByCallerLeavesTheRetryToTheCaller) {
  sim.http.expectPost("/GeneralSQL").noConnection();
  web.data(owner.watch(), request("s", Retry::ByCaller));
  sim.clock.advance(20000);
  EXPECT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(noConnections, 1);
}

TEST_F(WebServiceTest, Html500PageIsAFailedReplyNotANoConnection) {
  sim.http.expectPost("/GeneralSQL").reply(fixture("error_500.html"), 500);
  web.data(owner.watch(), request("s"));
  sim.clock.advance(5000);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(noConnections, 0);
  EXPECT_EQ(sim.http.requests().size(), 1u);  // no retry after a failed decode
}

TEST_F(WebServiceTest, NonArrayRepliesAreFailures) {
  for (const char* body : {"{\"a\":1}", "Server busy", "\"text\""}) {
    failures = 0;
    sim.http.expectPost("/GeneralSQL").reply(body);
    web.data(owner.watch(), request("s"));
    sim.clock.advance(500);
    EXPECT_EQ(failures, 1) << body;
  }
}

TEST_F(WebServiceTest, EmptyBodyKeepsThePollWaitingUntilTheScreenIsLeft) {
  state.sceneName = "intro";
  sim.http.expectPost("/GeneralSQL").reply("");
  DataRequest r = request("s");
  r.screen = "intro";
  web.data(owner.watch(), std::move(r));
  sim.clock.advance(10000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(failures + noConnections, 0);
  EXPECT_EQ(sim.http.requests().size(), 1u);
  EXPECT_GT(sim.clock.pendingTimers(), 0u);  // still polling
  state.sceneName = "language";
  sim.clock.advance(500);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);  // the poll stopped at its screen test
}

TEST_F(WebServiceTest, ScreenTestStopsSendingAndPolling) {
  state.sceneName = "home";
  DataRequest r = request("s");
  r.screen = "intro";
  web.data(owner.watch(), std::move(r));
  EXPECT_TRUE(sim.http.requests().empty());

  // Left while the reply was on its way: the slot keeps it and nobody is called.
  state.sceneName = "intro";
  sim.http.expectPost("/GeneralSQL").reply("[]").latency(100);
  DataRequest r2 = request("s");
  r2.screen = "intro";
  web.data(owner.watch(), std::move(r2));
  state.sceneName = "home";
  sim.clock.advance(2000);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(slot.text(), "[]");
}

TEST_F(WebServiceTest, NothingRunsOnceTheOwnerIsGone) {
  auto gone = std::make_unique<Lifetime>();
  sim.http.expectPost("/GeneralSQL").reply("[]").latency(300);
  web.data(gone->watch(), request("s"));
  gone.reset();
  sim.clock.advance(5000);
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(slot.empty());  // the late reply was not even stored
}

TEST_F(WebServiceTest, NothingRunsOnceTheClientIsGone) {
  auto client = std::make_unique<WebService>(sim.clock, sim.http, sim.files, settings, state);
  sim.http.expectPost("/GeneralSQL").reply("[]");
  client->data(owner.watch(), request("s"));
  client.reset();
  sim.clock.advance(5000);  // the pending poll must not touch the freed client
  EXPECT_TRUE(received.empty());
}

TEST_F(WebServiceTest, StatusRequestOkOnAnyReplyAndResentAtOnceWithoutConnection) {
  sim.http.expectPost("/generalUpdate1").noConnection();
  sim.http.expectPost("/generalUpdate1").reply("<not read>", 500);
  int oks = 0;
  StatusRequest r;
  r.url = web.urls().UpdateWS;
  r.field = "QueryValueU";
  r.value = "Update T set a=1 where User_ID=4";
  r.seal = web.seals().sealUpdate;
  r.slot = slot;
  r.onOk = [&] { ++oks; };
  web.status(owner.watch(), r);
  sim.clock.advance(5000);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 500}));
  EXPECT_TRUE(slot.empty());
  EXPECT_EQ(sim.http.requests()[1].body, "QueryValueU=Update T set a=1 where User_ID=4Up3Rt8WnZ4c");
}

TEST_F(WebServiceTest, StaleOkInASharedStatusSlotDoesNotPassForSuccess) {
  slot.text() = "ok";  // left by a request without a poll
  // The failure arrives after the first poll, which must not take the old "ok" for it.
  sim.http.expectPost("/generalUpdate1").noConnection().latency(1000).always();
  int oks = 0;
  StatusRequest r;
  r.url = web.urls().UpdateWS;
  r.field = "QueryValueU";
  r.value = "u";
  r.seal = web.seals().sealUpdate;
  r.slot = slot;
  r.onOk = [&] { ++oks; };
  web.status(owner.watch(), r);
  sim.clock.advance(2000);
  EXPECT_EQ(oks, 0);
  EXPECT_EQ(postTimes(), (std::vector<std::int64_t>{0, 1000, 2000}));  // still trying
}

TEST_F(WebServiceTest, StatusOnceReportsOutcomeInSlotAndHandler) {
  std::vector<bool> outcomes;
  StatusRequest r;
  r.url = web.urls().UpdateWS2;
  r.field = "QueryValueU";
  r.value = "u";
  r.seal = web.seals().sealUpdate2;
  r.slot = slot;
  sim.http.expectPost("/generalUpdate2").noConnection();
  web.statusOnce(owner.watch(), r, [&](bool ok) { outcomes.push_back(ok); });
  sim.clock.advance(2000);
  EXPECT_EQ(slot.text(), "no internet");
  sim.http.expectPost("/generalUpdate2").reply("");
  web.statusOnce(owner.watch(), r, [&](bool ok) { outcomes.push_back(ok); });
  sim.clock.advance(2000);
  EXPECT_EQ(slot.text(), "ok");
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(sim.http.requests().size(), 2u);
}

TEST_F(WebServiceTest, FireAndForgetIsSentOnce) {
  sim.http.expectPost("/favUnFav").noConnection();
  web.fireAndForget(web.urls().favUnFav, "U1_U2_FV", "4#9#1", web.seals().sealService);
  sim.clock.advance(20000);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(sim.http.requests()[0].body, "U1_U2_FV=4#9#1Sv7Qk2LmP9x");
}

TEST_F(WebServiceTest, DownloadGoesToTheTemporaryFolderUnderItsName) {
  sim.http.expectDownload("/upload/client_9.jpg").reply("jpegbytes");
  std::vector<bool> outcomes;
  web.download(owner.watch(), web.urls().mainURL2, "client_9.jpg",
               [&](bool ok) { outcomes.push_back(ok); });
  sim.clock.advance(100);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  EXPECT_EQ(sim.http.requests()[0].url, "http://127.0.0.1:18081/upload/client_9.jpg");
  EXPECT_TRUE(sim.http.requests()[0].headers.empty());
  EXPECT_EQ(sim.http.requests()[0].destPath, sim.files.path(Folder::Temporary, "client_9.jpg"));
  EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(WebServiceTest, DownloadHandsBackTheCallersContext) {
  struct Where {
    int row;
    std::string name;
  };
  sim.http.expectDownload("/upload/a.jpg").reply("x");
  sim.http.expectDownload("/upload/b.jpg").noConnection();
  std::vector<std::pair<int, bool>> outcomes;
  for (const auto& w : {Where{3, "a.jpg"}, Where{7, "b.jpg"}}) {
    web.download<Where>(owner.watch(), web.urls().mainURL2, w.name, w,
                        [&](const Where& ctx, bool ok) { outcomes.emplace_back(ctx.row, ok); });
  }
  sim.clock.advance(100);
  EXPECT_EQ(outcomes, (std::vector<std::pair<int, bool>>{{3, true}, {7, false}}));
}

TEST_F(WebServiceTest, DownloadRefusesNamesThatAreNotPlainFileNames) {
  for (const char* name : {"../cred.velk", "a/b.jpg", "", "..", ".hidden", "x?y=1"}) {
    std::vector<bool> outcomes;
    web.download(owner.watch(), web.urls().mainURL2, name,
                 [&](bool ok) { outcomes.push_back(ok); });
    sim.clock.advance(10);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << name;
  }
  EXPECT_TRUE(sim.http.requests().empty());
}

TEST_F(WebServiceTest, UploadSendsFileWithNameHeaderTypeAndTimeout) {
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "client_4.jpg", "JPEG"));
  sim.http.expectUpload("/upload.php/").reply("done");
  std::vector<UploadPhase> phases;
  bool lastError = true;
  web.upload(owner.watch(), web.urls().phpURL, "client_4.jpg", "image/jpeg",
             [&](UploadPhase p, bool error) {
               phases.push_back(p);
               lastError = error;
             });
  sim.clock.advance(1000);
  ASSERT_EQ(sim.http.requests().size(), 1u);
  const SimRequest& r = sim.http.requests()[0];
  EXPECT_EQ(r.url, "http://127.0.0.1:18081/upload.php/");
  EXPECT_EQ(r.header("filename"), "client_4.jpg");
  EXPECT_EQ(r.contentType, "image/jpeg");
  EXPECT_EQ(r.timeoutMs, 60000);
  EXPECT_EQ(r.body, "JPEG");
  ASSERT_FALSE(phases.empty());
  EXPECT_EQ(phases.front(), UploadPhase::Began);
  EXPECT_EQ(phases.back(), UploadPhase::Ended);
  EXPECT_FALSE(lastError);
}

TEST_F(WebServiceTest, UploadOfAMissingFileEndsWithError) {
  std::vector<std::pair<UploadPhase, bool>> phases;
  web.upload(owner.watch(), web.urls().phpURL2, "missing.wav", "text/plain",
             [&](UploadPhase p, bool e) { phases.emplace_back(p, e); });
  sim.clock.advance(10);
  EXPECT_EQ(phases, (std::vector<std::pair<UploadPhase, bool>>{{UploadPhase::Ended, true}}));
  EXPECT_TRUE(sim.http.requests().empty());
}

}  // namespace
}  // namespace velk
