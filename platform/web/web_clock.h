#pragma once
// Time and timers on the browser's event loop: the monotonic clock is performance.now(), a
// timer is a setTimeout whose callback runs after the current task, never re-entrantly.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/api/clock.h"

namespace velk {

class WebClock : public Clock {
 public:
  WebClock();
  ~WebClock() override;
  std::int64_t nowMs() const override;
  TimerId startTimer(std::int64_t delayMs, std::function<void()> fn) override;
  void cancelTimer(TimerId id) override;

 private:
  struct Pending {
    long jsId = 0;
    std::function<void()> fn;
  };
  static void fire(void* userData);
  double origin_;
  TimerId nextId_ = 1;
  std::unordered_map<TimerId, Pending> timers_;
};

}  // namespace velk
