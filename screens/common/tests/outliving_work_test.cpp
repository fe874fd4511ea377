// Screens and the app: `currentScreen` follows the scene manager, a screen can close itself and
// leave none, and work it hands to the app goes on after it has gone.
#include <gtest/gtest.h>

#include "core/app_work.h"
#include "screens/common/screen.h"
#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Asks, from an alert's button, for an update that must outlive it, then closes itself: the
// shape of the account deletion.
class Closing : public Screen {
 public:
  using Screen::Screen;
  void create(Group&) override {
    alert("Delete", "Sure?", {"Yes", "No"}, [this](int button) {
      if (button != 0) return;
      // Its callback must not touch the screen, which is gone by then.
      ctx_.work.update2("Update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=42",
                        Seal::Update, [oks = oks] { ++*oks; }, {.mirrorInStatusSlot = true});
      // The screen's own request dies with it.
      select("Select 1", Seal::SelectUser, [this](const Json&) { ++*oks; });
      close();
    });
  }
  int* oks = nullptr;
};

class OutlivingWork : public SimApp {
 protected:
  void SetUp() override {
    service.serve(kGlobalSelect, std::vector<SimResponse>{});  // intro waits
    start();
    sim.scenes.registerScene("closing", [this] {
      auto screen = std::make_unique<Closing>(app->context());
      screen->oks = &oks;
      return screen;
    });
  }
  int oks = 0;
};

TEST_F(OutlivingWork, SceneNameFollowsTheSceneManager) {
  EXPECT_EQ(state().currentScreen, "intro");
  sim.scenes.gotoScene("closing");
  sim.clock.advance(1);
  EXPECT_EQ(state().currentScreen, "closing");
  // The caption loader passes through and leaves the earlier name in force.
  sim.scenes.gotoScene("loadlanguages");
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "loadlanguages");
  EXPECT_EQ(state().currentScreen, "closing");
}

TEST_F(OutlivingWork, AScreenClosedFromItsHandlerLeavesNoneAndItsAppWorkGoesOn) {
  sim.http.expectPost("/generalUpdate2").noConnection().times(3);
  sim.http.expectPost("/generalUpdate2").reply("").latency(200);
  sim.http.expectPost("/GeneralSQL").bodyContains("Select 1").reply("[]").latency(200);
  sim.scenes.gotoScene("closing");
  sim.clock.advance(1);
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "");
  EXPECT_EQ(state().currentScreen, "");
  sim.clock.advance(5000);
  EXPECT_EQ(sim.http.requestsTo("/generalUpdate2").size(), 4u);
  EXPECT_EQ(oks, 1);  // the update's, not the closed screen's select
  EXPECT_EQ(state().sharedStatus, "");
  EXPECT_EQ(scene(), "");
  // The app still opens screens afterwards.
  sim.scenes.gotoScene("closing");
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "closing");
}

}  // namespace
}  // namespace velk
