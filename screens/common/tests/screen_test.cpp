// The screen base: what a screen starts (timers, native fields, alerts) ends with it, and the
// loading spinner every waiting screen shows.
#include "screens/common/screen.h"

#include "core/app_work.h"

#include <gtest/gtest.h>

#include "screens/common/widgets.h"
#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// A screen that starts one of everything and logs each callback that reaches it.
class Probe : public Screen {
 public:
  Probe(AppContext& ctx, std::vector<std::string>& log) : Screen(ctx), log_(log) {}
  void create(Group& view) override {
    newRect(view, 540, 960, 100, 100);
    later(1000, [this] { log_.push_back("timer"); });
    TextInputSetup fieldSetup;
    fieldSetup.id = "probe.field";
    textField(fieldSetup, [this](const TextInputEvent&) { log_.push_back("field"); });
    alert("Title", "Message", {"Ok"}, [this](int) { log_.push_back("alert"); });
  }

 private:
  std::vector<std::string>& log_;
};

class Empty : public Screen {
 public:
  using Screen::Screen;
  void create(Group&) override {}
};

class ScreenBase : public ::testing::Test {
 protected:
  ScreenBase()
      : settings(shippedSettings()),
        web(sim.clock, sim.http, sim.files, settings, state),
        work(sim.clock, web),
        ctx{sim.platform, sim.stage, sim.scenes, settings, state, web, work} {
    sim.scenes.registerScene("probe", [this] { return std::make_unique<Probe>(ctx, log); });
    sim.scenes.registerScene("empty", [this] { return std::make_unique<Empty>(ctx); });
    sim.scenes.gotoScene("probe");
    sim.clock.advance(1);
  }

  SimPlatform sim;
  Settings settings;
  AppState state;
  WebService web;
  AppWork work;
  AppContext ctx;
  std::vector<std::string> log;
};

TEST_F(ScreenBase, WhileShownItsTimerFieldAndAlertReachIt) {
  ASSERT_EQ(sim.ui.inputs().size(), 1u);
  // The alert is modal: the field takes typing once it has been answered.
  ASSERT_TRUE(sim.ui.press(0));
  ASSERT_TRUE(sim.ui.type("probe.field", "a"));
  sim.clock.advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"alert", "field", "field", "timer"}));
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);  // a timer that ran is not held on to
}

TEST_F(ScreenBase, LeavingRemovesFieldsCancelsTimersAndAlerts) {
  ASSERT_TRUE(sim.ui.topAlert());
  sim.scenes.gotoScene("empty");
  sim.clock.advance(1);
  EXPECT_TRUE(sim.ui.inputs().empty());
  EXPECT_FALSE(sim.ui.topAlert());
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
  sim.clock.advance(5000);
  EXPECT_TRUE(log.empty());
}

TEST_F(ScreenBase, SpinnerIsTheSixteenFrameSheetLoopingEveryHalfSecond) {
  Sprite* spinner = newSpinner(sim.stage.root(), 540, 960, "spin");
  EXPECT_EQ(spinner->shownImage(), "images/general/ss0.png");
  EXPECT_EQ(spinner->sheet().frameWidth, 200);
  EXPECT_EQ(spinner->sheet().frameHeight, 200);
  EXPECT_EQ(spinner->sheet().frameCount, 16);
  EXPECT_EQ(spinner->sheet().sheetWidth, 800);
  EXPECT_EQ(spinner->sheet().sheetHeight, 800);
  EXPECT_EQ(spinner->sequence(), "Walk");
  EXPECT_TRUE(spinner->isPlaying());
  EXPECT_EQ(spinner->x(), 540);
  EXPECT_EQ(spinner->y(), 960);
  // Frame n of 16 is due at (n - 1) * 500 / 16 ms; after the last it starts over, for ever.
  struct At {
    std::int64_t ms;
    int frame;
  };
  const std::int64_t start = sim.clock.nowMs();
  for (const At& at :
       {At{0, 1}, At{31, 1}, At{32, 2}, At{469, 16}, At{500, 1}, At{1000, 1}, At{4969, 16}}) {
    sim.clock.advance(start + at.ms - sim.clock.nowMs());
    spinner->advanceTo(sim.clock.nowMs());
    EXPECT_EQ(spinner->frame(), at.frame) << at.ms;
    EXPECT_TRUE(spinner->isPlaying()) << at.ms;
  }
}

}  // namespace
}  // namespace velk
