// HttpServer: the worker pool, its listeners and the limits they share. A connection's work
// is in session_read.cpp and session_write.cpp, accepting in listener.cpp, logging in
// server_log.cpp.
#include "service/http/http_server.h"

#include "service/http/connection_limits.h"
#include "service/http/listener.h"
#include "service/http/server_log.h"
#include "service/metrics/metrics.h"

#include <boost/asio.hpp>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace velk::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// State shared by the listeners and the connections they accept, which reach registry, budget and
// trust through plain pointers. Member order matters: threads is set before registry, whose bound
// is computed from it, and pool is destroyed before registry and budget, because an io_context
// destroys its pending handlers and whatever those own.
struct HttpServer::Impl {
  Impl(unsigned n, const ServerLimits& limits)
      : threads(n == 0 ? 1 : n),
        registry(connectionBound(limits.maxConnections, threads)),
        budget(limits.maxBufferedBodyBytes, limits.largeBodyBytes),
        idleTimeout(limits.idleTimeout),
        limits(limits) {
    // One context per worker, with a concurrency hint of 1 as a single thread runs it. The guard
    // keeps run() from returning while a worker has no connection yet.
    for (unsigned i = 0; i < threads; ++i) {
      pool.push_back(std::make_unique<asio::io_context>(1));
      guards.push_back(std::make_unique<Guard>(asio::make_work_guard(*pool.back())));
    }
  }
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;
  unsigned threads;
  ConnectionRegistry registry;
  BodyBudget budget;
  std::chrono::milliseconds idleTimeout;
  ServerLimits limits;
  TrustCheck trust;
  std::vector<std::unique_ptr<asio::io_context>> pool;
  std::vector<std::unique_ptr<Guard>> guards;
  std::vector<std::shared_ptr<detail::Listener>> listeners;
  std::vector<std::thread> workers;
  std::function<void()> workerStart;
  bool started = false;
  // Read when the metrics are rendered; they go before what they read.
  std::vector<metrics::Reading> readings = [this] {
    // The callbacks capture this, so an Impl must stay at one address; HttpServer holds it by
    // unique_ptr.
    std::vector<metrics::Reading> r;
    using metrics::Kind;
    r.push_back(metrics::read("velk_connections_open", "Client connections open now", Kind::Gauge,
                              {}, [this] { return double(registry.open()); }));
    r.push_back(metrics::read("velk_connections_limit", "The bound on open client connections",
                              Kind::Gauge, {}, [this] { return double(registry.limit()); }));
    r.push_back(metrics::read("velk_buffered_bytes",
                              "Bytes of request bodies and outgoing file chunks in memory now",
                              Kind::Gauge, {}, [this] { return double(budget.used()); }));
    r.push_back(metrics::read("velk_buffered_bytes_peak",
                              "The most bytes of bodies and chunks in memory at once since start",
                              Kind::Gauge, {}, [this] { return double(budget.peak()); }));
    return r;
  }();
};

HttpServer::HttpServer(unsigned threads, ServerLimits limits)
    : impl_(std::make_unique<Impl>(threads, limits)) {}

std::size_t HttpServer::connectionLimit() const {
  return impl_->registry.limit();
}

HttpServer::~HttpServer() {
  stop();
}

// Must come before start(), which calls accept() on the listeners present at that moment and does
// nothing when called again.
unsigned short HttpServer::listen(const std::string& address, unsigned short port,
                                  HttpHandler handler, BodyLimit bodyLimit,
                                  std::size_t largestBody) {
  beast::error_code ec;
  const auto addr = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("not an IP address: " + address);
  try {
    // Each listener gets its own handler and body limits, but the same registry, budget and trust
    // check, so the bounds hold for all ports of this server together.
    auto shared = std::make_shared<detail::Shared>();
    shared->handler = std::make_shared<const HttpHandler>(std::move(handler));
    shared->bodyLimit = std::move(bodyLimit);
    shared->largestBody = largestBody;
    shared->registry = &impl_->registry;
    shared->budget = &impl_->budget;
    shared->idleTimeout = impl_->idleTimeout;
    shared->headerTimeout = impl_->limits.headerTimeout;
    shared->bodyInterval = impl_->limits.bodyProgressInterval;
    shared->bodyProgressBytes = impl_->limits.bodyProgressBytes;
    shared->trust = &impl_->trust;
    auto l = std::make_shared<detail::Listener>(impl_->pool, tcp::endpoint(addr, port),
                                                std::move(shared));
    impl_->listeners.push_back(l);
    return l->port();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                             e.what());
  }
}

