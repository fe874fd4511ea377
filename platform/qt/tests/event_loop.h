#pragma once
// Runs the Qt event loop until a condition holds, at most `limitMs` (a safety net against a
// hang, not a speed requirement). Returns whether the condition came true.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace velk::testing {

inline bool runUntil(const std::function<bool()>& done, int limitMs = 15000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Lets posted events and 0 ms timers run.
inline void spin() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace velk::testing
