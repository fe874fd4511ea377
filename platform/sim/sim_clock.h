#pragma once
// Virtual time for tests. Nothing happens until the test moves time: advance(ms) runs every
// timer that falls due within the window, in due order (ties in the order they were started),
// with nowMs() set to each timer's due time while it runs. Timers started while advancing run
// too when they fall due within the window.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "platform/api/clock.h"

namespace velk {

class SimClock : public Clock {
 public:
  SimClock();
  std::int64_t nowMs() const override { return now_; }
  TimerId startTimer(std::int64_t delayMs, std::function<void()> fn) override;
  void cancelTimer(TimerId id) override;
  // The wall clock of the sim: the local time set last (at first 2026-03-09 14:05:30, a
  // Monday) moved on by the virtual time since then.
  LocalDateTime localNow() const override;
  void setLocalTime(const LocalDateTime& at);
  // The device's zone: minutes ahead of UTC (0 until set).
  int utcOffsetMinutes() const override { return utcOffsetMinutes_; }
  void setUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }

  // Moves time forward by `ms` (>= 0), running what falls due on the way; ends at now + ms.
  void advance(std::int64_t ms);
  // Runs every timer due now, including 0 ms timers they start, without moving time.
  void runUntilIdle() { advance(0); }
  // Moves time to the next timer's due time and runs what is due then; false when none is left.
  bool runNext();

  std::size_t pendingTimers() const { return byId_.size(); }
  // Due time of the earliest timer, if any.
  std::optional<std::int64_t> nextDue() const;

 private:
  using Key = std::pair<std::int64_t, std::uint64_t>;  // due time, start order
  std::int64_t now_ = 0;
  int utcOffsetMinutes_ = 0;
  std::int64_t localBaseSeconds_;  // seconds since 1970 of the local time at localBaseMs_
  std::int64_t localBaseMs_ = 0;
  std::uint64_t order_ = 0;
  TimerId nextId_ = 1;
  std::map<Key, std::pair<TimerId, std::function<void()>>> queue_;
  std::map<TimerId, Key> byId_;
};

}  // namespace velk
