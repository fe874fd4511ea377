// One client connection of HttpServer: reads its requests one at a time (header first, then
// the body once its room is reserved), runs the handler and writes the answer, then waits for
// the next request while keep-alive lasts. Lives as long as an operation of its own holds it
// (shared_from_this); its timers do not keep it. Everything but shed() and shedHeld() runs on
// its worker's thread.
#pragma once

#include "service/http/connection_limits.h"
#include "service/http/http_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velk::service::detail {

// Sockets and timers bound to their worker's io_context: no type-erased executor per operation.
using Executor = boost::asio::io_context::executor_type;
using Socket = boost::asio::ip::tcp::socket::rebind_executor<Executor>::other;
using Timer = boost::asio::basic_waitable_timer<
    std::chrono::steady_clock, boost::asio::wait_traits<std::chrono::steady_clock>, Executor>;

// What every connection of the server shares: the handler is per listener, the limits are
// per process. The registry, budget and trust check belong to the server, which outlives
// its connections.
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

class Session : public Sheddable, public std::enable_shared_from_this<Session> {
 public:
  Session(Socket socket, std::shared_ptr<const Shared> shared);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts reading the first request, on the connection's own thread.
  void run();

  void shed() override;
  void shedHeld() override;

 private:
  // Reading a request (session_read.cpp).
  void read();
  void armTimer(std::chrono::steady_clock::duration after);
  void onTimer();
  void onHeader(boost::beast::error_code ec);
  void admitBody(int attempt);
  void readBody();
  void armProgress();
  void refuseRead(boost::beast::error_code ec);
  void onRead(boost::beast::error_code ec);

  // Answering it and ending the connection (session_write.cpp).
  void respond(Handled h, std::string_view method, std::string_view target);
  void sendChunk();
  void releaseChunk();
  void finishResponse();
  void close();
  void abort();
  void enterIdle();
  void leaveIdle();
  void releaseBody();

  static constexpr int kShedAttempts = 64;
  static constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

  Socket socket_;
  Timer timer_;
  Timer progress_;
  Timer retry_{socket_.get_executor()};
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<const Shared> shared_;
  HttpResponse response_;
  std::shared_ptr<const PreparedReply> prepared_;
  std::string head_;
  ConnectionSlot state_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point phaseStart_ = started_;
  bool idle_ = false;
  bool heardFirst_ = false;  // the first request's header has arrived (or failed)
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

}  // namespace velk::service::detail
