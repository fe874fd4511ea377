// A small multi-threaded HTTP/1.1 server on Boost.Beast: keep-alive, one io_context per worker
// thread, a body size limit per path, bounds on open connections and buffered bodies, and one
// log line per request to stderr.
#pragma once

#include <boost/beast/http.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/media/open_file.h"

namespace velk::service {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// A reply rendered once and sent many times (the unread poll answers one per count): the
// response, and its bytes as the server writes them for an HTTP/1.1 keep-alive request.
struct PreparedReply {
  HttpResponse response;
  std::string wire;
};
// Renders the response (HTTP/1.1, keep-alive, its length set) as the server would.
std::shared_ptr<const PreparedReply> prepareReply(HttpResponse response);

// What a handler answers: the response and a short note for the log line (a shape name, a
// method or the reason of a refusal). The note must never hold a seal, a token, a statement's
// values or member text. name, shape and member label the log line and the metrics; name
// and shape must come from fixed sets (never a request's own text), as they become metric
// labels. With a prepared reply, response holds only its status; the server sends the
// prepared bytes to an HTTP/1.1 keep-alive request and the prepared response to any other.
// The check cannot see through Beast's response, whose move may allocate; nothing of ours
// throws there.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct Handled {
  HttpResponse response;
  std::string logNote;
  std::shared_ptr<const OpenFile> file;  // when set, the body (response's is empty)
  std::shared_ptr<const PreparedReply> prepared;
  // What was asked: a web-service method ("GeneralSQL", "insertMsg"), "upload", "download",
  // "app", "healthz", "metrics"; empty: nothing known (answered as "other"). Static text.
  std::string_view name;
  std::string shape;     // the statement's shape, for the generic statement methods
  long long member = 0;  // the member the request acted as (its live token's); 0: none
  // Why a request was refused for its sign-in token ("no_token", "invalid_token",
  // "other_member", "shut_out", "not_owner"); null when it was not. Static text.
  const char* tokenRefusal = nullptr;
};

// What a handler keeps for one connection between its requests (the sign-in token it has
// checked). Owned by the connection and dropped when it closes; a connection's requests run
// one at a time, so its state needs no lock.
struct ConnectionState {
  virtual ~ConnectionState() = default;
};
struct ConnectionSlot {
  std::unique_ptr<ConnectionState> state;
  std::string peer;  // the client's address (no port), for limits per address
};

// Runs on a worker thread, possibly on several at once; must be thread-safe. Exceptions are
// caught by the server and answered with 500. The slot is the request's connection's own.
using HttpHandler = std::function<Handled(const HttpRequest&, ConnectionSlot&)>;

Handled textReply(unsigned status, std::string body, std::string note,
                  const std::string& contentType = "text/plain; charset=utf-8");

// The largest body accepted for a request target (its path and query), asked once its header
// has arrived. Runs on a worker thread; must be thread-safe.
using BodyLimit = std::function<std::size_t(std::string_view target)>;

struct ServerLimits {
  // Open connections per process; 0: as many as the descriptor limit leaves room for (a
  // larger value is lowered to that too). Near the bound the oldest idle connections close.
  std::size_t maxConnections = 0;
  // Bytes of request bodies held at once; a body that does not fit is answered 503. Bodies
  // above largeBodyBytes may take three quarters of it.
  std::size_t maxBufferedBodyBytes = 64u << 20;
  std::size_t largeBodyBytes = 64u << 10;
  // From the moment a connection waits for a request: the request must have arrived and its
  // answer have been sent within this time, or the connection is closed.
  std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);
  // The first request's header must have arrived within this time of the connection's start.
  std::chrono::milliseconds headerTimeout = std::chrono::seconds(10);
  // A body must keep arriving: at least bodyProgressBytes in every bodyProgressInterval (or
  // all of it), or the connection is closed.
  std::chrono::milliseconds bodyProgressInterval = std::chrono::seconds(10);
  std::size_t bodyProgressBytes = 1024;
};

// Whether a request, seen at its header, carries a valid sign-in token: its body may then use
// the room kept for members. Runs on a worker thread; must be thread-safe.
using TrustCheck = std::function<bool(const HttpRequest& header, ConnectionSlot&)>;

class HttpServer {
 public:
  explicit HttpServer(unsigned threads, ServerLimits limits = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds at once (throws std::runtime_error with the address when that fails) and accepts once
  // start() runs. port 0 picks a free port; the bound port is returned. A body above the
  // limit of its target (at most largestBody) is refused with 413 before it is read.
  unsigned short listen(const std::string& address, unsigned short port, HttpHandler handler,
                        BodyLimit bodyLimit, std::size_t largestBody);

  // The bound on open connections in force.
  std::size_t connectionLimit() const;

  void start();
  // Stops accepting and ends every connection; returns once the workers have finished.
  void stop();
  // Stops accepting, lets the requests under way finish (for at most `within`), then stop()s.
  // A connection accepted before but whose first request has not arrived yet counts as under
  // way (a load balancer sends its request right after connecting); idle keep-alive
  // connections are closed.
  void drain(std::chrono::milliseconds within);

  // No log lines (benchmarks), from every server of the process.
  static void setQuiet(bool quiet);
  // Log lines as JSON objects instead of text ([server] logFormat), for every server of the
  // process (request lines and logLine()'s).
  static void setJsonLog(bool json);

  // Before start(): how requests with a body are told apart (none: every body is trusted).
  void trustRequests(TrustCheck check);
  // Bytes of bodies in memory now, and the most at once since start.
  std::size_t bufferedBytes() const;
  std::size_t bufferedPeak() const;

  // Runs on each worker thread once, before it takes any connection (before start() returns
  // nothing is accepted): for what a worker needs of its own, such as its database connection,
  // taken while descriptors are still free. Exceptions are logged; the worker goes on.
  void onWorkerStart(std::function<void()> fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes one log line to stderr at once (request lines of the workers are batched per worker
// and written whole, so lines never interleave).
void logLine(const std::string& line);

}  // namespace velk::service
