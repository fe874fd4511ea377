#include "core/app_work.h"

#include <memory>

namespace velk {

AppWork::~AppWork() {
  for (TimerId id : timers_) clock_.cancelTimer(id);
}

TimerId AppWork::later(std::int64_t ms, std::function<void()> fn) {
  // The id is known only once the timer exists; the clock never runs it before that.
  auto id = std::make_shared<TimerId>(0);
  *id = startWatchedTimer(clock_, life_.watch(), ms, [this, id, fn = std::move(fn)] {
    timers_.erase(*id);
    if (fn) fn();
  });
  timers_.insert(*id);
  return *id;
}

void AppWork::cancel(TimerId id) {
  if (timers_.erase(id) > 0) clock_.cancelTimer(id);
}

}  // namespace velk
