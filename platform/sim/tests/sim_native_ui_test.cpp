// Recorded alerts and text inputs behave as the app's handlers expect from a phone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// Each callback adds its own base to the button index, so one number tells both alert and button:
// 21 is button 1 of the second alert, 10 is button 0 of the first. Their order shows that the
// newest alert is answered first.
TEST(SimAlerts, TopAlertPressAndCancel) {
  SimPlatform sim;
  std::vector<int> pressed;
  sim.ui.showAlert("First", "m1", {"OK"}, [&](int b) { pressed.push_back(10 + b); });
  int second =
      sim.ui.showAlert("Second", "m2", {"Yes", "No"}, [&](int b) { pressed.push_back(20 + b); });
  ASSERT_NE(sim.ui.topAlert(), nullptr);
  EXPECT_EQ(sim.ui.topAlert()->title, "Second");
  // Buttons count from 0, so "No" is 1 and 2 is out of range; the refused press leaves the alert
  // open for the next line.
  EXPECT_FALSE(sim.ui.press(2)) << "no such button";
  EXPECT_TRUE(sim.ui.press("No"));
  EXPECT_EQ(sim.ui.topAlert()->title, "First");
  sim.ui.cancelAlert(second);  // already closed: nothing happens
  EXPECT_TRUE(sim.ui.press(0));
  EXPECT_EQ(sim.ui.topAlert(), nullptr);
  EXPECT_FALSE(sim.ui.press(0));
  EXPECT_EQ(pressed, (std::vector<int>{21, 10}));

  // Were the callback run on cancelling, it would add 99; the size staying at 2 shows that
  // cancelling is silent.
  int third = sim.ui.showAlert("Third", "", {"OK"}, [&](int) { pressed.push_back(99); });
  sim.ui.cancelAlert(third);
  EXPECT_EQ(sim.ui.topAlert(), nullptr);
  EXPECT_EQ(pressed.size(), 2u);
}

using Phase = TextInputEvent::Phase;

// Typing "3x4" gives five events: Began, an edit that clears "old", and one edit for each
// character. The "x" makes "3x", the handler puts "3" back, and "4" then lands at position 1 to
// give "34". The count also shows that setText() from the handler raises no event of its own.
TEST(SimTextInputs, TypingDeliversEachCharacterAndHonoursHandlerRewrites) {
  SimPlatform sim;
  std::vector<TextInputEvent> events;
  std::unique_ptr<TextInput> field;
  TextInputSetup fieldSetup;
  fieldSetup.id = "age";
  fieldSetup.text = "old";
  // A digits-only rule, as a numeric field applies it: reject anything else.
  field = sim.ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) {
    events.push_back(e);
    // The clearing edit has no new characters. Without the empty test it would count as a
    // non-digit and "old" would be put back. The cast is needed because isdigit() is undefined for
    // negative char values.
    if (e.phase == Phase::Editing && !e.newCharacters.empty() &&
        !std::isdigit(static_cast<unsigned char>(e.newCharacters[0])))
      field->setText(e.oldText);
  });
  ASSERT_TRUE(sim.ui.type("age", "3x4"));
  EXPECT_EQ(field->text(), "34");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].phase, Phase::Began);
  EXPECT_EQ(events[1].text, "") << "the old text is cleared first";
  EXPECT_EQ(events[1].oldText, "old");
  EXPECT_EQ(events[2].newCharacters, "3");
  EXPECT_EQ(events[4].oldText, "3") << "built on the text after the rewrite";
  EXPECT_EQ(events[4].startPosition, 1);
  EXPECT_TRUE(sim.ui.input("age")->focused());
  events.clear();
  ASSERT_TRUE(sim.ui.submit("age"));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].phase, Phase::Submitted);
  EXPECT_EQ(events[1].phase, Phase::Ended);
  EXPECT_FALSE(sim.ui.input("age")->focused());
}

// The word has four characters of two bytes each in UTF-8, and each must arrive whole. The handler
// destroys the field after the second, so typing stops there, yet type() still returns true.
TEST(SimTextInputs, MultibyteCharactersAndUnknownOrDestroyedFields) {
  SimPlatform sim;
  std::vector<std::string> typed;
  std::unique_ptr<TextInput> field;
  field = sim.ui.createTextInput({}, [&](const TextInputEvent& e) {
    if (e.phase == Phase::Editing) typed.push_back(e.newCharacters);
    if (e.text == "سل") field.reset();  // a handler closing the field mid-typing
  });
  // A field created without an id gets a numbered one.
  EXPECT_EQ(sim.ui.inputs().front()->id(), "field1");
  EXPECT_TRUE(sim.ui.type("field1", "سلام"));
  EXPECT_EQ(typed, (std::vector<std::string>{"س", "ل"}));
  EXPECT_TRUE(sim.ui.inputs().empty());
  EXPECT_FALSE(sim.ui.type("field1", "x"));
  EXPECT_FALSE(sim.ui.submit("nope"));
}

TEST(SimTextInputs, HiddenFieldsCannotBeTyped) {
  SimPlatform sim;
  auto field = sim.ui.createTextInput({.id = "msg"}, nullptr);
  field->setVisible(false);
  EXPECT_FALSE(sim.ui.type("msg", "hi"));
  field->setVisible(true);
  EXPECT_TRUE(sim.ui.type("msg", "hi"));
  EXPECT_EQ(field->text(), "hi");
}

}  // namespace
}  // namespace velk
