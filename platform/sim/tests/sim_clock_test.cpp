// The virtual clock runs timers in due order, at their due time, including timers that other
// timers start inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_clock.h"

namespace velk {
namespace {

// Timers are started out of due order. After 250 ms the one at 300 is still waiting, and 50 ms
// more lands exactly on its due time, which is enough to run it.
TEST(SimClock, DueOrderTiesInStartOrderAndNowIsTheDueTime) {
  SimClock clock;
  std::vector<std::string> log;
  auto note = [&](std::string name) {
    // The name is copied because the parameter is gone once note returns; log and clock outlive
    // the timers.
    return [&, name] { log.push_back(name + "@" + std::to_string(clock.nowMs())); };
  };
  clock.startTimer(300, note("c"));
  clock.startTimer(100, note("a"));
  clock.startTimer(100, note("b"));
  clock.startTimer(0, note("zero"));
  clock.advance(250);
  EXPECT_EQ(log, (std::vector<std::string>{"zero@0", "a@100", "b@100"}));
  EXPECT_EQ(clock.nowMs(), 250);
  clock.advance(50);
  EXPECT_EQ(log.back(), "c@300");
}

TEST(SimClock, TimersStartedWhileAdvancingRunWhenDueInsideTheWindow) {
  SimClock clock;
  std::vector<std::int64_t> ticks;
  // A 500 ms poll that restarts itself, as the request-and-poll pattern does.
  std::function<void()> poll = [&] {
    ticks.push_back(clock.nowMs());
    clock.startTimer(500, poll);
  };
  clock.startTimer(500, poll);
  // Reaches the ticks at 500, 1000 and 1500. The restart made at 1500 is due at 2000, outside the
  // window, so it stays pending.
  clock.advance(1600);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{500, 1000, 1500}));
  EXPECT_EQ(clock.pendingTimers(), 1u);
  EXPECT_EQ(clock.nextDue(), 2000);
}

TEST(SimClock, CancelAndRunNext) {
  SimClock clock;
  int ran = 0;
  TimerId a = clock.startTimer(10, [&] { ran += 1; });
  clock.startTimer(20, [&] { ran += 10; });
  // Declared before the timer starts, so that the callback, which holds it by reference, sees the
  // id assigned afterwards.
  TimerId self = 0;
  self = clock.startTimer(5, [&] {
    clock.cancelTimer(self);
    ran += 100;
  });  // cancelling a fired id
  clock.cancelTimer(a);
  clock.cancelTimer(a);
  EXPECT_TRUE(clock.runNext());
  EXPECT_EQ(clock.nowMs(), 5);
  EXPECT_TRUE(clock.runNext());
  EXPECT_EQ(clock.nowMs(), 20);
  EXPECT_FALSE(clock.runNext());
  // 100 from the self-cancelling timer plus 10 from the second; the cancelled one would have added
  // 1.
  EXPECT_EQ(ran, 110);
}

TEST(SimClock, RunUntilIdleRunsZeroDelayChainsWithoutMovingTime) {
  SimClock clock;
  int depth = 0;
  std::function<void()> chain = [&] {
    if (++depth < 5) clock.startTimer(0, chain);
  };
  clock.startTimer(0, chain);
  // Would overwrite depth if the clock moved by even a millisecond.
  clock.startTimer(1, [&] { depth = 100; });
  clock.runUntilIdle();
  EXPECT_EQ(depth, 5);
  EXPECT_EQ(clock.nowMs(), 0);
}

TEST(SimClock, LocalTimeMovesWithVirtualTime) {
  SimClock clock;
  LocalDateTime start = clock.localNow();
  EXPECT_EQ(start.year, 2026);
  EXPECT_EQ(start.month, 3);
  EXPECT_EQ(start.hour, 14);
  // 2.5 seconds after 23:59:58 passes midnight into the new year, and the weekday goes from 4 to
  // 5.
  clock.setLocalTime({2026, 12, 31, 23, 59, 58, 4});
  clock.advance(2500);
  LocalDateTime later = clock.localNow();
  EXPECT_EQ(later.year, 2027);
  EXPECT_EQ(later.month, 1);
  EXPECT_EQ(later.day, 1);
  EXPECT_EQ(later.second, 0);
  EXPECT_EQ(later.weekday, 5);
}

}  // namespace
}  // namespace velk
