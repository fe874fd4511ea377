#pragma once
// Time and timers of the one event thread. Every callback runs on that thread, after the
// handler that scheduled it has returned, never re-entrantly.
#include <cstdint>
#include <functional>

namespace velk {

using TimerId = std::uint64_t;

// A reading of the device's wall clock in its own time zone. Wall time may jump (the member
// sets the clock), so it names and dates things and never times them.
struct LocalDateTime {
  int year = 1970;
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;   // 0 to 59
  int second = 0;   // 0 to 60
  int weekday = 4;  // 0 is Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary origin; monotonic.
  virtual std::int64_t nowMs() const = 0;
  // Runs `fn` once, `delayMs` from now (0 means on the next turn of the loop). The id is never 0.
  virtual TimerId startTimer(std::int64_t delayMs, std::function<void()> fn) = 0;
  // Cancelling an id that already fired or was cancelled does nothing.
  virtual void cancelTimer(TimerId id) = 0;
  // The device's local date and time now; the default reads the C library's clock and zone.
  virtual LocalDateTime localNow() const;
  // How far the device's local time lies ahead of UTC now, in minutes; the default reads the
  // C library's zone.
  virtual int utcOffsetMinutes() const;
};

}  // namespace velk
