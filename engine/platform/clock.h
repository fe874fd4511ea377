#pragma once
// Time and timers of the one event thread. Every callback runs on that thread, after the
// handler that scheduled it has returned, never re-entrantly.
#include <cstdint>
#include <functional>

namespace velk {

using TimerId = std::uint64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; monotonic.
  virtual std::int64_t nowMs() const = 0;
  // Runs `fn` once, `delayMs` from now (0 means on the next turn of the loop). The id is never 0.
  virtual TimerId startTimer(std::int64_t delayMs, std::function<void()> fn) = 0;
  // Cancelling an id that already fired or was cancelled does nothing.
  virtual void cancelTimer(TimerId id) = 0;
};

}  // namespace velk
