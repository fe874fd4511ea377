/*
 * Keeps open connections and buffered body bytes within bounds, and picks whom to close when room
 * runs out. Both classes list weak pointers in order of arrival, so the front is the oldest, and
 * hand out list iterators that outlast changes to other entries. Shedding only asks: an entry
 * leaves its list when busy() or unhold() is called with its iterator.
 */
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
  // Lives outside the locked block so that shed(), or a destructor run by dropping the last
  // reference, can call back into the registry without deadlocking on mutex_.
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

std::size_t ConnectionRegistry::idleCount() {
  std::lock_guard lock(mutex_);
  return idle_.size();
}

bool BodyBudget::reserve(std::size_t n, bool trusted) {
  // With 64 MiB of capacity, a large body has a room of 48 MiB, of which tokenless requests may
  // fill 24. Subtracting n only after it is known to fit avoids wrapping.
  const std::size_t room = n > largeFrom_ ? capacity_ / 4 * 3 : capacity_;
  std::lock_guard lock(mutex_);
  const std::size_t used = used_.load(std::memory_order_relaxed);
  if (n > room || used > room - n) return false;
  if (!trusted && (n > room / 2 || tokenless_ > room / 2 - n)) return false;
  if (!trusted) tokenless_ += n;
  used_.store(used + n, std::memory_order_relaxed);
  if (used + n > peak_.load(std::memory_order_relaxed))
    peak_.store(used + n, std::memory_order_relaxed);
  return true;
}

// Both arguments must repeat those of the successful reserve(), or the unsigned counts drift or
// wrap.
void BodyBudget::release(std::size_t n, bool trusted) {
  std::lock_guard lock(mutex_);
  if (!trusted) tokenless_ -= n;
  used_.fetch_sub(n, std::memory_order_relaxed);
}

BodyBudget::Holder BodyBudget::hold(std::weak_ptr<Sheddable> connection) {
  std::lock_guard lock(mutex_);
  return holders_.insert(holders_.end(), {std::move(connection), false});
}

void BodyBudget::unhold(Holder holder) {
  std::lock_guard lock(mutex_);
  holders_.erase(holder);
}

bool BodyBudget::shedOldestHolder() {
  std::shared_ptr<Sheddable> victim;
  {
    std::lock_guard lock(mutex_);
    // Entries stay until their connection unholds them; one asked already is skipped.
    for (auto& [connection, asked] : holders_) {
      if (asked) continue;
      victim = connection.lock();
      // Marked even if the connection is gone, so the next call moves on to a later holder.
      asked = true;
      if (victim) break;
    }
  }
  if (!victim) return false;
  shed_.fetch_add(1, std::memory_order_relaxed);
  victim->shedHeld();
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
  // For a soft limit of 1,024 and 8 threads, 64 + 32 + 64 = 160 stay reserved and 864 remain.
  const rlim_t room = soft > reserve + 16 ? soft - reserve : 16;
  const auto fit = static_cast<std::size_t>(std::min<rlim_t>(room, 1u << 30));
  return wanted == 0 ? fit : std::min(wanted, fit);
}

}  // namespace velk::service
