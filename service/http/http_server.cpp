#include "service/http/http_server.h"

#include "service/http/connection_limits.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace velk::service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Sockets and timers bound to their worker's io_context: no type-erased executor per operation.
using Executor = asio::io_context::executor_type;
using Socket = tcp::socket::rebind_executor<Executor>::other;
using Timer = asio::basic_waitable_timer<std::chrono::steady_clock,
                                         asio::wait_traits<std::chrono::steady_clock>, Executor>;

std::atomic<bool> quietLog{false};

// At most PIPE_BUF bytes per write, so that batches stay whole even when stderr is a pipe.
constexpr std::size_t kLogBatch = 4096;

// A note may carry a database error text: keep each line single and of bounded length.
void appendLine(std::string& out, const std::string& line) {
  const std::size_t start = out.size();
  out.append(line, 0, 2000);
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
  out += '\n';
}

void writeAll(const std::string& out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const auto n = ::write(2, out.data() + done, out.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Request lines of one worker, written together once the worker has run the handlers that
// are ready: one write(2) per busy moment instead of one per request, at once when idle.
thread_local std::string pendingLog;

void flushPendingLog() {
  if (pendingLog.empty()) return;
  writeAll(pendingLog);
  pendingLog.clear();
}

template <class Ex>
void queueLogLine(const Ex& ex, const std::string& line) {
  if (!pendingLog.empty() && pendingLog.size() + line.size() + 1 > kLogBatch) flushPendingLog();
  const bool first = pendingLog.empty();
  appendLine(pendingLog, line);
  if (first) asio::post(ex, [] { flushPendingLog(); });
}

// What every connection of the server shares: the handler is per listener, the limits are
// per process.
struct Shared {
  std::shared_ptr<const HttpHandler> handler;
  BodyLimit bodyLimit;
  std::size_t largestBody = 0;  // the largest bodyLimit answers: no header may announce more
  ConnectionRegistry* registry = nullptr;
  BodyBudget* budget = nullptr;
  std::chrono::steady_clock::duration idleTimeout{};
  std::chrono::steady_clock::duration headerTimeout{};
  std::chrono::steady_clock::duration bodyInterval{};
  std::size_t bodyProgressBytes = 0;
  const TrustCheck* trust = nullptr;
};

// The status line, the header fields and the blank line of a response, as Beast's serializer
// writes them; the body goes out after it from the response itself.
void renderHead(const HttpResponse& r, std::string& out) {
  out.clear();
  out += r.version() == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(r.result_int());
  out += ' ';
  out.append(r.reason().data(), r.reason().size());
  out += "\r\n";
  for (const auto& f : r) {
    out.append(f.name_string().data(), f.name_string().size());
    out += ": ";
    out.append(f.value().data(), f.value().size());
    out += "\r\n";
  }
  out += "\r\n";
}

class Session : public Sheddable, public std::enable_shared_from_this<Session> {
 public:
  Session(Socket socket, std::shared_ptr<const Shared> shared)
      : socket_(std::move(socket)),
        timer_(socket_.get_executor()),
        progress_(socket_.get_executor()),
        shared_(std::move(shared)) {
    phaseLimit_ = std::min(shared_->headerTimeout, shared_->idleTimeout);
    shared_->registry->opened();
    beast::error_code ec;
    const auto remote = socket_.remote_endpoint(ec);
    if (!ec) state_.peer = remote.address().to_string();
  }
  ~Session() override {
    releaseChunk();
    leaveIdle();
    releaseBody();
    shared_->registry->closed();
  }

  void run() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
      self->armTimer(self->phaseLimit_);
      self->read();
    });
  }

  void shed() override {
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      // Only while still waiting: a request that has started is answered.
      if (!self->idle_) return;
      beast::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
      self->socket_.close(ignored);
    });
  }

  void shedHeld() override {
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      if (!self->holding_) return;
      self->releaseBody();
      beast::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
      self->socket_.close(ignored);
    });
  }

 private:
  void read() {
    parser_.emplace();
    // The header is checked against the largest limit of any path; its own path's limit is
    // applied once the target is known.
    parser_->body_limit(shared_->largestBody);
    parser_->header_limit(16 * 1024);
    // The request and its answer must be done within the timeout from here; the timer is
    // not re-armed per request but checks this moment when it fires.
    phaseStart_ = std::chrono::steady_clock::now();
    if (requests_++ > 0) phaseLimit_ = shared_->idleTimeout;
    enterIdle();
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
  }

  void armTimer(std::chrono::steady_clock::duration after) {
    timer_.expires_after(after);
    // The timer does not keep the connection: once its reads and writes end, it goes.
    timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      if (auto self = weak.lock(); self && !ec) self->onTimer();
    });
  }

  void onTimer() {
    if (closed_) return;
    const auto late = std::chrono::steady_clock::now() - phaseStart_;
    if (late < phaseLimit_) return armTimer(phaseLimit_ - late);
    // A client that sends or takes nothing in time: its pending operation ends aborted.
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
  }

  static bool closing(beast::error_code ec) {
    return ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
           ec == asio::error::connection_reset || ec == asio::error::bad_descriptor;
  }

  void onHeader(beast::error_code ec) {
    leaveIdle();
    if (closing(ec)) return close();
    if (ec) return refuseRead(ec);
    started_ = std::chrono::steady_clock::now();
    const auto& header = parser_->get();
    const auto target = header.target();
    const std::size_t limit = shared_->bodyLimit(std::string_view(target.data(), target.size()));
    const auto announced = parser_->content_length();
    // Refused before a byte of the body is read or room is made for it.
    if (announced && *announced > limit) return refuseRead(http::error::body_limit);
    // A body of unknown length (chunked) may grow up to its limit: it is counted at that.
    const std::size_t need =
        announced ? static_cast<std::size_t>(*announced) : (parser_->chunked() ? limit : 0);
    // From here the body and the answer have the rest of the idle timeout.
    phaseLimit_ = shared_->idleTimeout;
    trusted_ = !need || !*shared_->trust || (*shared_->trust)(parser_->get(), state_);
    need_ = need;
    parser_->body_limit(limit);
    admitBody(0);
  }

  // Reserves the body's room; when it does not fit, the oldest tokenless holders are shed
  // one by one (each frees its room on its own thread) and the reservation retried.
  void admitBody(int attempt) {
    if (need_ && !shared_->budget->reserve(need_, trusted_)) {
      if (attempt < kShedAttempts && shared_->budget->shedOldestHolder()) {
        retry_.expires_after(std::chrono::milliseconds(2));
        retry_.async_wait([self = shared_from_this(), attempt](beast::error_code ec) {
          if (!ec && !self->closed_) self->admitBody(attempt + 1);
        });
        return;
      }
      auto h = textReply(503, "busy, try again\n", "refused: too many bodies in memory");
      h.response.set(http::field::retry_after, "1");
      h.response.keep_alive(false);
      const auto method = parser_->get().method_string();
      return respond(std::move(h), std::string_view(method.data(), method.size()), "-");
    }
    reserved_ = need_;
    if (reserved_ && !trusted_ && !parser_->is_done()) {
      holder_ = shared_->budget->hold(weak_from_this());
      holding_ = true;
    }
    bodyBytes_ = 0;
    checkedBytes_ = 0;
    readingBody_ = true;
    armProgress();
    readBody();
  }

  void readBody() {
    if (parser_->is_done()) return onRead({});
    http::async_read_some(socket_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                            self->bodyBytes_ += n;
                            if (ec) return self->onRead(ec);
                            self->readBody();
                          });
  }

  // A body that stops arriving (a client holding its room) is closed.
  void armProgress() {
    progress_.expires_after(shared_->bodyInterval);
    progress_.async_wait([weak = weak_from_this()](beast::error_code ec) {
      auto self = weak.lock();
      if (!self || ec || !self->readingBody_ || self->closed_) return;
      if (self->bodyBytes_ - self->checkedBytes_ >= self->shared_->bodyProgressBytes) {
        self->checkedBytes_ = self->bodyBytes_;
        return self->armProgress();
      }
      beast::error_code ignored;
      self->socket_.shutdown(tcp::socket::shutdown_both, ignored);
      self->socket_.close(ignored);
    });
  }

  void refuseRead(beast::error_code ec) {
    if (ec == http::error::body_limit) {
      auto h = textReply(413, "body too large\n", "refused: body too large");
      h.response.keep_alive(false);
      return respond(std::move(h), "POST", "-");
    }
    auto h = textReply(400, "bad request\n", "refused: unreadable request");
    h.response.keep_alive(false);
    return respond(std::move(h), "-", "-");
  }

  void onRead(beast::error_code ec) {
    readingBody_ = false;
    progress_.cancel();
    if (holding_) {
      shared_->budget->unhold(holder_);
      holding_ = false;
    }
    if (closing(ec)) return close();
    if (ec) return refuseRead(ec);
    HttpRequest req = parser_->release();
    Handled h;
    try {
      h = (*shared_->handler)(req, state_);
    } catch (const std::exception& e) {
      h = textReply(500, "internal error\n", std::string("failed: ") + e.what());
    }
    req.body().clear();
    req.body().shrink_to_fit();
    releaseBody();
    // Prepared bytes fit an HTTP/1.1 keep-alive request only; anything else gets the response.
    if (h.prepared && (req.version() != 11 || !req.keep_alive())) {
      h.response = h.prepared->response;
      h.prepared.reset();
    }
    h.response.version(req.version());
    h.response.keep_alive(req.keep_alive() && h.response.keep_alive());
    const auto method = req.method_string();
    auto target = req.target();
    if (const auto q = target.find('?'); q != beast::string_view::npos)
      target = target.substr(0, q);
    respond(std::move(h), std::string_view(method.data(), method.size()),
            std::string_view(target.data(), target.size()));
  }

  void respond(Handled h, std::string_view method, std::string_view target) {
    if (!quietLog.load(std::memory_order_relaxed)) {
      const auto ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
              .count();
      // Hundredths of a millisecond as integers: the same text as "%.2f", without the
      // floating-point formatting on every request.
      const auto hundredths = static_cast<unsigned long long>(ms < 0 ? 0.0 : ms * 100 + 0.5);
      char tail[48];
      std::snprintf(tail, sizeof tail, " %u %llu.%02llums", h.response.result_int(),
                    hundredths / 100, hundredths % 100);
      std::string line;
      line.reserve(method.size() + target.size() + h.logNote.size() + 32);
      line.append(method).append(" ").append(target).append(" ").append(h.logNote).append(tail);
      queueLogLine(socket_.get_executor(), line);
    }
    if (h.prepared) {
      prepared_ = std::move(h.prepared);
      asio::async_write(socket_, asio::buffer(prepared_->wire),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                          self->prepared_.reset();
                          if (ec) return self->close();
                          self->read();
                        });
      return;
    }
    h.response.prepare_payload();
    if (h.file) h.response.content_length(h.file->size);
    response_ = std::move(h.response);
    renderHead(response_, head_);
    if (h.file) {
      file_ = std::move(h.file);
      fileSent_ = 0;
      const bool headOnly = method == "HEAD";
      asio::async_write(socket_, asio::buffer(head_),
                        [self = shared_from_this(), headOnly](beast::error_code ec, std::size_t) {
                          if (ec) return self->close();
                          if (headOnly) return self->finishResponse();
                          self->sendChunk();
                        });
      return;
    }
    const std::array<asio::const_buffer, 2> out{asio::buffer(head_),
                                                asio::buffer(response_.body())};
    asio::async_write(socket_, out, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec || !self->response_.keep_alive()) return self->close();
      self->response_ = {};
      self->read();
    });
  }

  // The next chunk of the file, once the buffered bytes have room for it (a reader that takes
  // nothing holds one chunk, never the file).
  void sendChunk() {
    if (fileSent_ >= file_->size) return finishResponse();
    const std::size_t n = std::min(kChunkBytes, file_->size - fileSent_);
    if (!shared_->budget->reserve(n)) {
      retry_.expires_after(std::chrono::milliseconds(5));
      retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec && !self->closed_) self->sendChunk();
      });
      return;
    }
    chunkReserved_ = n;
    chunk_.resize(n);
    const auto got = ::pread(file_->fd, chunk_.data(), n, static_cast<off_t>(fileSent_));
    // A file cut short meanwhile: the announced length cannot be kept, so the client must
    // see the connection end rather than a short body taken as whole.
    if (got <= 0) {
      releaseChunk();
      beast::error_code ignored;
      socket_.shutdown(tcp::socket::shutdown_both, ignored);
      return close();
    }
    asio::async_write(socket_, asio::buffer(chunk_.data(), static_cast<std::size_t>(got)),
                      [self = shared_from_this()](beast::error_code ec, std::size_t sent) {
                        self->releaseChunk();
                        if (ec) return self->close();
                        self->fileSent_ += sent;
                        self->sendChunk();
                      });
  }

  void releaseChunk() {
    if (chunkReserved_) shared_->budget->release(chunkReserved_);
    chunkReserved_ = 0;
  }

  void finishResponse() {
    file_.reset();
    chunk_.clear();
    chunk_.shrink_to_fit();
    if (!response_.keep_alive()) return close();
    response_ = {};
    read();
  }

  void close() {
    closed_ = true;
    releaseChunk();
    file_.reset();
    releaseBody();
    beast::error_code ignored;
    timer_.cancel();
    progress_.cancel();
    retry_.cancel();
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
  }

  void enterIdle() {
    if (idle_) return;
    idleHandle_ = shared_->registry->idle(weak_from_this());
    idle_ = true;
  }
  void leaveIdle() {
    if (!idle_) return;
    shared_->registry->busy(idleHandle_);
    idle_ = false;
  }
  void releaseBody() {
    if (holding_) shared_->budget->unhold(holder_);
    holding_ = false;
    if (reserved_) shared_->budget->release(reserved_, trusted_);
    reserved_ = 0;
  }

  static constexpr int kShedAttempts = 64;
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

  Socket socket_;
  Timer timer_;
  Timer progress_;
  Timer retry_{socket_.get_executor()};
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<const Shared> shared_;
  HttpResponse response_;
  std::shared_ptr<const PreparedReply> prepared_;
  std::string head_;
  ConnectionSlot state_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point phaseStart_ = started_;
  bool idle_ = false;
  bool closed_ = false;
  ConnectionRegistry::Handle idleHandle_{};
  std::size_t reserved_ = 0;
  std::size_t need_ = 0;
  std::shared_ptr<const OpenFile> file_;
  std::size_t fileSent_ = 0, chunkReserved_ = 0;
  std::string chunk_;
  bool trusted_ = true;
  bool holding_ = false;
  BodyBudget::Holder holder_{};
  bool readingBody_ = false;
  std::size_t bodyBytes_ = 0, checkedBytes_ = 0;
  unsigned long long requests_ = 0;
  std::chrono::steady_clock::duration phaseLimit_{};
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Connections are spread over the pool round-robin; each io_context is run by one thread,
  // so a connection's work never contends with other threads for a shared queue.
  Listener(std::vector<std::unique_ptr<asio::io_context>>& pool, const tcp::endpoint& ep,
           std::shared_ptr<const Shared> shared)
      : pool_(pool), acceptor_(*pool.front()), retry_(*pool.front()), shared_(std::move(shared)) {
    acceptor_.open(ep.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen(asio::socket_base::max_listen_connections);
  }

  unsigned short port() const { return acceptor_.local_endpoint().port(); }

  void accept() {
    if (closed_) return;
    auto& registry = *shared_->registry;
    // At the bound, make room by closing the oldest idle connection and accept once it has
    // closed (accepting at once would pass the bound, and a flood would take the descriptors
    // the workers need); when every connection is busy, new clients wait in the kernel's
    // queue until one ends.
    if (registry.full()) {
      registry.shedOldestIdle();
      return retryAfter(kFullPause);
    }
    auto& io = *pool_[next_++ % pool_.size()];
    acceptor_.async_accept(io, [self = shared_from_this()](beast::error_code ec, Socket s) {
      if (ec == asio::error::operation_aborted || self->closed_) return;
      if (ec) {
        // Out of descriptors or buffers: accept() would fail again at once, so wait (longer
        // each time) instead of spinning on it.
        self->pause_ =
            std::min(kMaxPause,
                     self->pause_ == std::chrono::milliseconds(0) ? kFirstPause : self->pause_ * 2);
        return self->retryAfter(self->pause_);
      }
      self->pause_ = std::chrono::milliseconds(0);
      s.set_option(tcp::no_delay(true), ec);
      if (self->shared_->registry->nearLimit()) self->shared_->registry->shedOldestIdle();
      std::make_shared<Session>(std::move(s), self->shared_)->run();
      self->accept();
    });
  }

  void close() {
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
      self->closed_ = true;
      beast::error_code ignored;
      self->acceptor_.close(ignored);
      self->retry_.cancel();
    });
  }

 private:
  static constexpr auto kFirstPause = std::chrono::milliseconds(10);
  static constexpr auto kMaxPause = std::chrono::milliseconds(500);
  static constexpr auto kFullPause = std::chrono::milliseconds(1);

  void retryAfter(std::chrono::milliseconds pause) {
    retry_.expires_after(pause);
    retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->accept();
    });
  }

  std::vector<std::unique_ptr<asio::io_context>>& pool_;
  std::size_t next_ = 0;
  tcp::acceptor acceptor_;
  asio::steady_timer retry_;
  std::shared_ptr<const Shared> shared_;
  std::chrono::milliseconds pause_{0};
  bool closed_ = false;
};

}  // namespace

