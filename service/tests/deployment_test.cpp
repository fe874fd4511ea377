// What running several processes behind a load balancer needs of one process: it can serve
// only some of the roles (the web service, media hosts A, B, C), answers the health check on
// each of its ports, and its orderly stop first tells the balancer (the health check fails
// while requests are still answered) and then answers every request that a connection it had
// accepted brings.
#include <gtest/gtest.h>

#include <thread>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

using namespace std::chrono_literals;

const std::string kHealth = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

bool answers(RawClient& c, const std::string& request, const std::string& status) {
  return c.send(request) && c.receive(5s).rfind("HTTP/1.1 " + status, 0) == 0;
}

using DeploymentTest = ServiceTest;

TEST_P(DeploymentTest, AProcessServesOnlyItsRolesAndAnswersTheHealthCheckOnEach) {
  auto config = this->config();
  config.settings.set("server", "serve", "B, C");
  Service media(config);
  media.start();
  EXPECT_EQ(media.port('W'), 0);
  EXPECT_EQ(media.port('A'), 0);
  for (const char role : {'B', 'C'}) {
    ASSERT_NE(media.port(role), 0) << role;
    EXPECT_EQ(httpRequest(media.port(role), "GET", "/healthz").status, 200) << role;
  }
  EXPECT_EQ(httpRequest(media.port('C'), "GET", "/upload/missing.jpg").status, 404);
  EXPECT_EQ(httpRequest(port('A'), "GET", "/healthz").status, 200);
  for (const auto* bad : {"", "web D", "media"}) {
    config.settings.set("server", "serve", bad);
    EXPECT_THROW(Service{config}, std::runtime_error) << bad;
  }
}

TEST_P(DeploymentTest, AStopFailsTheHealthCheckFirstAndStillAnswersWhatItAccepted) {
  auto config = this->config();
  config.settings.set("server", "drainNoticeMillis", "600");
  Service draining(config);
  draining.start();
  const auto port = draining.port('W');
  const std::string unread = unreadRequest(seal("sealSelectUser"));
  // Accepted before the stop, its request still on the way.
  RawClient early(port);
  std::this_thread::sleep_for(50ms);
  const auto started = std::chrono::steady_clock::now();
  std::thread stopper([&] { draining.drain(); });
  std::this_thread::sleep_for(150ms);
  // While the balancer is told, new connections are still accepted and answered.
  {
    RawClient during(port);
    EXPECT_TRUE(answers(during, kHealth, "503"));
    EXPECT_TRUE(answers(during, unread, "200"));
  }
  std::this_thread::sleep_for(700ms);
  RawClient late(port);
  EXPECT_FALSE(late.connected() && answers(late, kHealth, "503"));
  // The connection accepted before is answered though its request came after the notice.
  EXPECT_TRUE(answers(early, unread, "200"));
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

INSTANTIATE_TEST_SUITE_P(Stores, DeploymentTest, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace velk::service::test
