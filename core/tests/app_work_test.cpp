// Work that outlives a screen: AppWork's timers and requests run whatever screen is current,
// and stop with the app.
#include "core/app_work.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/state.h"
#include "core/testkit/core_testkit.h"

namespace velk {
namespace {

using velk::testing::shippedSettings;

class AppWorkTest : public ::testing::Test {
 protected:
  AppWorkTest()
      : settings(shippedSettings()),
        web(sim.clock, sim.http, sim.files, settings, state),
        work(std::make_unique<AppWork>(sim.clock, web)) {}

  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  std::unique_ptr<AppWork> work;
};

TEST_F(AppWorkTest, TimersRunCancelAndEndWithTheApp) {
  std::vector<int> ran;
  work->later(100, [&] { ran.push_back(1); });
  TimerId cancelled = work->later(200, [&] { ran.push_back(2); });
  work->later(300, [&] { ran.push_back(3); });
  work->cancel(cancelled);
  work->cancel(cancelled);  // twice is harmless
  sim.clock.advance(100);
  EXPECT_EQ(ran, std::vector<int>{1});
  work.reset();
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
  sim.clock.advance(1000);
  EXPECT_EQ(ran, std::vector<int>{1});
}

// A status request that keeps polling after its screen has gone (the account deletion): no
// screen test, retried at once without a connection, finished by the first reply.
TEST_F(AppWorkTest, RequestsKeepGoingWhateverScreenIsCurrent) {
  state.currentScreen = "settings";
  sim.http.expectPost("/generalUpdate2").noConnection().times(2);
  sim.http.expectPost("/generalUpdate2").reply("");
  int oks = 0;
  work->update2("Update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=4",
                Seal::Update, [&] { ++oks; }, {.mirrorInStatusSlot = true});
  state.currentScreen.clear();  // the screen closed, none opened
  sim.clock.advance(5000);
  EXPECT_EQ(oks, 1);
  EXPECT_EQ(sim.http.requests().size(), 3u);
  EXPECT_EQ(state.sharedStatus, "");
}

TEST_F(AppWorkTest, NoCallbackOnceTheAppIsGone) {
  sim.http.expectPost("/GeneralSQL").reply("[]").latency(300);
  sim.http.expectDownload("/anns/a.png").reply("png").latency(300);
  int calls = 0;
  work->select("s", Seal::SelectGlobal, [&](const Json&) { ++calls; });
  work->download(MediaBase::announcements, "a.png", [&](bool) { ++calls; });
  work.reset();
  sim.clock.advance(5000);
  EXPECT_EQ(calls, 0);
}

TEST_F(AppWorkTest, DownloadHandsBackTheCallersContext) {
  struct Where {
    int row;
    std::string name;
  };
  sim.http.expectDownload("/upload/a.jpg").reply("x");
  sim.http.expectDownload("/upload/b.jpg").noConnection();
  std::vector<std::pair<int, bool>> outcomes;
  for (const auto& w : {Where{3, "a.jpg"}, Where{7, "b.jpg"}}) {
    work->download<Where>(MediaBase::memberPhotos, w.name, w,
                          [&](const Where& ctx, bool ok) { outcomes.emplace_back(ctx.row, ok); });
  }
  sim.clock.advance(100);
  EXPECT_EQ(outcomes, (std::vector<std::pair<int, bool>>{{3, true}, {7, false}}));
}

}  // namespace
}  // namespace velk
