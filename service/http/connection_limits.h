// What one service process holds for its clients, bounded: open connections (each costs a
// descriptor) and request bodies in memory. Without bounds, idle clients past the descriptor
// limit lock every new client out, and stalled large bodies take the process's memory.
#pragma once

#include <sys/resource.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>

namespace velk::service {

// A connection that the registry may close while it waits for its next request.
class Sheddable {
 public:
  virtual ~Sheddable() = default;
  // Called from any thread; closes the connection on its own thread, unless it has started
  // a request meanwhile.
  virtual void shed() = 0;
  // Called from any thread; closes the connection on its own thread if it still holds a
  // tokenless body that has not fully arrived.
  virtual void shedHeld() {}
};

// Counts open connections against a bound and keeps the idle ones (between requests, no
// request under way) oldest first, so that the oldest can be closed to make room.
// Thread-safe.
class ConnectionRegistry {
 public:
  explicit ConnectionRegistry(std::size_t limit) : limit_(limit == 0 ? 1 : limit) {}

  std::size_t limit() const { return limit_; }
  std::size_t open() const { return open_.load(std::memory_order_relaxed); }

  void opened() { open_.fetch_add(1, std::memory_order_relaxed); }
  void closed() { open_.fetch_sub(1, std::memory_order_relaxed); }

  // The bound is near when nine tenths of it are in use: from then on every new connection
  // closes the oldest idle one, so that a flood of idle clients never fills the process.
  bool nearLimit() const { return open() * 10 >= limit_ * 9; }
  bool full() const { return open() >= limit_; }

  using Handle = std::list<std::weak_ptr<Sheddable>>::iterator;
  // An idle connection enters at the back; busy() takes it out again. A handle is valid
  // until busy() is called with it.
  Handle idle(std::weak_ptr<Sheddable> connection);
  void busy(Handle handle);

  // Connections between requests (waiting for the next one).
  std::size_t idleCount();

  // Asks the oldest idle connection to close; false when none is idle.
  bool shedOldestIdle();

  // Connections whose first request has not arrived yet: counted idle (they may be shed), but
  // a stop that lets requests finish waits for them too (a balancer's request that the
  // listener accepted is on its way).
  void awaitingFirst() { first_.fetch_add(1, std::memory_order_relaxed); }
  void heardFirst() { first_.fetch_sub(1, std::memory_order_relaxed); }
  std::size_t awaitingFirstCount() const { return first_.load(std::memory_order_relaxed); }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> open_{0}, first_{0};
  std::mutex mutex_;
  std::list<std::weak_ptr<Sheddable>> idle_;
};

// Bytes of request bodies (and of files on their way out) buffered at once across all
// connections. Large bodies (uploads) may fill three quarters of it, so that stalled uploads
// never shut out the small bodies of the web service; requests without a valid sign-in token
// may fill half of what their size may, so that the rest stays for members. Connections that
// hold a reservation while their tokenless body is still arriving register as holders, and
// are the first to be shed when a request does not fit. Thread-safe.
class BodyBudget {
 public:
  BodyBudget(std::size_t bytes, std::size_t largeFrom) : capacity_(bytes), largeFrom_(largeFrom) {}
  // Takes n bytes; false (nothing taken) when they do not fit.
  bool reserve(std::size_t n, bool trusted = true);
  void release(std::size_t n, bool trusted = true);
  std::size_t used() const { return used_.load(std::memory_order_relaxed); }
  // The most ever used at once (for the metrics and the tests of the bound).
  std::size_t peak() const { return peak_.load(std::memory_order_relaxed); }
  std::size_t capacity() const { return capacity_; }

  // Valid until unhold() is called with it; each holder calls it exactly once.
  using Holder = std::list<std::pair<std::weak_ptr<Sheddable>, bool>>::iterator;
  Holder hold(std::weak_ptr<Sheddable> connection);
  void unhold(Holder holder);
  // Asks the oldest tokenless holder to close (it releases its bytes on its own thread);
  // false when there is none.
  bool shedOldestHolder();
  unsigned long long shed() const { return shed_.load(std::memory_order_relaxed); }

 private:
  const std::size_t capacity_;
  const std::size_t largeFrom_;
  std::atomic<std::size_t> used_{0}, peak_{0};
  std::atomic<unsigned long long> shed_{0};
  std::mutex mutex_;  // the tokenless count and the holders
  std::size_t tokenless_ = 0;
  std::list<std::pair<std::weak_ptr<Sheddable>, bool>> holders_;  // connection, asked to go
};

// Raises the soft descriptor limit of the process to its hard limit (a common default soft
// limit is 1,024, far below what a busy service needs). Returns the soft limit in force.
rlim_t raiseDescriptorLimit();

// The connection bound that leaves room below the descriptor limit for database files and
// connections, media files, logs and the listeners: `wanted` when it fits (0: as many as fit).
std::size_t connectionBound(std::size_t wanted, unsigned threads);

}  // namespace velk::service
