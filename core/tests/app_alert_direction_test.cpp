// Native alerts follow the app's writing direction, read from the language state at the moment
// each alert is shown.
#include <gtest/gtest.h>

#include <memory>

#include "core/app.h"
#include "core/testkit/core_testkit.h"
#include "engine/scene_manager.h"

namespace velk {
namespace {

class BlankScene : public Scene {
 public:
  void create(Group&) override {}
};

void registerBlankIntro(SceneManager& scenes, AppContext&) {
  scenes.registerScene("intro", [] { return std::make_unique<BlankScene>(); });
}

TEST(AppAlertDirection, RightToLeftExactlyWhileTheLanguageLaysOutRightToLeft) {
  SimPlatform sim;
  const Settings settings = testing::shippedSettings();
  auto app =
      std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerBlankIntro);
  app->start();
  auto directionOfANewAlert = [&] {
    sim.ui.showAlert("t", "m", {"OK"}, [](int) {});
    const bool rightToLeft = sim.ui.topAlert()->rightToLeft;
    sim.ui.press(0);
    return rightToLeft;
  };
  ASSERT_EQ(app->state().languageId, kLangRightToLeft);  // the first start's language
  EXPECT_TRUE(directionOfANewAlert());
  app->state().languageId = kLangEnglish;
  EXPECT_FALSE(directionOfANewAlert());
  app->state().languageId = "7";  // any other language lays out left to right
  EXPECT_FALSE(directionOfANewAlert());
  app->state().languageId = kLangRightToLeft;
  EXPECT_TRUE(directionOfANewAlert());
  app.reset();
  EXPECT_FALSE(directionOfANewAlert()) << "the source goes quiet with the app";
}

}  // namespace
}  // namespace velk
