// Scene changes: the old scene is gone (hidden, destroyed, its objects and transitions too)
// before the new one is created; changes asked for inside handlers wait for the next turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

struct Log {
  std::vector<std::string> events;
};

// Writes each lifecycle call to a log shared by all scenes, so a test can compare the order of
// events across two scenes as one list. Its box doubles as the trigger for a scene change from
// inside a handler.
class LoggingScene : public Scene {
 public:
  LoggingScene(std::string name, Log& log, SceneManager& scenes)
      : name_(std::move(name)), log_(log), scenes_(scenes) {}
  void create(Group& view) override {
    log_.events.push_back(name_ + ".create");
    Rect* r = newRect(view, 540, 960, 100, 100);
    r->setId(name_ + ".box");
    // Read during create() to show that the manager has set the name by then, not just afterwards.
    nameAtCreate = Scene::name();
    r->setOnTap([this] {
      if (next.empty()) {
        scenes_.closeCurrent();
      } else {
        scenes_.gotoScene(next);
      }
      // Logged after the change was requested: if the manager acted inside the call, "hide" would
      // come before this entry.
      log_.events.push_back(name_ + ".tap-returns");
      return true;
    });
    TransitionTarget t;
    t.x = 0;
    // Runs for 10000 ms so that it is still under way when the scene is left. Tests then advance
    // 20000 ms, and a transition that survived its scene would log LEAKED.
    view.stage()->transitions().to(*r, t, 10000, 0, Easing::Linear,
                                   [this] { log_.events.push_back(name_ + ".LEAKED"); });
  }
  void show() override { log_.events.push_back(name_ + ".show"); }
  void hide() override { log_.events.push_back(name_ + ".hide"); }
  void destroy() override { log_.events.push_back(name_ + ".destroy"); }
  std::string nameAtCreate;
  std::string next = "b";  // "" closes the scene without opening another

 private:
  std::string name_;
  Log& log_;
  SceneManager& scenes_;
};

class ScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string name : {"a", "b"}) {
      // The name is captured by value because the factory runs later, when the loop variable is
      // gone.
      sim.scenes.registerScene(
          name, [this, name] { return std::make_unique<LoggingScene>(name, log, sim.scenes); });
    }
  }
  // Must stay declared before sim, since members are destroyed in reverse order.
  Log log;  // outlives the scenes, which write to it until the platform goes
  SimPlatform sim;
};

TEST_F(ScenesTest, OldSceneIsDestroyedBeforeTheNewIsCreated) {
  sim.scenes.gotoScene("a");
  EXPECT_EQ(sim.scenes.currentName(), "") << "deferred to the next turn";
  sim.clock.runUntilIdle();
  EXPECT_EQ(sim.scenes.currentName(), "a");
  // Drops a.create and a.show, so the list compared below holds only what the tap causes.
  log.events.clear();
  // The change is asked for from inside a's own tap handler.
  EXPECT_TRUE(sim.stage.tap(540, 960));
  sim.clock.runUntilIdle();
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.tap-returns", "a.hide", "a.destroy",
                                                  "b.create", "b.show"}));
  EXPECT_EQ(sim.scenes.currentName(), "b");
  EXPECT_EQ(sim.scenes.currentView()->numChildren(), 1u);
  EXPECT_EQ(sim.scenes.currentView()->child(0)->id(), "b.box");
  sim.clock.advance(20000);
  for (const auto& e : log.events) EXPECT_EQ(e.find("a.LEAKED"), std::string::npos) << e;
}

TEST_F(ScenesTest, FadeStartsTransparentAndEndsOpaque) {
  sim.scenes.gotoScene("a", 250);
  sim.clock.runUntilIdle();
  // The deferred change has run but no fade time has passed, so the new view is in place and still
  // at alpha 0.
  EXPECT_DOUBLE_EQ(sim.scenes.currentView()->alpha(), 0);
  sim.clock.advance(250);
  EXPECT_DOUBLE_EQ(sim.scenes.currentView()->alpha(), 1);
}