// started is never reset, so a server that was stopped cannot be started again.
void HttpServer::start() {
  if (impl_->started) return;
  impl_->started = true;
  // Each worker prepares itself before any connection is accepted.
  std::atomic<unsigned> ready{0};
  for (unsigned i = 0; i < impl_->threads; ++i)
    impl_->workers.emplace_back([this, i, &ready] {
      // A worker whose preparation throws still counts itself ready below. Letting the exception
      // leave the thread function would end the process.
      if (impl_->workerStart) {
        try {
          impl_->workerStart();
        } catch (const std::exception& e) {
          logLine(std::string("velk-service: worker start failed: ") + e.what());
        }
      }
      ready.fetch_add(1);
      ready.notify_all();
      // Returns once stop() has stopped this context. The log lines are flushed afterwards, on the
      // worker's own thread, since they are batched per worker.
      impl_->pool[i]->run();
      detail::flushPendingLog();
    });
  // wait(n) blocks only while the count still equals n, so an increment between the load and the
  // wait is not missed. With 4 workers the loop may see 0, 1, 2 and 3 before it ends at 4.
  for (unsigned n = ready.load(); n < impl_->threads; n = ready.load()) ready.wait(n);
  for (auto& l : impl_->listeners) l->accept();
}

// Requests under way are cut off, since a stopped context runs no further handlers; drain() is the
// gentler way. Must not be called from a worker, for instance in a handler, because a thread
// cannot join itself. A second call, as from the destructor after drain(), finds no listeners or
// workers left.
void HttpServer::stop() {
  if (!impl_) return;
  for (auto& l : impl_->listeners) l->close();
  for (auto& io : impl_->pool) io->stop();
  for (auto& t : impl_->workers)
    if (t.joinable()) t.join();
  impl_->workers.clear();
  impl_->listeners.clear();
}

// With 10 connections open, 7 of them idle and 2 of those still awaiting their first request, 10 +
// 2 > 7 keeps the loop waiting. It ends early once every open connection is idle and none awaits
// its first request. The counts are polled every 10 ms, and what still runs at the deadline is cut
// off by stop().
void HttpServer::drain(std::chrono::milliseconds within) {
  for (auto& l : impl_->listeners) l->close();
  const auto until = std::chrono::steady_clock::now() + within;
  // In flight: open connections that are not waiting for their next request, and new ones
  // whose first request is still arriving.
  while (impl_->registry.open() + impl_->registry.awaitingFirstCount() >
             impl_->registry.idleCount() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stop();
}

// Set before start(): the workers read it without a lock. They share this one function and may run
// it at the same time, so it must be thread-safe.
void HttpServer::onWorkerStart(std::function<void()> fn) {
  impl_->workerStart = std::move(fn);
}

// May come before or after listen(), as the listeners keep the address of trust and not a copy.
void HttpServer::trustRequests(TrustCheck check) {
  impl_->trust = std::move(check);
}
std::size_t HttpServer::bufferedBytes() const {
  return impl_->budget.used();
}
std::size_t HttpServer::bufferedPeak() const {
  return impl_->budget.peak();
}

// body goes to the client, note only into the log line. name, shape and member keep their
// defaults, so a caller that wants the reply labelled fills them in.
Handled textReply(unsigned status, std::string body, std::string note,
                  const std::string& contentType) {
  Handled h;
  h.response.result(status);
  h.response.set(http::field::content_type, contentType);
  h.response.set(http::field::server, "velk-service");
  h.response.body() = std::move(body);
  h.logNote = std::move(note);
  return h;
}

}  // namespace velk::service
