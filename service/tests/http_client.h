// A blocking HTTP/1.1 client for the tests: one request per connection, on loopback.
#pragma once

#include <map>
#include <string>

namespace velk::service::test {

struct HttpResult {
  int status = 0;  // 0 when the connection failed
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
};

HttpResult httpRequest(unsigned short port, const std::string& method, const std::string& target,
                       const std::string& body = "",
                       const std::map<std::string, std::string>& headers = {});

}  // namespace velk::service::test

namespace velk::service::test {
// Writes raw bytes to the port and returns everything read until the server closes.
std::string rawExchange(unsigned short port, const std::string& bytes);
}  // namespace velk::service::test
