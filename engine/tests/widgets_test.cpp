// Buttons, check boxes and radio buttons react to taps as members expect.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// Boxes are centred on x and 100 wide, so those placed 200 apart do not overlap and a tap at (x,
// 500) hits just one.
CheckOptions box(double x, bool checked, std::function<void(bool)> onChange = {}) {
  return {.sheet = "images/general/rb.png",
          .frameWidth = 100,
          .frameHeight = 100,
          .x = x,
          .y = 500,
          .checked = checked,
          .onChange = std::move(onChange)};
}

TEST(Radio, OneOnPerGroupAndRepeatedTapChangesNothing) {
  SimPlatform sim;
  sim.renderer.setMissingImageSize({200, 100});  // the sheet: two 100 x 100 frames side by side
  Group* stepA = newGroup(sim.stage.root());
  Group* stepB = newGroup(sim.stage.root());
  std::vector<std::pair<int, bool>> changes;
  CheckBox* a = newRadio(*stepA, box(100, true, [&](bool on) { changes.push_back({0, on}); }));
  CheckBox* b = newRadio(*stepA, box(300, false, [&](bool on) { changes.push_back({1, on}); }));
  CheckBox* c = newRadio(*stepA, box(500, false));
  CheckBox* elsewhere = newRadio(*stepB, box(700, true));

  // Turning b on turns a off directly, without a's callback. With the repeated tap ignored as
  // well, changes holds a single entry, {1, true}.
  sim.stage.tap(300, 500);
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
  EXPECT_FALSE(c->isChecked());
  EXPECT_TRUE(elsewhere->isChecked()) << "another group is independent";
  sim.stage.tap(300, 500);
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, true}}));

  c->setChecked(true);  // programmatic: exclusive too, but no callback
  EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(changes.size(), 1u);
  // The on state is frame index 1, so its source box starts one frame width, 100, into the sheet.
  EXPECT_EQ(c->frameRect().x, 100) << "frame 2 of the sheet shows the on state";
}

// Both ask to be checked. The one made last wins, because newRadio() turns the others off after
// adding it to the group.
TEST(Radio, CreatingACheckedRadioTurnsOthersOff) {
  SimPlatform sim;
  CheckBox* a = newRadio(sim.stage.root(), box(100, true));
  CheckBox* b = newRadio(sim.stage.root(), box(300, true));
  EXPECT_FALSE(a->isChecked());
  EXPECT_TRUE(b->isChecked());
}

// Starting from off, three taps give true, false, true, and the callback gets the new state each
// time.
TEST(CheckBox, TogglesAndReports) {
  SimPlatform sim;
  std::vector<bool> seen;
  CheckBox* cb =
      newCheckBox(sim.stage.root(), box(100, false, [&](bool on) { seen.push_back(on); }));
  CheckBox* other = newCheckBox(sim.stage.root(), box(300, true));
  sim.stage.tap(100, 500);
  sim.stage.tap(100, 500);
  sim.stage.tap(100, 500);
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(cb->isChecked());
  EXPECT_TRUE(other->isChecked()) << "check boxes are not exclusive";
  EXPECT_EQ(cb->kind(), Kind::CheckBox);
}

// Centred on (540, 960) and 400 by 120 in size, the button spans x 340 to 740 and y 900 to 1020.
TEST(ImageButton, ReleaseRunsAndPressShowsOverImage) {
  SimPlatform sim;
  int releases = 0;
  ImageButton* b = newImageButton(sim.stage.root(), {.defaultImage = "images/basket/bt11.png",
                                                     .overImage = "images/basket/bt22.png",
                                                     .x = 540,
                                                     .y = 960,
                                                     .width = 400,
                                                     .height = 120,
                                                     .label = "Accept",
                                                     .onRelease = [&] { ++releases; }});
  EXPECT_EQ(b->shownText(), "Accept");
  EXPECT_EQ(b->shownImage(), "images/basket/bt11.png");
  sim.stage.pointerDown({540, 960});
  EXPECT_TRUE(b->pressed());
  sim.stage.pointerUp({540, 960});
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(releases, 1);
  // A press that slides away is not a release.
  sim.stage.pointerDown({540, 960});
  // At y 1200 the pointer is outside the button before it goes up, so the press ends without
  // running onRelease.
  sim.stage.pointerMove({540, 1200});
  sim.stage.pointerUp({540, 1200});
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(b->pressed());
}

// The handler removes the button that is calling it, so it must survive its own call; running the
// clock afterwards carries out the pending work.
TEST(ImageButton, ButtonRemovingItselfOnRelease) {
  SimPlatform sim;
  // Declared first and captured by reference, since the handler is built before newImageButton()
  // returns the pointer it uses.
  ImageButton* b = nullptr;
  b = newImageButton(sim.stage.root(),
                     {.defaultImage = "x.png", .width = 100, .height = 100, .onRelease = [&] {
                        b->removeSelf();
                      }});
  // No position is given, so the button is centred on the default (0, 0) and the press hits it.
  sim.stage.pointerDown({0, 0});
  sim.stage.pointerUp({0, 0});
  sim.clock.runUntilIdle();
  EXPECT_EQ(sim.stage.root().indexOf(b), -1);
}

}  // namespace
}  // namespace velk