TEST_F(ScenesTest, UnknownNameKeepsTheCurrentScene) {
  sim.scenes.gotoScene("a");
  sim.clock.runUntilIdle();
  sim.scenes.gotoScene("nowhere");
  sim.clock.runUntilIdle();
  EXPECT_EQ(sim.scenes.currentName(), "a");
}

// The second request replaces the first instead of queueing behind it: "a" is never even created,
// so none of its events appear.
TEST_F(ScenesTest, LastRequestBeforeTheTurnWins) {
  sim.scenes.gotoScene("a");
  sim.scenes.gotoScene("b");
  sim.clock.runUntilIdle();
  EXPECT_EQ(log.events, (std::vector<std::string>{"b.create", "b.show"}));
}

// The rule joins the root before the scene's view does, yet must remain the last child, which is
// drawn on top. New views therefore have to go in beneath it.
TEST_F(ScenesTest, ObjectsAddedToTheRootLaterStayAboveScenes) {
  Rect* rule = newRect(sim.stage.root(), 540, 960, 1080, 2);
  sim.scenes.gotoScene("a");
  sim.clock.runUntilIdle();
  EXPECT_EQ(sim.stage.root().child(sim.stage.root().numChildren() - 1), rule);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Closing from the scene's own handler: the handler finishes, then the scene goes and nothing
// replaces it; the entering hook hears of it.
TEST_F(ScenesTest, CloseFromInsideAHandlerLeavesNoScene) {
  std::vector<std::string> entered;
  // The hook is called with a null scene when one closes without a successor, hence the check
  // before name().
  sim.scenes.setOnSceneEntering(
      [&](const Scene* scene) { entered.push_back(scene ? scene->name() : "<none>"); });
  sim.scenes.gotoScene("a");
  sim.clock.advance(1);
  // Reaches the live scene to change what its tap does. The pointer dangles once the close has
  // run, so it must not be used after the clock advances.
  auto* a = dynamic_cast<LoggingScene*>(sim.scenes.current());
  ASSERT_TRUE(a);
  a->next = "";
  log.events.clear();
  ASSERT_TRUE(sim.stage.tap(540, 960));
  // Before the clock moves, only the handler's own entry exists; hide and destroy wait for the
  // next turn.
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.tap-returns"}));
  sim.clock.advance(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.tap-returns", "a.hide", "a.destroy"}));
  EXPECT_EQ(sim.scenes.current(), nullptr);
  EXPECT_EQ(sim.scenes.currentName(), "");
  EXPECT_EQ(sim.scenes.currentView(), nullptr);
  EXPECT_EQ(entered, (std::vector<std::string>{"a", "<none>"}));
  sim.clock.advance(20000);
  EXPECT_EQ(log.events.size(), 3u);  // nothing of the scene lingers
}

TEST_F(ScenesTest, CloseAndGotoBeforeTheTurnLastOneWins) {
  sim.scenes.gotoScene("a");
  sim.clock.advance(1);
  sim.scenes.closeCurrent();
  sim.scenes.gotoScene("b");
  sim.clock.advance(1);
  EXPECT_EQ(sim.scenes.currentName(), "b");
  // The same pair in the opposite order, now with "b" open: the close overrides the pending "a"
  // and no scene is left.
  sim.scenes.gotoScene("a");
  sim.scenes.closeCurrent();
  sim.clock.advance(1);
  EXPECT_EQ(sim.scenes.currentName(), "");
  // And a scene opens again afterwards.
  sim.scenes.gotoScene("a");
  sim.clock.advance(1);
  EXPECT_EQ(sim.scenes.currentName(), "a");
}

TEST_F(ScenesTest, ASceneKnowsTheNameItWasOpenedUnder) {
  // The factory builds the scene with "a" as its log name but registers it as "a2", so a name() of
  // "a2" can only come from the registration.
  sim.scenes.registerScene("a2",
                           [this] { return std::make_unique<LoggingScene>("a", log, sim.scenes); });
  sim.scenes.gotoScene("a2");
  sim.clock.advance(1);
  auto* scene = dynamic_cast<LoggingScene*>(sim.scenes.current());
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->name(), "a2");
  EXPECT_EQ(scene->nameAtCreate, "a2");
}

}  // namespace
}  // namespace velk
