/*
 * Runs an HTTP server on a pool of io_contexts with one thread each. listen binds a Listener and
 * start begins accepting and launches the workers, so listen has to come before start. A Listener
 * gives each accepted socket to a Session on the next context, and the Session loops through read,
 * handler and write until keep-alive ends. Pending operations hold the shared_ptr that keeps a
 * Session alive. Request log lines gather per worker and go out in batches.
 */
#include "service/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>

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

// One flag for the whole process: setQuiet on one server silences the request lines of all.
// logLine ignores it. Relaxed access is enough, as no other data depends on the flag.
std::atomic<bool> quietLog{false};

constexpr auto kIdleTimeout = std::chrono::seconds(30);
// At most PIPE_BUF bytes per write, so that batches stay whole even when stderr is a pipe.
constexpr std::size_t kLogBatch = 4096;

// A note may carry a database error text: keep each line single and of bounded length.
void appendLine(std::string& out, const std::string& line) {
  // Remembers where the new line begins, so the line feeds that end earlier lines in the batch are
  // not replaced.
  const std::size_t start = out.size();
  out.append(line, 0, 2000);
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
  out += '\n';
}

void writeAll(const std::string& out) {
  std::size_t done = 0;
  while (done < out.size()) {
    // write may take only part of the text, hence the loop. On an error the rest is dropped, so a
    // broken stderr cannot keep a worker spinning.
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

// The executor must belong to the calling worker, because the posted flush reads that thread's own
// pendingLog.
template <class Executor>
void queueLogLine(const Executor& ex, const std::string& line) {
  // With 3000 bytes waiting, a line of 1500 would make 4501, so the 3000 go out first. A lone line
  // fits, since appendLine cuts it to 2000 bytes plus the line feed.
  if (!pendingLog.empty() && pendingLog.size() + line.size() + 1 > kLogBatch) flushPendingLog();
  const bool first = pendingLog.empty();
  appendLine(pendingLog, line);
  // Only the first line of a batch posts a flush. It queues behind the handlers that are already
  // ready, whose lines then join the batch. A flush that finds nothing left returns at once.
  if (first) asio::post(ex, [] { flushPendingLog(); });
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, std::shared_ptr<const HttpHandler> handler, std::size_t bodyLimit)
      : stream_(std::move(socket)), handler_(std::move(handler)), bodyLimit_(bodyLimit) {}

  void run() {
    // The accept handler runs on the first context's thread, which may not be this session's.
    // dispatch moves the work over, and from then on a single thread touches the members, so they
    // need no lock.
    asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read(); });
  }

 private:
  void read() {
    // A parser takes one message, so each request gets a fresh one. buffer_ stays, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(bodyLimit_);
    parser_->header_limit(16 * 1024);
    // Sets one deadline per request: waiting on an idle connection, reading the request and
    // writing the reply share these 30 seconds.
    stream_.expires_after(kIdleTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    // The peer is gone or silent in these cases, so the connection ends without a reply or a log
    // line.
    if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
        ec == asio::error::operation_aborted || ec == asio::error::connection_reset) {
      return close();
    }
    if (ec == http::error::body_limit) {
      auto h = textReply(413, "body too large\n", "refused: body too large");
      // The rest of the body is still unread in the stream, so the start of a next request could
      // not be found; the connection has to close.
      h.response.keep_alive(false);
      return respond(std::move(h), "POST", "-");
    }
    if (ec) {
      auto h = textReply(400, "bad request\n", "refused: unreadable request");
      h.response.keep_alive(false);
      return respond(std::move(h), "-", "-");
    }
    // Taken once the request is complete, so the logged time leaves out the wait for the client.
    const auto started = std::chrono::steady_clock::now();
    HttpRequest req = parser_->release();
    Handled h;
    // Handlers must throw types derived from std::exception. The text of the exception goes to the
    // log only; the client sees a plain 500.
    try {
      h = (*handler_)(req, state_);
    } catch (const std::exception& e) {
      h = textReply(500, "internal error\n", std::string("failed: ") + e.what());
    }
    // The version comes first because keep_alive depends on it: 1.1 stays open by default, 1.0
    // closes. The connection is kept only if request and response both allow it.
    h.response.version(req.version());
    h.response.keep_alive(req.keep_alive() && h.response.keep_alive());
    started_ = started;
    std::string target(req.target());
    // The query is cut from the log line only; the handler has seen the full target.
    if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);
    respond(std::move(h), std::string(req.method_string()), std::move(target));
  }

  void respond(Handled h, std::string method, std::string target) {
    if (!quietLog.load(std::memory_order_relaxed)) {
      const auto ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_)
              .count();
      char timeText[32];
      std::snprintf(timeText, sizeof timeText, "%.2fms", ms < 0 ? 0.0 : ms);
      queueLogLine(stream_.get_executor(), method + " " + target + " " + h.logNote + " " +
                                               std::to_string(h.response.result_int()) + " " +
                                               timeText);
    }
    h.response.prepare_payload();
    // async_write refers to the message until it completes, so the session owns it that long. The
    // next read starts only after that, which keeps replies in request order.
    response_ = std::make_shared<HttpResponse>(std::move(h.response));
    http::async_write(stream_, *response_,
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        if (ec || !self->response_->keep_alive()) return self->close();
                        self->response_.reset();
                        self->started_ = std::chrono::steady_clock::now();
                        self->read();
                      });
  }

  void close() {
    beast::error_code ignored;
    // Ends the sending side only, after the reply. The socket itself closes when the last handler
    // lets go of the session.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<const HttpHandler> handler_;
  std::size_t bodyLimit_;
  std::shared_ptr<HttpResponse> response_;
  ConnectionSlot state_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Connections are spread over the pool round-robin; each io_context is run by one thread,
  // so a connection's work never contends with other threads for a shared queue.
  Listener(std::vector<std::unique_ptr<asio::io_context>>& pool, tcp::endpoint ep,
           std::shared_ptr<const HttpHandler> handler, std::size_t bodyLimit)
      : pool_(pool), acceptor_(*pool.front()), handler_(std::move(handler)), bodyLimit_(bodyLimit) {
    acceptor_.open(ep.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(ep);
    acceptor_.listen(asio::socket_base::max_listen_connections);
  }

  unsigned short port() const { return acceptor_.local_endpoint().port(); }

  void accept() {
    // next_ needs no lock: start calls this before any worker exists, and later calls come from
    // the first context's thread.
    auto& io = *pool_[next_++ % pool_.size()];
    acceptor_.async_accept(io, [self = shared_from_this()](beast::error_code ec, tcp::socket s) {
      // A closed acceptor reports this; not accepting again ends the chain and releases the
      // listener. After other errors accepting goes on.
      if (ec == asio::error::operation_aborted) return;
      if (!ec) {
        s.set_option(tcp::no_delay(true), ec);
        std::make_shared<Session>(std::move(s), self->handler_, self->bodyLimit_)->run();
      }
      self->accept();
    });
  }

  void close() {
    // Posted because an acceptor must not be used from two threads at once.
    asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
      beast::error_code ignored;
      self->acceptor_.close(ignored);
    });
  }

 private:
  std::vector<std::unique_ptr<asio::io_context>>& pool_;
  std::size_t next_ = 0;
  tcp::acceptor acceptor_;
  std::shared_ptr<const HttpHandler> handler_;
  std::size_t bodyLimit_;
};

}  // namespace

