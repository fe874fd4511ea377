// Notifications between the service processes that share one database: what one process
// changed and the others keep in memory (a checked sign-in token, a member's unread count).
//
// Subscribing (before start(); usually where the cache is built):
//
//   notifications.subscribe("velk_tokens",
//       [this](std::string_view payload) { forget(payload); },  // another process changed it
//       [this] { forgetAll(); });                                 // some may have been missed
//
// Publishing (on a worker thread, after or inside the write it announces):
//
//   notifications.publish(store, "velk_tokens", std::to_string(member));
//
// Channels are 1 to 63 characters of a-z, 0-9 and _ (others throw std::invalid_argument);
// payloads are short texts (at most 7,999 bytes) that the subscribers parse themselves, and
// notifications with the same channel and payload in one transaction arrive once.
//
// Delivery: a subscriber hears what the OTHER processes published, never its own process's
// publish() (a process updates its own memory itself, at once), and also what the database
// sends on the channel itself (a trigger's or an operator's NOTIFY). On PostgreSQL this is
// LISTEN/NOTIFY: publish() runs pg_notify on the calling thread's store connection, so inside a
// transaction it is sent when that commits, and never when it rolls back; each process holds one
// connection of its own that listens on every subscribed channel, and a thread of its own waits
// on that connection's socket and calls the subscribers, one at a time, in commit order,
// typically within a millisecond of the commit. Subscribers therefore run on that thread and
// must be thread-safe against the workers; they must be quick and must not throw (an exception
// is logged and dropped). On SQLite (one process) publish() does nothing and nothing arrives.
//
// A lost listening connection (the database restarted) is opened again, after 0.1 s doubling
// up to 2 s; while it is away live() is false, and once it listens again every subscriber's
// onGap runs (notifications of the meantime are lost): a cache then drops what it holds, and
// should not rely on what it holds while live() is false.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/store/store.h"

namespace velk::service {

class Notifications {
 public:
  using Handler = std::function<void(std::string_view payload)>;
  using GapHandler = std::function<void()>;

  // conninfo: the PostgreSQL database to listen on; empty for a store without notifications
  // (SQLite): then nothing is listened to, and live() is always true.
  explicit Notifications(std::string conninfo);
  ~Notifications();  // stops the listening thread
  Notifications(const Notifications&) = delete;
  Notifications& operator=(const Notifications&) = delete;

  // Before start(); throws std::logic_error after it.
  void subscribe(const std::string& channel, Handler onNotify, GapHandler onGap = {});

  // Opens the listening connection and returns once it listens on every channel (so nothing
  // committed after start() returns is missed), or after 5 s when the database does not answer
  // (it then keeps trying, and live() stays false meanwhile). Idempotent.
  void start();
  void stop();

  // Sends payload on channel to the other processes; throws StoreError like Store::exec.
  void publish(Store& store, std::string_view channel, std::string_view payload) const;

  // False while a PostgreSQL listener is not listening (before start(), between connections).
  bool live() const { return !listens_ || live_.load(std::memory_order_acquire); }
  bool listens() const { return listens_; }

  // Delivered notifications and reconnections since start (tests, metrics).
  unsigned long long received() const { return received_.load(std::memory_order_relaxed); }
  unsigned long long gaps() const { return gaps_.load(std::memory_order_relaxed); }

 private:
  struct Subscriber {
    Handler onNotify;
    GapHandler onGap;
  };
  void run();
  bool listen(void* conn);
  void dispatch(std::string_view channel, std::string_view payload);
  bool waitToRetry(int millis);

  std::string conninfo_;
  bool listens_;
  std::string origin_;  // this process's mark on what it publishes
  std::map<std::string, std::vector<Subscriber>, std::less<>> subscribers_;
  std::atomic<bool> started_{false}, live_{false}, stopping_{false};
  std::atomic<unsigned long long> received_{0}, gaps_{0};
  std::mutex mutex_;  // with listening_: start() waits for the first LISTEN
  std::condition_variable listening_;
  int wake_[2] = {-1, -1};  // a pipe that ends the listening thread's wait
  std::thread thread_;
};

// True for a channel name publish() and subscribe() accept.
bool validChannel(std::string_view channel);

}  // namespace velk::service
