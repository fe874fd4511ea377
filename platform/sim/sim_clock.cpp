#include "platform/sim/sim_clock.h"

#include <cstdio>
#include <cstdlib>

namespace velk {

namespace {
// A chain of 0 ms timers that never ends is a fault of the code under test; stop loudly rather
// than hang the test run.
constexpr std::uint64_t kMaxTimersPerCall = 2'000'000;
}  // namespace

TimerId SimClock::startTimer(std::int64_t delayMs, std::function<void()> fn) {
  TimerId id = nextId_++;
  Key key{now_ + (delayMs > 0 ? delayMs : 0), order_++};
  queue_.emplace(key, std::make_pair(id, std::move(fn)));
  byId_.emplace(id, key);
  return id;
}

void SimClock::cancelTimer(TimerId id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  queue_.erase(it->second);
  byId_.erase(it);
}

void SimClock::advance(std::int64_t ms) {
  std::int64_t end = now_ + (ms > 0 ? ms : 0);
  std::uint64_t ran = 0;
  while (!queue_.empty() && queue_.begin()->first.first <= end) {
    auto node = queue_.extract(queue_.begin());
    byId_.erase(node.mapped().first);
    now_ = node.key().first;
    if (++ran > kMaxTimersPerCall) {
      std::fprintf(stderr, "SimClock: timers keep falling due at %lld ms without end\n",
                   static_cast<long long>(now_));
      std::abort();
    }
    node.mapped().second();
  }
  now_ = end;
}

bool SimClock::runNext() {
  if (queue_.empty()) return false;
  advance(queue_.begin()->first.first - now_);
  return true;
}

std::optional<std::int64_t> SimClock::nextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

}  // namespace velk