struct HttpServer::Impl {
  Impl(unsigned n, const ServerLimits& limits)
      : threads(n == 0 ? 1 : n),
        registry(connectionBound(limits.maxConnections, threads)),
        budget(limits.maxBufferedBodyBytes, limits.largeBodyBytes),
        idleTimeout(limits.idleTimeout),
        limits(limits) {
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
  std::vector<std::shared_ptr<Listener>> listeners;
  std::vector<std::thread> workers;
  std::function<void()> workerStart;
  bool started = false;
};

HttpServer::HttpServer(unsigned threads, ServerLimits limits)
    : impl_(std::make_unique<Impl>(threads, limits)) {}

std::size_t HttpServer::connectionLimit() const {
  return impl_->registry.limit();
}

HttpServer::~HttpServer() {
  stop();
}

unsigned short HttpServer::listen(const std::string& address, unsigned short port,
                                  HttpHandler handler, BodyLimit bodyLimit,
                                  std::size_t largestBody) {
  beast::error_code ec;
  const auto addr = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("not an IP address: " + address);
  try {
    auto shared = std::make_shared<Shared>();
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
    auto l = std::make_shared<Listener>(impl_->pool, tcp::endpoint(addr, port), std::move(shared));
    impl_->listeners.push_back(l);
    return l->port();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                             e.what());
  }
}

