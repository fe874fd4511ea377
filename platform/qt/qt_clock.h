#pragma once
// Timers of the Qt event loop. Every callback runs on the thread that owns the clock, from the
// event loop, never from inside startTimer.
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <unordered_map>

#include "platform/api/clock.h"

class QTimer;

namespace velk {

class QtClock : public Clock {
 public:
  QtClock();
  ~QtClock() override;

  std::int64_t nowMs() const override;
  TimerId startTimer(std::int64_t delayMs, std::function<void()> fn) override;
  void cancelTimer(TimerId id) override;

  // Number of timers still waiting; for diagnostics.
  std::size_t pending() const { return timers_.size(); }

 private:
  QElapsedTimer elapsed_;
  QObject context_;  // parent of every pending QTimer, so that they die with the clock
  TimerId nextId_ = 1;
  std::unordered_map<TimerId, QTimer*> timers_;
};

}  // namespace velk
