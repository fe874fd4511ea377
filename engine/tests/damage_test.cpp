// The stage's damage: what a repaint must cover since the last painted frame. Moves, scales,
// turns, fades and sprite frames of boxed kinds damage their old and new boxes alone; any other
// change damages the whole canvas; changes that cannot be seen damage nothing.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

bool covers(const CanvasRect& outer, const CanvasRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

TEST(Damage, ARunningSpinnerDamagesItsOwnBoxAlone) {
  SimPlatform sim;
  newRect(sim.stage.root(), 540, 960, 1080, 1920)->setFillColor(colors::white);  // a background
  Sprite* s = newSprite(sim.stage.root(), {"images/general/ss0.png", 200, 200, 16, 800, 800},
                        {{"Walk", 1, 16, 500, 0}});
  s->setPosition(540, 960);
  s->play();
  sim.clock.runUntilIdle();
  sim.stage.framePainted();
  sim.clock.advance(40);  // the next frame of the spinner
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, s->canvasBounds()));
  EXPECT_LE(d.w, 260);
  EXPECT_LE(d.h, 260);
}

TEST(Damage, AMoveDamagesWhereTheObjectWasAndWhereItIs) {
  SimPlatform sim;
  Rect* r = newRect(sim.stage.root(), 100, 100, 50, 50);
  sim.stage.framePainted();
  const CanvasRect before = r->canvasBounds();
  r->setPosition(400, 300);
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, before));
  EXPECT_TRUE(covers(d, r->canvasBounds()));
  EXPECT_FALSE(sim.stage.damagesWholeCanvas());
}

TEST(Damage, OtherChangesDamageTheWholeCanvasAndUnseenOnesNothing) {
  SimPlatform sim;
  Text* t = newText(sim.stage.root(), {.text = "a"});
  Group* hidden = newGroup(sim.stage.root());
  hidden->setVisible(false);
  Rect* inHidden = newRect(*hidden, 10, 10, 10, 10);
  sim.stage.framePainted();
  inHidden->setPosition(500, 500);
  EXPECT_TRUE(isEmpty(sim.stage.damage()));
  t->setText("b");  // a new text may lay out anywhere its box grows
  EXPECT_TRUE(sim.stage.damagesWholeCanvas());
  sim.stage.framePainted();
  EXPECT_TRUE(isEmpty(sim.stage.damage()));
}

}  // namespace
}  // namespace velk
