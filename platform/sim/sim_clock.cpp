#include "platform/sim/sim_clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace velk {

namespace {
// A chain of 0 ms timers that never ends is a fault of the code under test; stop loudly rather
// than hang the test run.
constexpr std::uint64_t kMaxTimersPerCall = 2'000'000;
}  // namespace

SimClock::SimClock() {
  setLocalTime({2026, 3, 9, 14, 5, 30, 1});
}

void SimClock::setLocalTime(const LocalDateTime& at) {
  std::tm parts{};
  parts.tm_year = at.year - 1900;
  parts.tm_mon = at.month - 1;
  parts.tm_mday = at.day;
  parts.tm_hour = at.hour;
  parts.tm_min = at.minute;
  parts.tm_sec = at.second;
  // Local time is kept as if it were UTC, so that the host's own zone never shows through.
  localBaseSeconds_ = static_cast<std::int64_t>(timegm(&parts));
  localBaseMs_ = now_;
}

LocalDateTime SimClock::localNow() const {
  auto at = static_cast<std::time_t>(localBaseSeconds_ + (now_ - localBaseMs_) / 1000);
  std::tm parts{};
  gmtime_r(&at, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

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
