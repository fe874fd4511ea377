// A blocking HTTP/1.1 client for the tests: one request per connection, on loopback.
#pragma once

#include <chrono>
#include <map>
#include <string>

namespace velk::service::test {

struct HttpResult {
  int status = 0;  // 0 when the connection failed
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
};

// The raw bytes of member 1's unread-count poll, sealed with `seal`, for RawClient::send.
std::string unreadRequest(const std::string& seal);

HttpResult httpRequest(unsigned short port, const std::string& method, const std::string& target,
                       const std::string& body = "",
                       const std::map<std::string, std::string>& headers = {});

}  // namespace velk::service::test

namespace velk::service::test {

// A client connection held open by the test, for bytes that no well-behaved client sends
// (stalls, floods); closed when it goes out of scope.
class RawClient {
 public:
  explicit RawClient(unsigned short port);
  ~RawClient();
  RawClient(RawClient&& o) noexcept : fd_(o.fd_), connected_(o.connected_) { o.fd_ = -1; }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  bool send(const std::string& bytes);
  // What arrives within the time (empty when nothing does); stops at the first bytes read,
  // "<closed>" when the server has closed.
  std::string receive(std::chrono::milliseconds within);
  // Everything that arrives until the server closes or the time passes; `closed` says which.
  std::string receiveUntilClosed(std::chrono::milliseconds within, bool& closed);

 private:
  int fd_;
  bool connected_ = false;
};

// Writes raw bytes to the port and returns everything read until the server closes.
std::string rawExchange(unsigned short port, const std::string& bytes);
}  // namespace velk::service::test
