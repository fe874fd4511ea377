#pragma once
// Liveness tokens: what a request's or timer's later callbacks hold on to so that a reply, poll
// or download completion that arrives after its owner has gone does nothing instead of touching
// freed memory.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/api/clock.h"

namespace velk {

// Held by the callbacks of an owner (a screen, the unread counter); expires with the owner.
using Watch = std::weak_ptr<const void>;

// The owner's side: while the Lifetime exists its watches are alive. Destroying the owner
// destroys the Lifetime, which silences every callback that holds one of its watches.
class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;
  Watch watch() const { return token_; }
  // Expires every watch handed out so far (for owners that are reused).
  void renew() { token_ = std::make_shared<char>(0); }

 private:
  std::shared_ptr<char> token_;
};

// Starts a one-shot timer whose `fn` runs only while `watch` is alive: the one way the core and
// the screens schedule their own later work, so that none of it outlives its owner.
inline TimerId startWatchedTimer(Clock& clock, Watch watch, std::int64_t delayMs,
                                 std::function<void()> fn) {
  return clock.startTimer(delayMs, [watch = std::move(watch), fn = std::move(fn)] {
    if (!watch.expired() && fn) fn();
  });
}

}  // namespace velk
