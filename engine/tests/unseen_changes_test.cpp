// What cannot be seen does not wake the frame loop: a sprite, a blink or a transition of an
// object that is hidden, inside a hidden or transparent group, or under an opaque layer over the
// whole canvas asks for no repaint and arms no frame timer; once seen again it goes on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// The loading spinner: 16 frames over 500 ms, forever.
SpriteSheet spinnerSheet() {
  return {"images/general/ss0.png", 200, 200, 16, 800, 800};
}

struct Idle {
  int wakeUps = 0;             // timers that ran
  std::uint64_t repaints = 0;  // repaints asked for
};

// Lets `ms` of virtual time pass after a painted frame, as a backend would see it.
Idle idleFor(SimPlatform& sim, std::int64_t ms) {
  sim.clock.runUntilIdle();
  sim.stage.framePainted();
  const std::uint64_t revision = sim.stage.revision();
  const std::int64_t end = sim.clock.nowMs() + ms;
  Idle idle;
  for (auto due = sim.clock.nextDue(); due && *due <= end; due = sim.clock.nextDue()) {
    sim.clock.runNext();
    ++idle.wakeUps;
  }
  sim.clock.advance(end - sim.clock.nowMs());
  idle.repaints = sim.stage.revision() - revision;
  return idle;
}

// Ways for an object inside `holder` (a group on the root) to be seen or not.
struct Cover {
  const char* name;
  bool seen;
  std::function<void(SimPlatform&, Group& holder)> apply;
};

const Cover kCovers[] = {
    {"shown", true, [](SimPlatform&, Group&) {}},
    {"hidden group", false, [](SimPlatform&, Group& g) { g.setVisible(false); }},
    {"transparent group", false, [](SimPlatform&, Group& g) { g.setAlpha(0); }},
    {"opaque layer over the canvas", false,
     [](SimPlatform& sim, Group&) {
       newRect(sim.stage.root(), 540, 960, 1080, 1920)->setFillColor(colors::white);
     }},
    {"opaque layer inside a group over the canvas", false,
     [](SimPlatform& sim, Group&) {
       Group* layer = newGroup(sim.stage.root());
       newRect(*layer, 540, 960, 1200, 2000)->setFillColor(colors::white);
     }},
    {"translucent layer", true,
     [](SimPlatform& sim, Group&) {
       newRect(sim.stage.root(), 540, 960, 1080, 1920)->setFillColor({1, 1, 1, 0.5});
     }},
    {"opaque layer over part of the canvas", true,
     [](SimPlatform& sim, Group&) {
       newRect(sim.stage.root(), 540, 900, 1080, 1800)->setFillColor(colors::white);
     }},
    {"rotated opaque layer", true,
     [](SimPlatform& sim, Group&) {
       Rect* r = newRect(sim.stage.root(), 540, 960, 3000, 3000);
       r->setFillColor(colors::white);
       r->setRotation(45);
     }},
    {"opaque layer drawn below", true,
     [](SimPlatform& sim, Group&) {
       Rect* r = newRect(sim.stage.root(), 540, 960, 1080, 1920);
       r->setFillColor(colors::white);
       r->toBack();
     }},
};

TEST(UnseenChanges, AHiddenSpinnerHoldsItsFrameAndGoesOnWhenShown) {
  for (const Cover& cover : kCovers) {
    SimPlatform sim;
    Group* holder = newGroup(sim.stage.root());
    Sprite* s = newSprite(*holder, spinnerSheet(), {{"Walk", 1, 16, 500, 0}});
    s->play();
    sim.clock.advance(100);  // frame 4
    const int frameBefore = s->frame();
    cover.apply(sim, *holder);
    const Idle idle = idleFor(sim, 2000);
    EXPECT_TRUE(s->isPlaying()) << cover.name;
    if (cover.seen) {
      EXPECT_GT(idle.repaints, 50u) << cover.name;
      continue;
    }
    // The frame already due when it was covered holds it; nothing runs after that.
    EXPECT_LE(idle.wakeUps, 1) << cover.name;
    EXPECT_EQ(idle.repaints, 0u) << cover.name;
    EXPECT_LE(s->frame(), frameBefore + 1) << cover.name;
  }
}

TEST(UnseenChanges, AShownSpinnerGoesOnFromWhereItWasHeld) {
  SimPlatform sim;
  Sprite* s = newSprite(sim.stage.root(), spinnerSheet(), {{"Walk", 1, 16, 500, 0}});
  s->play();
  sim.clock.advance(100);
  s->setVisible(false);
  idleFor(sim, 5000);
  const int held = s->frame();
  EXPECT_LE(held, 5) << "held at the frame that was due when it was hidden";
  s->setVisible(true);
  sim.clock.runUntilIdle();
  EXPECT_EQ(s->frame(), held);
  sim.clock.advance(32);  // a frame lasts 31.25 ms
  EXPECT_EQ(s->frame(), held + 1);
  s->pause();  // a pause while shown again keeps that place too
  s->setVisible(false);
  s->setVisible(true);
  sim.clock.advance(1000);
  EXPECT_EQ(s->frame(), held + 1);
}

