// Tap delivery order, and the lifetime rules: removal from inside handlers, Refs, and groups
// taking their children's transitions and listeners with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// Boxes are centred on their position: the 300 box spans 350 to 650, the 100 box 450 to 550, and
// the one without a listener 300 to 700. A listener's return value decides whether the search goes
// on to what lies below.
TEST(Tap, TopmostHandlerWinsAndDeclinedTapsFallThrough) {
  SimPlatform sim;
  std::vector<std::string> log;
  Rect* below = newRect(sim.stage.root(), 500, 500, 300, 300);
  below->setOnTap([&] { return log.push_back("below"), true; });
  Rect* above = newRect(sim.stage.root(), 500, 500, 100, 100);
  bool aboveHandles = true;
  above->setOnTap([&] { return log.push_back("above"), aboveHandles; });
  // An object without a listener does not block (a decorative image on top).
  newRect(sim.stage.root(), 500, 500, 400, 400);

  sim.stage.tap(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"above"}));
  log.clear();
  aboveHandles = false;
  sim.stage.tap(500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"above", "below"}));
  log.clear();
  sim.stage.tap(380, 380);  // only the big one is there
  EXPECT_EQ(log, (std::vector<std::string>{"below"}));
  EXPECT_FALSE(sim.stage.tap(10, 10));
}

// A group is hit through its children, not through the rectangle that encloses them. Its listener
// gets taps on children that have none of their own; a child's listener that returns true keeps
// the tap from the group.
TEST(Tap, ChildBeforeItsGroupAndGroupCatchesChildTaps) {
  SimPlatform sim;
  std::vector<std::string> log;
  Group* card = newGroup(sim.stage.root());
  card->setOnTap([&] { return log.push_back("card"), true; });
  Rect* photo = newRect(*card, 200, 200, 100, 100);
  Rect* button = newRect(*card, 400, 200, 100, 100);
  button->setOnTap([&] { return log.push_back("button"), true; });
  (void)photo;
  sim.stage.tap(400, 200);
  sim.stage.tap(200, 200);
  sim.stage.tap(300, 200);  // between the children: not on the group
  EXPECT_EQ(log, (std::vector<std::string>{"button", "card"}));
  EXPECT_EQ(sim.stage.topmostTappableAt({400, 200}), button);
}

// Removal counts at once for the tree, Refs and hit testing, but the object is freed later from
// the clock, which keeps the running listener valid.
TEST(Lifetime, RemoveSelfFromOwnListenerIsSafeAndDeferred) {
  SimPlatform sim;
  Rect* r = newRect(sim.stage.root(), 100, 100, 50, 50);
  Ref<Rect> ref = r;
  std::string captured = "kept alive";
  // The string is captured by value so that it lives inside the listener and would be destroyed
  // along with it.
  r->setOnTap([r, captured, &ref] {
    r->removeSelf();
    // Still inside the listener: its captures must be intact.
    EXPECT_EQ(captured, "kept alive");
    EXPECT_FALSE(ref);
    return true;
  });
  EXPECT_TRUE(sim.stage.tap(100, 100));
  EXPECT_EQ(sim.stage.root().indexOf(r), -1);
  EXPECT_FALSE(sim.stage.tap(100, 100));
  sim.clock.runUntilIdle();  // frees it; ASan reports any use after this
  EXPECT_FALSE(ref);
}

// The listener removes its object's parent and then declines, so the tap search must go on from a
// branch that has just left the tree.
TEST(Lifetime, RemovingTheWholeScreenFromAChildListener) {
  SimPlatform sim;
  Group* screen = newGroup(sim.stage.root());
  Rect* back = newRect(*screen, 100, 100, 50, 50);
  int otherTaps = 0;
  Rect* under = newRect(sim.stage.root(), 100, 100, 50, 50);
  under->setOnTap([&] { return ++otherTaps, true; });
  // Created after the screen, this would lie on top and take the tap first.
  under->toBack();
  back->setOnTap([screen] {
    screen->removeSelf();
    return false;  // declines: the search goes on below without touching freed memory
  });
  sim.stage.tap(100, 100);
  EXPECT_EQ(otherTaps, 1);
  sim.clock.runUntilIdle();
  EXPECT_EQ(sim.stage.root().indexOf(screen), -1);
  EXPECT_NE(sim.stage.root().indexOf(under), -1);
}

