// A small multi-threaded HTTP/1.1 server on Boost.Beast: keep-alive, one io_context run by N
// worker threads, a body size limit per listener and one log line per request to stderr.
#pragma once

#include <boost/beast/http.hpp>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velk::service {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// What a handler answers: the response and a short note for the log line (a shape name, a
// method or the reason of a refusal). The note must never hold a seal or member text.
struct Handled {
  HttpResponse response;
  std::string logNote;
};

// What a handler keeps for one connection between its requests (the sign-in token it has
// checked). Owned by the connection and dropped when it closes; a connection's requests run
// one at a time, so its state needs no lock.
struct ConnectionState {
  virtual ~ConnectionState() = default;
};
using ConnectionSlot = std::unique_ptr<ConnectionState>;

// Runs on a worker thread, possibly on several at once; must be thread-safe. Exceptions are
// caught by the server and answered with 500. The slot is the request's connection's own.
using HttpHandler = std::function<Handled(const HttpRequest&, ConnectionSlot&)>;

Handled textReply(unsigned status, std::string body, std::string note,
                  std::string contentType = "text/plain; charset=utf-8");

class HttpServer {
 public:
  explicit HttpServer(unsigned threads);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds at once (throws std::runtime_error with the address when that fails) and accepts once
  // start() runs. port 0 picks a free port; the bound port is returned. Bodies above bodyLimit
  // bytes are refused with 413 without reaching the handler.
  unsigned short listen(const std::string& address, unsigned short port, HttpHandler handler,
                        std::size_t bodyLimit);

  void start();
  // Stops accepting and ends every connection; returns once the workers have finished.
  void stop();

  void setQuiet(bool quiet);  // no log lines (benchmarks)

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes one log line to stderr at once (request lines of the workers are batched per worker
// and written whole, so lines never interleave).
void logLine(const std::string& line);

}  // namespace velk::service