void HttpServer::start() {
  if (impl_->started) return;
  impl_->started = true;
  // Each worker prepares itself before any connection is accepted.
  std::atomic<unsigned> ready{0};
  for (unsigned i = 0; i < impl_->threads; ++i)
    impl_->workers.emplace_back([this, i, &ready] {
      if (impl_->workerStart) {
        try {
          impl_->workerStart();
        } catch (const std::exception& e) {
          logLine(std::string("velk-service: worker start failed: ") + e.what());
        }
      }
      ready.fetch_add(1);
      ready.notify_all();
      impl_->pool[i]->run();
      flushPendingLog();
    });
  for (unsigned n = ready.load(); n < impl_->threads; n = ready.load()) ready.wait(n);
  for (auto& l : impl_->listeners) l->accept();
}

void HttpServer::stop() {
  if (!impl_) return;
  for (auto& l : impl_->listeners) l->close();
  for (auto& io : impl_->pool) io->stop();
  for (auto& t : impl_->workers)
    if (t.joinable()) t.join();
  impl_->workers.clear();
  impl_->listeners.clear();
}

void HttpServer::drain(std::chrono::milliseconds within) {
  for (auto& l : impl_->listeners) l->close();
  const auto until = std::chrono::steady_clock::now() + within;
  // In flight: open connections that are not waiting for their next request.
  while (impl_->registry.open() > impl_->registry.idleCount() &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  stop();
}

void HttpServer::onWorkerStart(std::function<void()> fn) {
  impl_->workerStart = std::move(fn);
}

void HttpServer::trustRequests(TrustCheck check) {
  impl_->trust = std::move(check);
}
std::size_t HttpServer::bufferedBytes() const {
  return impl_->budget.used();
}
std::size_t HttpServer::bufferedPeak() const {
  return impl_->budget.peak();
}

void HttpServer::setQuiet(bool quiet) {
  quietLog = quiet;
}

std::shared_ptr<const PreparedReply> prepareReply(HttpResponse response) {
  auto p = std::make_shared<PreparedReply>();
  response.version(11);
  response.keep_alive(true);
  response.prepare_payload();
  renderHead(response, p->wire);
  p->wire += response.body();
  p->response = std::move(response);
  return p;
}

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

void logLine(const std::string& line) {
  // One write(2) per line: lines from several threads never interleave and no lock is held.
  std::string out;
  appendLine(out, line);
  writeAll(out);
}

}  // namespace velk::service
