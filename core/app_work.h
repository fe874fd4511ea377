#pragma once
// Work that outlives a screen: requests and timers owned by the app for its whole run rather
// than by the screen that started them (a poll that goes on after its screen has closed, the
// push-id wait that continues after the member leaves home). Its requests carry no screen test;
// their callbacks and its timers run until the App is destroyed, and never after. Callbacks
// must therefore not touch a screen: they work on the shared state and the client only.
#include <cstdint>
#include <functional>
#include <set>

#include "core/lifetime.h"
#include "core/requests.h"

namespace velk {

class AppWork : public RequestSender {
 public:
  AppWork(Clock& clock, WebService& web) : clock_(clock), web_(web) {}
  ~AppWork();
  AppWork(const AppWork&) = delete;
  AppWork& operator=(const AppWork&) = delete;

  // Runs `fn` once after `ms` on the event thread. The id can be passed to cancel().
  TimerId later(std::int64_t ms, std::function<void()> fn);
  // Cancels a timer of later() that has not run yet; other ids are ignored.
  void cancel(TimerId id);
  // The liveness of the app's work, for callbacks that hold it themselves.
  Watch watch() const { return life_.watch(); }

 protected:
  WebService& client() const override { return web_; }
  Sender sender() const override { return {life_.watch(), ""}; }

 private:
  Clock& clock_;
  WebService& web_;
  std::set<TimerId> timers_;  // started by later() and not yet run
  Lifetime life_;
};

}  // namespace velk