TEST(UnseenChanges, ABlinkStepsTwicePerPeriodAndStandsStillUnseen) {
  for (const Cover& cover : kCovers) {
    SimPlatform sim;
    Group* holder = newGroup(sim.stage.root());
    Text* caption = newText(*holder, {.text = "caption"});
    sim.stage.transitions().blink(*caption, 2000, 0.15);
    cover.apply(sim, *holder);
    const Idle idle = idleFor(sim, 10000);
    if (cover.seen) {
      // Ten steps of a 2,000 ms blink in 10 s, and no frame between them.
      EXPECT_EQ(idle.repaints, 10u) << cover.name;
      EXPECT_EQ(idle.wakeUps, 10) << cover.name;
    } else {
      EXPECT_EQ(idle.repaints, 0u) << cover.name;
      EXPECT_EQ(idle.wakeUps, 0) << cover.name;
    }
  }
}

TEST(UnseenChanges, ABlinkInAHiddenGroupGoesOnOnceTheGroupIsShown) {
  SimPlatform sim;
  Group* list = newGroup(sim.stage.root());
  Text* caption = newText(*list, {.text = "caption"});
  sim.stage.transitions().blink(*caption, 2000, 0.15);
  sim.clock.advance(1000);
  EXPECT_DOUBLE_EQ(caption->alpha(), 0.15);
  list->setVisible(false);
  EXPECT_LE(idleFor(sim, 60000).wakeUps, 1) << "only the step already due";
  list->setVisible(true);
  sim.clock.runUntilIdle();
  sim.clock.advance(999);
  EXPECT_DOUBLE_EQ(caption->alpha(), 0.15);
  sim.clock.advance(1);
  EXPECT_DOUBLE_EQ(caption->alpha(), 1);
  sim.stage.transitions().cancel(*caption);
  EXPECT_LE(idleFor(sim, 10000).wakeUps, 1);
}

TEST(UnseenChanges, ATransitionUnderAnOpaqueLayerWakesOnlyForItsEnd) {
  SimPlatform sim;
  Rect* moving = newRect(sim.stage.root(), 100, 100, 50, 50);
  int completed = 0;
  sim.stage.transitions().to(*moving, {.x = 900}, 1000, 0, Easing::Linear, [&] { ++completed; });
  Rect* layer = newRect(sim.stage.root(), 540, 960, 1080, 1920);
  layer->setFillColor(colors::white);
  const Idle idle = idleFor(sim, 2000);
  EXPECT_EQ(idle.repaints, 0u);
  EXPECT_LE(idle.wakeUps, 2);  // the first frame, then its end
  EXPECT_EQ(completed, 1);
  EXPECT_DOUBLE_EQ(moving->x(), 900);
}

TEST(UnseenChanges, ATransitionUncoveredHalfWayGoesOnFrameByFrame) {
  SimPlatform sim;
  Rect* moving = newRect(sim.stage.root(), 100, 100, 50, 50);
  sim.stage.transitions().to(*moving, {.x = 900}, 1000);
  Rect* layer = newRect(sim.stage.root(), 540, 960, 1080, 1920);
  layer->setFillColor(colors::white);
  idleFor(sim, 500);
  layer->removeSelf();
  sim.clock.runUntilIdle();
  EXPECT_NEAR(moving->x(), 500, 1);
  const Idle idle = idleFor(sim, 200);
  EXPECT_GE(idle.repaints, 10u);
  EXPECT_NEAR(moving->x(), 660, 16);
}

TEST(UnseenChanges, AFadeInFromNothingIsSeen) {
  SimPlatform sim;
  Rect* r = newRect(sim.stage.root(), 100, 100, 50, 50);
  r->setAlpha(0);
  sim.stage.transitions().to(*r, {.alpha = 1}, 500);
  EXPECT_GE(idleFor(sim, 500).repaints, 20u);
}

TEST(UnseenChanges, ChangesToUnseenObjectsAskForNoRepaint) {
  SimPlatform sim;
  Group* hidden = newGroup(sim.stage.root());
  hidden->setVisible(false);
  Text* t = newText(*hidden, {.text = "a"});
  Rect* removed = newRect(*hidden, 0, 0, 10, 10);
  sim.clock.runUntilIdle();
  sim.stage.framePainted();
  const std::uint64_t revision = sim.stage.revision();
  t->setText("b");
  t->setPosition(10, 10);
  t->setVisible(false);
  t->setVisible(true);
  removed->removeSelf();
  newRect(*hidden, 0, 0, 10, 10);
  EXPECT_EQ(sim.stage.revision(), revision);
  hidden->setVisible(true);  // showing it is a change that is seen
  EXPECT_GT(sim.stage.revision(), revision);
}

}  // namespace
}  // namespace velk