struct HttpServer::Impl {
  // At least one context is needed: Listener takes pool.front() and divides by the pool's size.
  explicit Impl(unsigned n) : threads(n == 0 ? 1 : n) {
    for (unsigned i = 0; i < threads; ++i) {
      pool.push_back(std::make_unique<asio::io_context>(1));
      // Without a guard, run() would return at once on a context that has no connection yet, and
      // its worker would end.
      guards.push_back(std::make_unique<Guard>(asio::make_work_guard(*pool.back())));
    }
  }
  using Guard = asio::executor_work_guard<asio::io_context::executor_type>;
  unsigned threads;
  std::vector<std::unique_ptr<asio::io_context>> pool;
  // Declared after pool, so destroyed before it: a guard still refers to its context when it goes.
  std::vector<std::unique_ptr<Guard>> guards;
  std::vector<std::shared_ptr<Listener>> listeners;
  std::vector<std::thread> workers;
  bool started = false;
};

HttpServer::HttpServer(unsigned threads) : impl_(std::make_unique<Impl>(threads)) {}

HttpServer::~HttpServer() {
  stop();
}

unsigned short HttpServer::listen(const std::string& address, unsigned short port,
                                  HttpHandler handler, std::size_t bodyLimit) {
  beast::error_code ec;
  // Accepts numeric addresses only; a host name is not looked up and throws.
  const auto addr = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("not an IP address: " + address);
  try {
    auto l = std::make_shared<Listener>(impl_->pool, tcp::endpoint(addr, port),
                                        std::make_shared<const HttpHandler>(std::move(handler)),
                                        bodyLimit);
    impl_->listeners.push_back(l);
    return l->port();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                             e.what());
  }
}

void HttpServer::start() {
  if (impl_->started) return;
  // stop does not reset this, so a stopped server cannot be started again.
  impl_->started = true;
  for (auto& l : impl_->listeners) l->accept();
  for (unsigned i = 0; i < impl_->threads; ++i)
    impl_->workers.emplace_back([this, i] {
      impl_->pool[i]->run();
      // Writes the lines whose posted flush was dropped when the context stopped.
      flushPendingLog();
    });
}

// Must not be called from a handler, since a worker would then join itself. A second call, such as
// the destructor's, finds the lists empty and does nothing.
void HttpServer::stop() {
  if (!impl_) return;
  for (auto& l : impl_->listeners) l->close();
  for (auto& io : impl_->pool) io->stop();
  for (auto& t : impl_->workers)
    if (t.joinable()) t.join();
  impl_->workers.clear();
  impl_->listeners.clear();
}

void HttpServer::setQuiet(bool quiet) {
  quietLog = quiet;
}

Handled textReply(unsigned status, std::string body, std::string note, std::string contentType) {
  Handled h;
  h.response.result(status);
  h.response.set(http::field::content_type, contentType);
  h.response.set(http::field::server, "velk-service");
  h.response.body() = std::move(body);
  h.logNote = std::move(note);
  return h;
}

// Goes straight to stderr, so it can appear ahead of request lines still waiting in a worker's
// batch.
void logLine(const std::string& line) {
  // One write(2) per line: lines from several threads never interleave and no lock is held.
  std::string out;
  appendLine(out, line);
  writeAll(out);
}

}  // namespace velk::service