// The grandchild's transition runs from 0 to 300 ms, the group's from 100 to 400. Removing the
// group at 100 must cancel both without completions.
TEST(Lifetime, DestroyedGroupCancelsDescendantTransitions) {
  SimPlatform sim;
  Group* g = newGroup(sim.stage.root());
  Group* inner = newGroup(*g);
  Rect* r = newRect(*inner, 0, 0, 10, 10);
  int completions = 0;
  TransitionTarget t;
  t.x = 500;
  sim.stage.transitions().to(*r, t, 300, 0, Easing::Linear, [&] { ++completions; });
  sim.stage.transitions().to(*g, t, 300, 100, Easing::Linear, [&] { ++completions; });
  sim.clock.advance(100);
  g->removeSelf();
  sim.clock.advance(1000);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(sim.stage.transitions().empty());
  EXPECT_EQ(sim.clock.pendingTimers(), 0u) << "the frame timer must stop when nothing is left";
}

// The Refs are checked before the clock runs, so they must expire in clear() itself.
TEST(Lifetime, ClearRemovesChildrenAndRefsExpire) {
  SimPlatform sim;
  Group* list = newGroup(sim.stage.root());
  Ref<Text> a = newText(*list, {.text = "a"});
  Ref<Text> b = newText(*list, {.text = "b"});
  list->clear();
  EXPECT_EQ(list->numChildren(), 0u);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  sim.clock.runUntilIdle();
}

// Held by pointer so that the test picks the moment of destruction. The clock has not advanced, so
// the transition is unfinished and the removed object still waits to be freed.
TEST(Lifetime, StageDestructionWithPendingRemovalsAndAnimations) {
  auto sim = std::make_unique<SimPlatform>();
  Rect* r = newRect(sim->stage.root(), 0, 0, 10, 10);
  TransitionTarget t;
  t.alpha = 0;
  sim->stage.transitions().to(*r, t, 1000);
  newRect(sim->stage.root(), 0, 0, 10, 10)->removeSelf();
  sim.reset();  // must neither leak nor touch freed objects (ASan)
}

// Index 0 is the back. The order goes from a, b, c to b, c, a and then to c, b, a.
TEST(DrawOrder, ToFrontAndToBack) {
  SimPlatform sim;
  Group& root = *newGroup(sim.stage.root());
  Rect* a = newRect(root, 0, 0, 1, 1);
  Rect* b = newRect(root, 0, 0, 1, 1);
  Rect* c = newRect(root, 0, 0, 1, 1);
  a->toFront();
  EXPECT_EQ(root.child(0), b);
  EXPECT_EQ(root.child(2), a);
  c->toBack();
  EXPECT_EQ(root.child(0), c);
  EXPECT_EQ(root.indexOf(b), 1);
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

// Adopting changes the parent without ending the object's life. A group is refused by itself and
// by its own descendants, since either would make a cycle, and a refused call leaves the parent as
// it was.
TEST(DrawOrder, AdoptMovesBetweenGroupsAndRefusesCycles) {
  SimPlatform sim;
  Group* a = newGroup(sim.stage.root());
  Group* b = newGroup(sim.stage.root());
  b->setPosition(100, 0);
  Rect* r = newRect(*a, 10, 10, 4, 4);
  Ref<Rect> ref = r;
  EXPECT_TRUE(b->adopt(*r));
  EXPECT_EQ(r->parent(), b);
  EXPECT_EQ(a->numChildren(), 0u);
  // 100 from the new group, plus 10 of its own, minus half the width of 4, gives 108.
  EXPECT_DOUBLE_EQ(r->canvasBounds().x, 108);
  EXPECT_TRUE(ref) << "moving is not removing";
  Group* inner = newGroup(*b);
  EXPECT_FALSE(inner->adopt(*b)) << "a group cannot go inside its own child";
  EXPECT_FALSE(b->adopt(*b));
  EXPECT_EQ(b->parent(), &sim.stage.root());
}

}  // namespace
}  // namespace velk
