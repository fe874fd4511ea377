// One listening socket of HttpServer: accepts connections while the bound on open connections
// leaves room, and hands each to a Session on the next worker of the pool. Lives as long as
// the server holds it or an accept is pending; every call but close() runs on the first
// worker's thread.
#pragma once

#include "service/http/session.h"

#include <boost/asio.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace velk::service::detail {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds and listens at once (throws boost::system::system_error when that fails). The pool
  // must outlive the listener.
  Listener(std::vector<std::unique_ptr<boost::asio::io_context>>& pool,
           const boost::asio::ip::tcp::endpoint& ep, std::shared_ptr<const Shared> shared);

  unsigned short port() const { return acceptor_.local_endpoint().port(); }

  // Accepts the next connection, and the one after it once that has arrived.
  void accept();
  // Stops accepting; any thread.
  void close();

 private:
  static constexpr auto kFirstPause = std::chrono::milliseconds(10);
  static constexpr auto kMaxPause = std::chrono::milliseconds(500);
  static constexpr auto kFullPause = std::chrono::milliseconds(1);

  void retryAfter(std::chrono::milliseconds pause);

  std::vector<std::unique_ptr<boost::asio::io_context>>& pool_;
  std::size_t next_ = 0;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;
  std::shared_ptr<const Shared> shared_;
  std::chrono::milliseconds pause_{0};
  bool closed_ = false;
};

}  // namespace velk::service::detail
