// The HTTP server's idle timeout: a client that sends nothing, part of a header or part of a
// body is closed once the timeout has passed since the connection began to wait for its
// request, while a client that keeps asking in time is answered for as long as it goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "service/http/http_server.h"
#include "service/tests/http_client.h"

namespace velk::service {
namespace {

using test::RawClient;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = 300ms;

// One whole answer to a request (this server's answers are short).
std::string receiveAnswer(RawClient& client, std::chrono::milliseconds within) {
  std::string in;
  const auto end = Clock::now() + within;
  while (Clock::now() < end && in.find("\r\n\r\nok") == std::string::npos) {
    const auto part = client.receive(50ms);
    if (part == "<closed>") break;
    in += part;
  }
  return in;
}

class HttpServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerLimits limits;
    limits.idleTimeout = kTimeout;
    server_ = std::make_unique<HttpServer>(1, limits);
    HttpServer::setQuiet(true);
    port_ = server_->listen(
        "127.0.0.1", 0,
        [](const HttpRequest&, ConnectionSlot&) { return textReply(200, "ok", "test"); },
        [](std::string_view) { return std::size_t{1024}; }, 1024);
    server_->start();
  }
  void TearDown() override { server_->stop(); }

  std::unique_ptr<HttpServer> server_;
  unsigned short port_ = 0;
};

const std::string kRequest = "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\n\r\nbody";

TEST_F(HttpServerTest, ClosesAClientThatStallsAnywhereBeforeItsRequestIsWhole) {
  const struct {
    const char* name;
    std::string sent;
  } cases[] = {
      {"nothing", ""},
      {"part of a header", "POST /x HTTP/1.1\r\nHost: h\r\n"},
      {"part of a body", "POST /x HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\nbod"},
      {"a request, then nothing", kRequest},
  };
  for (const auto& c : cases) {
    RawClient client(port_);
    ASSERT_TRUE(client.connected());
    if (!c.sent.empty()) {
      ASSERT_TRUE(client.send(c.sent));
    }
    const auto start = Clock::now();
    bool closed = false;
    client.receiveUntilClosed(kTimeout * 10, closed);
    const auto took = Clock::now() - start;
    EXPECT_TRUE(closed) << c.name;
    // Closed by the timeout, not at once; a request answered restarts the wait.
    EXPECT_GE(took, kTimeout - 50ms) << c.name;
  }
}

TEST_F(HttpServerTest, AnswersAClientThatKeepsAskingInTimeBeyondTheTimeout) {
  RawClient client(port_);
  ASSERT_TRUE(client.connected());
  const auto start = Clock::now();
  // Requests a third of the timeout apart, for three timeouts.
  while (Clock::now() - start < kTimeout * 3) {
    ASSERT_TRUE(client.send(kRequest));
    const auto answer = receiveAnswer(client, kTimeout);
    ASSERT_NE(answer.find("HTTP/1.1 200 OK\r\n"), std::string::npos) << answer;
    ASSERT_NE(answer.find("Content-Length: 2\r\n"), std::string::npos) << answer;
    std::this_thread::sleep_for(kTimeout / 3);
  }
}

}  // namespace
}  // namespace velk::service
