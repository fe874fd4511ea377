#pragma once
// Liveness tokens and reply slots: the two things a request's later callbacks hold on to so
// that a reply, poll or download completion that arrives after its screen has gone does
// nothing instead of touching freed memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/clock.h"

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

// A reply slot: "" while nothing has arrived, "no internet" after a failed transfer, or the
// unwrapped reply text. Copies share one text, so several requests can share a slot and the
// text stays valid while a late callback still holds it.
class ReplySlot {
 public:
  ReplySlot() : text_(std::make_shared<std::string>()) {}
  std::string& text() { return *text_; }
  const std::string& text() const { return *text_; }
  void clear() { text_->clear(); }
  bool empty() const { return text_->empty(); }

 private:
  std::shared_ptr<std::string> text_;
};

}  // namespace velk
