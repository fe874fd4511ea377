// An open alert is modal on the sim as on a phone: taps, drags, typing and the back key reach
// only the alert, through the stage, the sim's own calls and the control interface alike.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

using nlohmann::json;

// Sets up one target for each kind of input: a tappable text, a button, a scroll list, a text
// field and a back key handler. Whatever gets past an alert leaves a trace in log, edits or the
// scroll position, so unchanged traces show that the input was stopped.
class ModalAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Group& root = sim.stage.root();
    Text* menu = newText(root, {.text = "Menu", .x = 540, .y = 200, .fontSize = 60});
    menu->setOnTap([this] { return log.push_back("menu"), true; });
    button = newImageButton(root, {.defaultImage = "images/basket/bt11.png",
                                   .x = 540,
                                   .y = 1000,
                                   .width = 300,
                                   .height = 100,
                                   .label = "Sign out",
                                   .onRelease = [this] { log.push_back("sign out"); }});
    list = newScrollView(root, {.x = 540, .y = 1500, .width = 1000, .height = 400});
    newRect(list->content(), 500, 1000, 1000, 2000);
    // Counts events of every phase, so even a change of focus reported to the field would show.
    field = sim.ui.createTextInput({.id = "msg"}, [this](const TextInputEvent&) { ++edits; });
    sim.system.onBackKey([this] { return log.push_back("back"), true; });
  }
  // The callback logs the button index, so "alert 0" is Yes and "alert 1" is No.
  void showSignOutQuestion() {
    sim.ui.showAlert("Sign out", "Are you sure?", {"Yes", "No"},
                     [this](int b) { log.push_back("alert " + std::to_string(b)); });
  }

  SimPlatform sim;
  std::vector<std::string> log;
  ImageButton* button = nullptr;
  ScrollView* list = nullptr;
  // Members are destroyed in reverse order, so the field goes before the sim that created it. Keep
  // it declared after sim.
  std::unique_ptr<TextInput> field;
  int edits = 0;
};

// Sends one request for each way of giving input, aimed at targets that exist, so that the alert
// is the reason for the refusal.
TEST_F(ModalAlertTest, ControlInputBehindAnAlertFailsNamingItAndChangesNothing) {
  showSignOutQuestion();
  const json refused[] = {
      {{"op", "tap"}, {"text", "Menu"}},
      {{"op", "tap"}, {"x", 540}, {"y", 1000}},
      {{"op", "drag"}, {"x", 540}, {"y", 1600}, {"dx", 0}, {"dy", -300}},
      {{"op", "type"}, {"field", "msg"}, {"text", "hello"}},
      {{"op", "submit"}, {"field", "msg"}},
  };
  for (const json& request : refused) {
    const json reply = sim.control(request);
    EXPECT_EQ(reply["ok"], false) << request.dump();
    // The title is searched for with its quotes. value() falls back to an empty string, so a reply
    // without an error fails the check instead of throwing.
    EXPECT_NE(reply.value("error", "").find("\"Sign out\""), std::string::npos) << reply.dump();
  }
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(edits, 0);
  ASSERT_NE(sim.ui.topAlert(), nullptr) << "the alert is still the one to answer";

  // Reading the screen is still allowed; pressing the alert lets input through again.
  EXPECT_EQ(sim.control({{"op", "tree"}})["ok"], true);
  EXPECT_EQ(sim.control({{"op", "press"}, {"button", 1}})["ok"], true);
  EXPECT_EQ(sim.control({{"op", "tap"}, {"text", "Menu"}})["ok"], true);
  // The order shows that the alert's own callback ran first and that the menu tap worked only
  // after it.
  EXPECT_EQ(log, (std::vector<std::string>{"alert 1", "menu"}));
}

// Makes the same attempts without the control protocol, so the block must also hold in the stage
// and in the sim's input fields.
TEST_F(ModalAlertTest, StageAndFieldsIgnoreInputWhileAnAlertIsShown) {
  showSignOutQuestion();
  EXPECT_FALSE(sim.stage.tap(540, 200));
  EXPECT_FALSE(sim.tap("Menu"));
  sim.stage.pointerDown({540, 1000});
  // Checked between down and up, because the button must not even look pressed behind the alert.
  EXPECT_FALSE(button->pressed());
  sim.stage.pointerUp({540, 1000});
  sim.stage.pointerDown({540, 1600});
  sim.stage.pointerMove({540, 1300});
  sim.stage.pointerUp({540, 1300});
  EXPECT_FALSE(sim.ui.type("msg", "hi"));
  EXPECT_FALSE(sim.ui.submit("msg"));
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  EXPECT_EQ(edits, 0);
}

TEST_F(ModalAlertTest, APressBegunBeforeTheAlertIsDroppedNotFinished) {
  // The alert comes up (from a timer, a reply) while the finger is still on the button.
  sim.stage.pointerDown({540, 1000});
  // Confirms that the press really began; otherwise the checks after the release would prove
  // nothing.
  EXPECT_TRUE(button->pressed());
  showSignOutQuestion();
  sim.stage.pointerUp({540, 1000});
  // The release neither runs onRelease nor leaves the button stuck in its pressed look.
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(log.empty());
  // So is a drag under way: it ends where it was.
  sim.ui.press(1);
  sim.stage.pointerDown({540, 1600});
  sim.stage.pointerMove({540, 1400});
  // Taken before the alert opens, as the reference for the further 300 of finger movement, which
  // must add nothing.
  const double scrolled = list->scrollY();
  showSignOutQuestion();
  sim.stage.pointerMove({540, 1100});
  sim.stage.pointerUp({540, 1100});
  EXPECT_DOUBLE_EQ(list->scrollY(), scrolled);
}

TEST_F(ModalAlertTest, TheBackKeyPressesTheLastButtonAndNeverReachesTheApp) {
  showSignOutQuestion();
  EXPECT_EQ(sim.control({{"op", "key"}, {"key", "back"}})["ok"], true);
  EXPECT_EQ(log, (std::vector<std::string>{"alert 1"}));
  EXPECT_EQ(sim.ui.topAlert(), nullptr);
  // With the alert gone, the same key reaches the app's handler again.
  EXPECT_TRUE(sim.system.pressBack());
  EXPECT_EQ(log, (std::vector<std::string>{"alert 1", "back"}));

  showSignOutQuestion();
  EXPECT_TRUE(sim.ui.pressFirst());  // Return
  EXPECT_EQ(log.back(), "alert 0");
  EXPECT_FALSE(sim.ui.pressFirst()) << "no alert left";
  EXPECT_FALSE(sim.ui.pressLast());
}

// The direction is asked for when an alert opens and then stored with it, so each change of the
// source affects only alerts shown later.
TEST_F(ModalAlertTest, DirectionIsTheAppsAtTheMomentTheAlertIsShown) {
  showSignOutQuestion();
  EXPECT_FALSE(sim.ui.topAlert()->rightToLeft) << "left to right until the app says otherwise";
  sim.ui.press(0);
  bool arabic = true;
  // The lambda holds arabic by reference, so changing the variable changes the answer without
  // setting a new source.
  sim.ui.setRightToLeftSource([&] { return arabic; });
  showSignOutQuestion();
  EXPECT_TRUE(sim.ui.topAlert()->rightToLeft);
  arabic = false;
  EXPECT_TRUE(sim.ui.topAlert()->rightToLeft) << "a shown alert keeps its layout";
  sim.ui.press(0);
  showSignOutQuestion();
  EXPECT_FALSE(sim.ui.topAlert()->rightToLeft);
}

}  // namespace
}  // namespace velk
