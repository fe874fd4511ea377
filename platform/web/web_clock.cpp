#include "platform/web/web_clock.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace velk {
namespace {

// The page has one clock; the browser's callbacks find it here.
WebClock* theClock = nullptr;

}  // namespace

WebClock::WebClock() : origin_(emscripten_get_now()) {
  theClock = this;
}

WebClock::~WebClock() {
  for (auto& [id, pending] : timers_) emscripten_clear_timeout(pending.jsId);
  if (theClock == this) theClock = nullptr;
}

std::int64_t WebClock::nowMs() const {
  return static_cast<std::int64_t>(emscripten_get_now() - origin_);
}

TimerId WebClock::startTimer(std::int64_t delayMs, std::function<void()> fn) {
  const TimerId id = nextId_++;
  const double delay =
      static_cast<double>(std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max()));
  // The id is packed into the pointer-sized user data; ids stay far below 2^32 in one run.
  const long jsId = emscripten_set_timeout(
      &WebClock::fire, delay, reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
  timers_[id] = Pending{jsId, std::move(fn)};
  return id;
}

void WebClock::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  emscripten_clear_timeout(it->second.jsId);
  timers_.erase(it);
}

void WebClock::fire(void* userData) {
  const auto id = static_cast<TimerId>(reinterpret_cast<std::uintptr_t>(userData));
  WebClock* clock = theClock;
  if (!clock) return;
  auto it = clock->timers_.find(id);
  if (it == clock->timers_.end()) return;
  // The callback may start or cancel timers, including this id; it is already gone.
  std::function<void()> fn = std::move(it->second.fn);
  clock->timers_.erase(it);
  fn();
}

}  // namespace velk
