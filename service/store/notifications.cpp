/*
 * Passes short messages between processes that share a PostgreSQL database. publish sends on the
 * caller's store connection, with this object's origin in front; run, on its own thread and
 * connection, hands what arrives to dispatch, which drops messages of the same origin and calls
 * the subscribers. That thread reads subscribers_ without a lock, which relies on all subscribing
 * being finished before start. The wake_ pipe lets stop interrupt both the wait for messages and
 * the pause between connection attempts.
 */
#include "service/store/notifications.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "service/metrics/metrics.h"

namespace velk::service {
namespace {

constexpr std::size_t kOriginChars = 17;  // 'v' and 16 hex digits, then '|'
constexpr int kFirstRetryMillis = 100, kLastRetryMillis = 2000;

std::string newOrigin() {
  std::random_device source;
  // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
  std::mt19937_64 bits((static_cast<std::uint64_t>(source()) << 32) ^ source());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "v";
  auto v = bits();
  // Each round takes the lowest four bits, so 16 rounds use up all 64.
  for (int i = 0; i < 16; ++i, v >>= 4) out += kHex[v & 15];
  return out;
}

// What another process's publish() added in front of its payload.
bool hasOrigin(std::string_view payload) {
  // The shortest marked text has 18 characters: the origin at 0 to 16, '|' at 17 and an empty
  // payload.
  if (payload.size() < kOriginChars + 1 || payload[0] != 'v' || payload[kOriginChars] != '|')
    return false;
  for (std::size_t i = 1; i < kOriginChars; ++i) {
    const char c = payload[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// One line to stderr in one write, as the request log writes its lines.
void logLine(const std::string& text) {
  std::fputs((text + "\n").c_str(), stderr);
}

}  // namespace

bool validChannel(std::string_view channel) {
  // 63 bytes is PostgreSQL's usual limit for a name.
  if (channel.empty() || channel.size() > 63) return false;
  for (const char c : channel)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// listens_ reads the member and not the moved-from parameter, so conninfo_ must stay declared
// before it.
Notifications::Notifications(std::string conninfo)
    : conninfo_(std::move(conninfo)), listens_(!conninfo_.empty()), origin_(newOrigin()) {}

Notifications::~Notifications() {
  stop();
}

void Notifications::subscribe(const std::string& channel, Handler onNotify, GapHandler onGap) {
  if (!validChannel(channel)) throw std::invalid_argument("bad channel name " + channel);
  if (started_) throw std::logic_error("subscribe after the notifications started");
  subscribers_[channel].push_back({std::move(onNotify), std::move(onGap)});
}

void Notifications::start() {
  // The exchange lets only the first call through. started_ is set even without a conninfo, so
  // subscribe is refused from then on in that case too.
  if (started_.exchange(true) || !listens_) return;
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");
  thread_ = std::thread([this] { run(); });
  std::unique_lock lock(mutex_);
  listening_.wait_for(lock, std::chrono::seconds(5), [this] { return live_.load(); });
}

void Notifications::stop() {
  if (!thread_.joinable()) return;
  // Set before the byte is written, so that the woken thread sees it. The byte is never read,
  // which keeps the pipe readable for any later poll, and the pipe is closed only after the join
  // because the thread polls it.
  stopping_ = true;
  const char byte = 0;
  (void)!::write(wake_[1], &byte, 1);
  thread_.join();
  ::close(wake_[0]);
  ::close(wake_[1]);
  wake_[0] = wake_[1] = -1;
}

void Notifications::publish(Store& store, std::string_view channel,
                            std::string_view payload) const {
  if (!validChannel(channel)) throw std::invalid_argument("bad channel name");
  // The channel is checked first, so a bad name throws on every kind of store.
  if (store.name() != "postgresql") return;
  std::string marked = origin_;
  marked += '|';
  marked += payload;
  store.exec("SELECT pg_notify(?1, ?2) AS \"x\"", {std::string(channel), std::move(marked)});
}

// Waits up to millis for the stop; false when stopping.
bool Notifications::waitToRetry(int millis) {
  // Polling the pipe serves as a sleep that stop can cut short; stopping_ alone decides the
  // result.
  pollfd p{wake_[0], POLLIN, 0};
  ::poll(&p, 1, millis);
  return !stopping_;
}

bool Notifications::listen(void* opaque) {
  auto* conn = static_cast<PGconn*>(opaque);
  for (const auto& [channel, subs] : subscribers_) {
    // The channel is checked to be a plain lower-case name: quoting it keeps it as it is.
    PGresult* r = PQexec(conn, ("LISTEN \"" + channel + "\"").c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // One refused LISTEN fails the whole connection, so live_ never stands for only some of the
    // channels.
    if (!ok) return false;
  }
  return true;
}

void Notifications::dispatch(std::string_view channel, std::string_view payload) {
  // A payload without a mark, such as an operator's NOTIFY, goes on unchanged.
  if (hasOrigin(payload)) {
    if (payload.substr(0, kOriginChars) == origin_) return;  // our own: already applied
    payload.remove_prefix(kOriginChars + 1);
  }
  const auto it = subscribers_.find(channel);
  if (it == subscribers_.end()) return;
  received_.fetch_add(1, std::memory_order_relaxed);
  static auto& counted =
      metrics::counters("velk_notifications_received_total",
                        "Notifications received from other service processes", {"channel"});
  counted.with({channel}).add();
  for (const auto& s : it->second) {
    // Caught per subscriber, so that one failure does not keep the message from the next.
    try {
      if (s.onNotify) s.onNotify(payload);
    } catch (const std::exception& e) {
      logLine("velk-service: notification on " + std::string(channel) + " failed: " + e.what());
    }
  }
}

void Notifications::run() {
  // Keepalives notice a database that vanished without closing the connection (a machine
  // gone) within about 10 s, the bound of the caches' own re-checks.
  const char* keys[] = {"dbname",           "keepalives", "keepalives_idle", "keepalives_interval",
                        "keepalives_count", nullptr};
  // 5 s of silence and then 2 unanswered probes 2 s apart make about 9 s.
  const char* values[] = {conninfo_.c_str(), "1", "5", "2", "2", nullptr};
  int retry = kFirstRetryMillis;
  bool listenedBefore = false;
  while (!stopping_) {
    // The 1 lets dbname hold a whole connection string; the keepalive values after it override any
    // given there.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK || !listen(conn)) {
      // Only the first failure of a series is logged, because retry has grown by the next one.
      if (retry == kFirstRetryMillis)
        logLine("velk-service: notifications: cannot listen: " + std::string(PQerrorMessage(conn)));
      PQfinish(conn);
      if (!waitToRetry(retry)) return;
      // The pauses run 100, 200, 400, 800, 1600 and then 2000 ms.
      retry = std::min(retry * 2, kLastRetryMillis);
      continue;
    }
    retry = kFirstRetryMillis;
    {
      // Without the mutex, the change could fall between start's check of live_ and its wait, and
      // the wake-up would be lost.
      std::lock_guard lock(mutex_);
      live_ = true;
    }
    listening_.notify_all();
    // The first connection is no gap. onGap runs with LISTEN already in force, so a change made
    // while a cache refills still arrives as a notification.
    if (listenedBefore) {
      // What was sent while nobody listened is lost: the caches start again from the store.
      gaps_.fetch_add(1, std::memory_order_relaxed);
      static auto& gapCount = metrics::counter(
          "velk_notification_gaps_total",
          "Times the listening connection was opened again and the caches were dropped");
      gapCount.add();
      for (const auto& [channel, subs] : subscribers_)
        for (const auto& s : subs)
          if (s.onGap) s.onGap();
      logLine("velk-service: notifications: listening again");
    }
    listenedBefore = true;
    const int socket = PQsocket(conn);
    while (!stopping_) {
      pollfd fds[2] = {{socket, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[1].revents) break;
      // PQnotifies only looks at input already read, so this has to come first.
      if (PQconsumeInput(conn) == 0) {
        logLine("velk-service: notifications: connection lost: " +
                std::string(PQerrorMessage(conn)));
        break;
      }
      // One wake-up can bring several notifications, and poll does not report those already
      // buffered, so the queue is emptied. The payload view points into n and ends with PQfreemem:
      // a handler that keeps the text must copy it.
      while (PGnotify* n = PQnotifies(conn)) {
        dispatch(n->relname, n->extra ? std::string_view(n->extra) : std::string_view{});
        PQfreemem(n);
      }
    }
    // Cleared before the connection closes. The outer loop then reconnects at once, without a
    // pause, unless stop was called.
    live_ = false;
    PQfinish(conn);
  }
}

}  // namespace velk::service
