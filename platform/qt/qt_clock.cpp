#include "platform/qt/qt_clock.h"

#include <QTimer>
#include <algorithm>
#include <limits>

namespace velk {

QtClock::QtClock() {
  elapsed_.start();
}

QtClock::~QtClock() = default;  // context_ deletes the remaining timers unfired

std::int64_t QtClock::nowMs() const {
  return elapsed_.elapsed();
}

TimerId QtClock::startTimer(std::int64_t delayMs, std::function<void()> fn) {
  const TimerId id = nextId_++;
  auto* timer = new QTimer(&context_);
  timer->setSingleShot(true);
  // Precise timers keep the order of timers started one after another with the same delay.
  timer->setTimerType(Qt::PreciseTimer);
  const std::int64_t capped = std::clamp<std::int64_t>(delayMs, 0, std::numeric_limits<int>::max());
  timer->setInterval(static_cast<int>(capped));
  QObject::connect(timer, &QTimer::timeout, &context_, [this, id, timer, fn = std::move(fn)]() {
    timers_.erase(id);
    timer->deleteLater();
    // The callback may start or cancel timers, including this id; it is already gone.
    fn();
  });
  timers_.emplace(id, timer);
  timer->start();
  return id;
}

void QtClock::cancelTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->stop();
  it->second->deleteLater();
  timers_.erase(it);
}

}  // namespace velk
