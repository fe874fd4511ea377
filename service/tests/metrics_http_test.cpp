// GET /metrics of a running service: what it counts, in the text format, and only for the
// addresses of [server] metricsFrom.
#include <gtest/gtest.h>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

// Drives a running service over HTTP and checks the metrics page it serves. The counting test
// reads its series by full name and labels, sends requests, then reads them again and compares the
// differences, so counts left by earlier work in the same process do not matter. The other tests
// check which host, method and client address get the page. The address tests use a fixture
// derived from the first, so they too run with tokens required.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-body";
const std::string kUnread =
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1";

class MetricsTest : public ServiceTest {
 protected:
  // Set in the constructor because GoogleTest runs SetUp after it. With tokens required, a poll
  // without one is answered 401, which the refusal counts below depend on.
  MetricsTest() { tokensMode_ = "required"; }
};

TEST_P(MetricsTest, RequestsTokensConnectionsAndUploadsAreCounted) {
  addMember(1);
  const std::string token = signIn(1);
  const std::string polls =
      R"(velk_http_requests_total{method="GeneralSQL",shape="unread_count",status="200"})";
  const std::string refusedPolls =
      R"(velk_http_requests_total{method="GeneralSQL",shape="unread_count",status="401"})";
  const std::string timed = R"(velk_http_request_duration_seconds_count{method="GeneralSQL"})";
  const std::string noToken = R"(velk_token_refusals_total{reason="no_token"})";
  const std::string badToken = R"(velk_token_refusals_total{reason="invalid_token"})";
  const std::string bytes = R"(velk_uploaded_bytes_total{host="A"})";
  // Read after the sign-in, so that whatever it added to these series stays out of the
  // differences.
  const double polled = metric(polls), refused = metric(refusedPolls), took = metric(timed),
               missing = metric(noToken), forged = metric(badToken), stored = metric(bytes),
               accepted = metric("velk_connections_accepted_total");

  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(callWithToken(token, "GeneralSQL", "QueryValueS1", kUnread, "sealSelectUser").status,
              200);
  // A missing and an invalid token both give 401, so the poll series for 401 rises by two while
  // the two refusal reasons rise by one each.
  EXPECT_EQ(callWithToken("", "GeneralSQL", "QueryValueS1", kUnread, "sealSelectUser").status, 401);
  EXPECT_EQ(callWithToken("forged", "GeneralSQL", "QueryValueS1", kUnread, "sealSelectUser").status,
            401);
  EXPECT_EQ(httpRequest(port('A'), "POST", "/upload.php/", kJpeg,
                        {{"filename", "client_1.jpg"}, {"Authorization", "Bearer " + token}})
                .status,
            200);

  EXPECT_EQ(metric(polls), polled + 3);
  EXPECT_EQ(metric(refusedPolls), refused + 2);
  // Refused calls are timed as well: three answered polls and two refused ones make five. The
  // upload is not a GeneralSQL call and adds nothing here.
  EXPECT_EQ(metric(timed), took + 5);
  EXPECT_EQ(metric(noToken), missing + 1);
  EXPECT_EQ(metric(badToken), forged + 1);
  // The counter grows by the body alone, 4 marker bytes and 9 of text, 13 in total.
  EXPECT_EQ(metric(bytes), stored + static_cast<double>(kJpeg.size()));
  // Each request above came on a connection of its own; the scrapes too.
  EXPECT_GE(metric("velk_connections_accepted_total"), accepted + 6);
  EXPECT_GE(metric("velk_connections_open"), 1);  // the scrape's own
  // Every limit shows, held or not; so do the store's errors and retries.
  for (const char* limit : {"new_device_sign_ins", "messages", "uploads", "media_misses"})
    EXPECT_GE(metric(std::string("velk_rate_limit_refusals_total{limit=\"") + limit + "\"}"), 0);
  // The raw text is needed here, as TYPE lines describe families and are not series with a value.
  const auto text = httpRequest(port('W'), "GET", "/metrics").body;
  for (const char* family :
       {"# TYPE velk_store_errors_total counter", "# TYPE velk_store_retries_total counter",
        "# TYPE velk_http_request_duration_seconds histogram",
        "# TYPE velk_connections_shed_total counter", "# TYPE velk_buffered_bytes_peak gauge",
        "velk_rate_limit_refusals_total{limit=\"media_misses\"}"})
    EXPECT_NE(text.find(family), std::string::npos) << family;
  // Never a token, nor a member's data.
  EXPECT_EQ(text.find(token), std::string::npos);
}

TEST_P(MetricsTest, OnlyTheWebServiceServesThem) {
  for (const char host : {'A', 'B', 'C'})
    EXPECT_EQ(httpRequest(port(host), "GET", "/metrics").status, 404) << host;
  // The path exists on this host, so a wrong method gets 405, not the 404 of the media hosts.
  EXPECT_EQ(httpRequest(port('W'), "DELETE", "/metrics").status, 405);
}

class MetricsFromTest : public MetricsTest {
 protected:
  MetricsFromTest() {
    // Trusting loopback turns the test's own client into the proxy, so X-Forwarded-For decides
    // whose address is checked.
    serverSettings_ = {{"metricsFrom", "10.0.0.0/8, 192.0.2.7"}, {"trustedProxies", "127.0.0.1"}};
  }
};

TEST_P(MetricsFromTest, OtherAddressesAreRefusedAlsoBehindAProxy) {
  // Loopback is not in the list here; behind the trusted proxy the forwarded client counts.
  EXPECT_EQ(httpRequest(port('W'), "GET", "/metrics").status, 403);
  EXPECT_EQ(
      httpRequest(port('W'), "GET", "/metrics", "", {{"X-Forwarded-For", "203.0.113.5"}}).status,
      403);
  const auto allowed =
      httpRequest(port('W'), "GET", "/metrics", "", {{"X-Forwarded-For", "10.20.30.40"}});
  EXPECT_EQ(allowed.status, 200);
  EXPECT_NE(allowed.body.find("velk_http_requests_total"), std::string::npos);
  // An entry without a prefix length stands for that single address.
  EXPECT_EQ(
      httpRequest(port('W'), "GET", "/metrics", "", {{"X-Forwarded-For", "192.0.2.7"}}).status,
      200);
}

INSTANTIATE_TEST_SUITE_P(Stores, MetricsTest, ::testing::Values(StoreKind::Sqlite), storeName);
// A derived fixture does not inherit the instantiation of its base, so without this line its tests
// would not run.
INSTANTIATE_TEST_SUITE_P(Stores, MetricsFromTest, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace velk::service::test
