#include "service/http/connection_limits.h"

#include <sys/resource.h>

#include <algorithm>

namespace velk::service {

ConnectionRegistry::Handle ConnectionRegistry::idle(std::weak_ptr<Sheddable> connection) {
  std::lock_guard lock(mutex_);
  return idle_.insert(idle_.end(), std::move(connection));
}

void ConnectionRegistry::busy(Handle handle) {
  std::lock_guard lock(mutex_);
  idle_.erase(handle);
}

bool ConnectionRegistry::shedOldestIdle() {
  std::shared_ptr<Sheddable> victim;
  {
    std::lock_guard lock(mutex_);
    // A connection that is gone but not yet unlisted is skipped; it leaves the list itself.
    for (auto& weak : idle_) {
      if ((victim = weak.lock())) break;
    }
  }
  if (!victim) return false;
  victim->shed();
  return true;
}

bool BodyBudget::reserve(std::size_t n) {
  const std::size_t room = n > largeFrom_ ? capacity_ / 4 * 3 : capacity_;
  std::size_t used = used_.load(std::memory_order_relaxed);
  do {
    if (n > room || used > room - n) return false;
  } while (!used_.compare_exchange_weak(used, used + n, std::memory_order_relaxed));
  return true;
}

rlim_t raiseDescriptorLimit() {
  rlimit lim{};
  if (::getrlimit(RLIMIT_NOFILE, &lim) != 0) return 1024;
  if (lim.rlim_cur < lim.rlim_max) {
    rlimit raised = lim;
    raised.rlim_cur = lim.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) lim = raised;
  }
  return lim.rlim_cur;
}

std::size_t connectionBound(std::size_t wanted, unsigned threads) {
  rlimit lim{};
  const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &lim) == 0 ? lim.rlim_cur : 1024;
  // Per worker: a database connection (SQLite: the file, its WAL and shared memory) and a
  // media file being read or written; plus listeners, logs and a margin.
  const rlim_t reserve = 64 + 4 * static_cast<rlim_t>(threads) + soft / 16;
  const rlim_t room = soft > reserve + 16 ? soft - reserve : 16;
  const auto fit = static_cast<std::size_t>(std::min<rlim_t>(room, 1u << 30));
  return wanted == 0 ? fit : std::min(wanted, fit);
}

}  // namespace velk::service
