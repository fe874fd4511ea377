// Transitions run on the platform clock: exact start after the delay, exact end, completions
// once, cancellation without completion.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// Member order matters: sim is built first, because tr refers into its stage and r is added to
// that stage's root.
class TransitionsTest : public ::testing::Test {
 protected:
  SimPlatform sim;
  Transitions& tr = sim.stage.transitions();
  Rect* r = newRect(sim.stage.root(), 100, 200, 10, 10);
};

TEST_F(TransitionsTest, DelayThenLinearProgressThenCompletion) {
  std::vector<std::int64_t> completedAt;
  TransitionTarget t;
  t.x = 300;
  t.alpha = 0;
  tr.to(*r, t, 400, 100, Easing::Linear, [&] { completedAt.push_back(sim.clock.nowMs()); });
  EXPECT_EQ(r->x(), 100) << "nothing moves before the first frame";
  sim.clock.advance(100);
  EXPECT_DOUBLE_EQ(r->x(), 100);
  sim.clock.advance(200);  // half way; frames come about every 16 ms
  // At 300 ms the progress is (300 - 100) / 400 = 0.5, so x should be 200. The last frame may be
  // up to 16 ms old, in which time x moves 200 / 400 * 16 = 8.
  EXPECT_NEAR(r->x(), 200, 200.0 / 400 * 16);
  EXPECT_NEAR(r->alpha(), 0.5, 16.0 / 400);
  EXPECT_DOUBLE_EQ(r->y(), 200) << "properties not named stay";
  sim.clock.advance(200);  // exactly at the end
  // Equality is exact because the last step is due at the end time itself, 500, not at the next
  // whole frame.
  EXPECT_DOUBLE_EQ(r->x(), 300);
  EXPECT_DOUBLE_EQ(r->alpha(), 0);
  EXPECT_EQ(completedAt, (std::vector<std::int64_t>{500}));
  sim.clock.advance(1000);
  EXPECT_EQ(completedAt.size(), 1u);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

TEST_F(TransitionsTest, StartValuesAreTakenWhenTheDelayEnds) {
  TransitionTarget t;
  t.x = 200;
  tr.to(*r, t, 100, 500);
  r->setX(0);  // moved by the screen during the delay
  sim.clock.advance(550);
  // Half way from 0 to 200 is 100, within 32 for one frame. A start value taken at the call would
  // put x near 150 and fail.
  EXPECT_NEAR(r->x(), 100, 200.0 / 100 * 16);
  sim.clock.advance(50);
  EXPECT_DOUBLE_EQ(r->x(), 200);
}

TEST_F(TransitionsTest, FromJumpsAtOnceAndReturns) {
  TransitionTarget start;
  start.alpha = 0;
  start.yScale = 3;
  bool done = false;
  tr.from(*r, start, 1000, 0, Easing::Linear, [&] { done = true; });
  // The jump shows before the clock moves; only the way back to the earlier values takes time.
  EXPECT_DOUBLE_EQ(r->alpha(), 0);
  EXPECT_DOUBLE_EQ(r->yScale(), 3);
  sim.clock.advance(1000);
  EXPECT_DOUBLE_EQ(r->alpha(), 1);
  EXPECT_DOUBLE_EQ(r->yScale(), 1);
  EXPECT_TRUE(done);
}

TEST_F(TransitionsTest, CancelStopsWithoutCompletion) {
  Rect* other = newRect(sim.stage.root(), 0, 0, 10, 10);
  int done = 0;
  TransitionTarget t;
  t.rotation = 90;
  TransitionId a = tr.to(*r, t, 100, 0, Easing::Linear, [&] { ++done; });
  tr.to(*other, t, 100, 0, Easing::Linear, [&] { done += 10; });
  // Cancelled before its first frame, so the rotation stays 0, while the other one still completes
  // and adds 10.
  tr.cancel(a);
  sim.clock.advance(100);
  EXPECT_EQ(done, 10);
  EXPECT_DOUBLE_EQ(r->rotation(), 0);

  tr.to(*r, t, 100, 0, Easing::Linear, [&] { ++done; });
  // When cancelAll() runs, the first transition is half done and this one is only at its
  // beginning; neither may complete.
  tr.to(*other, t, 100, 50, Easing::Linear, [&] { ++done; });
  sim.clock.advance(50);
  tr.cancelAll();
  sim.clock.advance(500);
  EXPECT_EQ(done, 10);
  EXPECT_TRUE(tr.empty());
}

TEST_F(TransitionsTest, CompletionMayChainAndRemove) {
  // A blinking pointer: each completion starts the next half, the last removes the object.
  int halves = 0;
  // The lambda refers to blink by reference, so blink must stay in scope until the last completion
  // has run.
  std::function<void()> blink = [&] {
    if (++halves == 4) {
      r->removeSelf();
      return;
    }
    TransitionTarget t;
    t.alpha = halves % 2 ? 0.0 : 1.0;
    tr.to(*r, t, 750, 0, Easing::Linear, blink);
  };
  TransitionTarget t;
  t.alpha = 0;
  tr.to(*r, t, 750, 0, Easing::Linear, blink);
  // Each half starts exactly when the one before ends, at 750, 1500 and 2250, so the fourth
  // completion falls on 3000.
  sim.clock.advance(750 * 4);
  EXPECT_EQ(halves, 4);
  sim.clock.advance(100);
  EXPECT_EQ(sim.stage.root().indexOf(r), -1);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

// Even with no time and no delay, the change and the completion wait for a step driven by the
// clock.
TEST_F(TransitionsTest, ZeroTimeLandsOnTheNextFrame) {
  TransitionTarget t;
  t.y = 0;
  bool done = false;
  tr.to(*r, t, 0, 0, Easing::Linear, [&] { done = true; });
  EXPECT_FALSE(done);
  sim.clock.runUntilIdle();
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(r->y(), 0);
}

TEST_F(TransitionsTest, ObjectsOffThisStageAreRefused) {
  Group standAlone;
  Rect* loose = newRect(standAlone, 0, 0, 1, 1);
  TransitionTarget t;
  t.x = 5;
  EXPECT_EQ(tr.to(*loose, t, 100), 0u);
  r->removeSelf();
  // The refusal must come before the start values are applied, as from() otherwise moves the
  // object at once.
  EXPECT_EQ(tr.from(*r, t, 100), 0u) << "a removed object is not animated";
  EXPECT_TRUE(tr.empty());
}

struct EaseCase {
  Easing easing;
  double t, expected;
};

// InOutQuad at 0.25 gives 2 * 0.0625 = 0.125. The inputs 2 and -1 check the clamping to 0..1, and
// OutExpo at 1 checks for an exact end.
TEST(Easing, KnownPoints) {
  for (const EaseCase& c :
       {EaseCase{Easing::Linear, 0.25, 0.25}, EaseCase{Easing::InQuad, 0.5, 0.25},
        EaseCase{Easing::OutQuad, 0.5, 0.75}, EaseCase{Easing::InOutQuad, 0.25, 0.125},
        EaseCase{Easing::InOutQuad, 0.75, 0.875}, EaseCase{Easing::OutCubic, 0.5, 0.875},
        EaseCase{Easing::OutExpo, 1, 1}, EaseCase{Easing::OutQuad, 2, 1},
        EaseCase{Easing::InQuad, -1, 0}}) {
    EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-9)
        << static_cast<int>(c.easing) << " at " << c.t;
  }
}

}  // namespace
}  // namespace velk
