/*
 * Gives the tests three ways to reach a server on loopback, from a parsed exchange down to bare
 * bytes. httpRequest writes and parses HTTP through Beast, rawExchange sends given bytes and
 * collects the reply until the connection ends, and RawClient keeps one POSIX socket open so that
 * the test decides when to send and how long to wait. Connection failures come back as values,
 * such as status 0 or an empty string, for the test to assert on.
 */
#include "service/tests/http_client.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velk::service::test {

HttpResult httpRequest(unsigned short port, const std::string& method, const std::string& target,
                       const std::string& body, const std::map<std::string, std::string>& headers) {
  namespace beast = boost::beast;
  namespace http = beast::http;
  namespace asio = boost::asio;
  HttpResult out;
  try {
    asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> req(http::string_to_verb(method), target, 11);
    req.set(http::field::host, "127.0.0.1");
    for (const auto& [k, v] : headers) req.set(k, v);
    req.body() = body;
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buf;
    http::response_parser<http::string_body> parser;
    // 64 << 20 is 67108864 bytes; a longer body makes the read throw, which the caller sees as
    // status 0.
    parser.body_limit(64 << 20);
    http::read(stream, buf, parser);
    auto res = parser.release();
    out.status = static_cast<int>(res.result_int());
    out.body = res.body();
    for (const auto& f : res) {
      std::string name(f.name_string());
      std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      out.headers[name] = std::string(f.value());
    }
    beast::error_code ec;
    // With the error code overload a failed shutdown cannot throw and turn an answer already read
    // into status 0.
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ec);
  } catch (const std::exception&) {
    out.status = 0;
  }
  return out;
}

}  // namespace velk::service::test

namespace velk::service::test {
std::string rawExchange(unsigned short port, const std::string& bytes) {
  namespace asio = boost::asio;
  std::string out;
  try {
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    s.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    asio::write(s, asio::buffer(bytes));
    boost::system::error_code ec;
    char buf[4096];
    // No timeout applies, so the bytes sent must lead the server to close; what arrived before an
    // error is kept.
    for (;;) {
      const auto n = s.read_some(asio::buffer(buf), ec);
      if (ec) break;
      out.append(buf, n);
    }
  } catch (const std::exception&) {
  }
  return out;
}
RawClient::RawClient(unsigned short port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

RawClient::~RawClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawClient::send(const std::string& bytes) {
  // MSG_NOSIGNAL makes a write to a closed peer fail here instead of raising SIGPIPE, which would
  // end the test process.
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

std::string RawClient::receive(std::chrono::milliseconds within) {
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(within.count())) <= 0) return "";
  char buf[4096];
  const auto n = ::recv(fd_, buf, sizeof buf, 0);
  // A reset connection (n < 0) reads the same as an orderly close (n == 0).
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string("<closed>");
}

std::string RawClient::receiveUntilClosed(std::chrono::milliseconds within, bool& closed) {
  using Clock = std::chrono::steady_clock;
  std::string in;
  closed = false;
  const auto end = Clock::now() + within;
  // Each receive gets only the time still left. With 0.4 ms left the cast gives 0, so the floor of
  // 1 ms keeps poll from spinning.
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    const auto part =
        receive(std::max(std::chrono::duration_cast<std::chrono::milliseconds>(end - now),
                         std::chrono::milliseconds(1)));
    if (part == "<closed>") {
      closed = true;
      break;
    }
    in += part;
  }
  return in;
}

// The seal follows the member id directly, so it must bring its own field separator, and
// Content-Length counts it.
std::string unreadRequest(const std::string& seal) {
  const std::string body =
      "QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and "
      "User_ID=1" +
      seal;
  return "POST /webservice1.asmx/GeneralSQL HTTP/1.1\r\nHost: x\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace velk::service::test
