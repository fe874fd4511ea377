// Scripted HTTP: expectations match by URL, answers come through the clock, every request is
// recorded as sent.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// Each test gets a fresh sim. replies fills in order of arrival, which can differ from the order
// of posting, so tests that index it are checking delivery order.
class SimHttpTest : public ::testing::Test {
 protected:
  SimPlatform sim;
  std::vector<HttpReply> replies;
  void post(const std::string& url, const std::string& body = "a=1") {
    sim.http.post(url, {{"Content-Type", "application/x-www-form-urlencoded"}}, body,
                  [this](const HttpReply& r) { replies.push_back(r); });
  }
};

TEST_F(SimHttpTest, RepliesInOrderThroughTheClock) {
  sim.http.expectPost("/GeneralSQL").reply("[{\"F1\":\"1\"}]");
  sim.http.expectPost("/GeneralSQL").noConnection();
  // Both posts match both expectations by URL, so this shows that they are used up in scripted
  // order: the first gets the body, the second the lost connection.
  post("http://127.0.0.1:18080/ws.asmx/GeneralSQL", "sql=SELECT 1&seal");
  post("http://127.0.0.1:18080/ws.asmx/GeneralSQL");
  EXPECT_TRUE(replies.empty()) << "never inside the call";
  sim.clock.runUntilIdle();
  // ASSERT rather than EXPECT, so that the test stops before indexing a list that is too short.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_TRUE(replies[0].transportOk);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_EQ(replies[0].body, "[{\"F1\":\"1\"}]");
  // A lost connection still calls the handler, with transportOk false.
  EXPECT_FALSE(replies[1].transportOk);
  const SimRequest* first = &sim.http.requests()[0];
  EXPECT_EQ(first->body, "sql=SELECT 1&seal");
  // The header was sent as "Content-Type"; finding it in lower case shows that the lookup ignores
  // case.
  EXPECT_EQ(first->header("content-type"), "application/x-www-form-urlencoded");
  EXPECT_TRUE(sim.http.unmetExpectations().empty());
}

TEST_F(SimHttpTest, BodyNeedlesTellRequestsToOneUrlApart) {
  sim.http.expectPost("/GeneralSQL").bodyContains("from Captions").reply("captions");
  sim.http.expectPost("/GeneralSQL").bodyContains("from Countries").reply("countries");
  // Posted in the opposite order to the script, so matching by URL alone would answer "captions"
  // first and fail the test.
  post("http://x/GeneralSQL", "QueryValueS1=select * from Countries");
  post("http://x/GeneralSQL", "QueryValueS1=select * from Captions");
  sim.clock.runUntilIdle();
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].body, "countries");
  EXPECT_EQ(replies[1].body, "captions");
}

TEST_F(SimHttpTest, UnscriptedRequestsWaitAndCanBeAnsweredLater) {
  post("http://x/other");
  // A request that no expectation matches stays pending through a simulated minute instead of
  // failing.
  sim.clock.advance(60000);
  EXPECT_TRUE(replies.empty());
  ASSERT_EQ(sim.http.unanswered().size(), 1u);
  sim.http.answer(sim.http.unanswered()[0], SimResponse::text("late"));
  sim.clock.runUntilIdle();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].body, "late");
  EXPECT_TRUE(sim.http.unanswered().empty());
}

TEST_F(SimHttpTest, HoldLatencyTimesAndDefaultResponder) {
  // Kept by reference because release() and hits() are called on it later; the reference has to
  // stay valid while further expectations are added.
  auto& held = sim.http.expectPost("/insertMsg").hold();
  sim.http.expectPost("/slow").reply("s").latency(300);
  // Covers two of the three polls below; the third finds it used up and goes to the default
  // responder.
  sim.http.expectPost("/poll").reply("p").times(2);
  sim.http.setDefaultResponder([](const SimRequest& r) -> std::optional<SimResponse> {
    if (urlMatches(r.url, "/poll")) return SimResponse::text("default");
    return std::nullopt;
  });
  post("http://x/insertMsg");
  post("http://x/slow");
  for (int i = 0; i < 3; ++i) post("http://x/poll");
  // One millisecond before the slow reply is due, just the three polls have been answered.
  sim.clock.advance(299);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[2].body, "default") << "the third poll falls through to the responder";
  // Completes the 300 ms latency, so "s" arrives now while the held request still waits.
  sim.clock.advance(1);
  EXPECT_EQ(replies.back().body, "s");
  // The body is supplied at release, and the reply then reaches the handler once the clock runs.
  held.release("ok");
  sim.clock.runUntilIdle();
  EXPECT_EQ(replies.back().body, "ok");
  EXPECT_EQ(held.hits(), 1);
}

TEST_F(SimHttpTest, DownloadsWriteTheFileAndUploadsRecordBytes) {
  sim.http.expectDownload("/photos/client_7.jpg").reply("JPEGBYTES");
  sim.http.expectDownload("/photos/client_8.jpg").noConnection();
  std::vector<bool> results;
  // These paths lie in the folder that sim.files uses as Folder::Temporary, so the downloaded file
  // can be read back by its bare name.
  std::string dest7 = sim.temporaryDir + "/client_7.jpg",
              dest8 = sim.temporaryDir + "/client_8.jpg";
  sim.http.download("http://m/photos/client_7.jpg", {}, dest7,
                    [&](bool ok) { results.push_back(ok); });
  sim.http.download("http://m/photos/client_8.jpg", {}, dest8,
                    [&](bool ok) { results.push_back(ok); });
  sim.clock.runUntilIdle();
  // A failed download reports false to its callback, and the check below expects no file at its
  // destination.
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(sim.files.read(Folder::Temporary, "client_7.jpg"), "JPEGBYTES");
  EXPECT_FALSE(sim.files.exists(Folder::Temporary, "client_8.jpg"));

  // The file has to exist before the upload starts, because its content becomes the recorded
  // request body.
  sim.files.writeAtomic(Folder::Temporary, "v.wav", "RIFFDATA");
  sim.http.expectUpload("/upload.php").reply("done");
  std::vector<std::pair<UploadPhase, bool>> phases;
  sim.http.upload("http://m/upload.php", sim.temporaryDir + "/v.wav", {{"filename", "v.wav"}},
                  "audio/wav", 30000, [&](UploadPhase p, bool error) {
                    phases.push_back({p, error});
                  });
  sim.clock.runUntilIdle();
  // The bool is the error flag: a successful upload reports Began and then Ended, both without
  // error.
  EXPECT_EQ(phases, (std::vector<std::pair<UploadPhase, bool>>{{UploadPhase::Began, false},
                                                               {UploadPhase::Ended, false}}));
  // back() is the upload, since it was the last request made after the two downloads.
  const SimRequest& up = sim.http.requests().back();
  EXPECT_EQ(up.body, "RIFFDATA");
  EXPECT_EQ(up.contentType, "audio/wav");
  EXPECT_EQ(up.header("filename"), "v.wav");
  EXPECT_EQ(up.timeoutMs, 30000);
}

}  // namespace
}  // namespace velk
