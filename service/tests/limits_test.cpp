// Hostile load: floods of idle connections, stalled request bodies and oversized bodies leave
// the service answering its members.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "service/tests/http_client.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

using LimitsTest = ServiceTest;

std::string uploadHeader(std::size_t length) {
  return "POST /upload.php/ HTTP/1.1\r\nHost: x\r\nfilename: client_1.jpg\r\nContent-Length: " +
         std::to_string(length) + "\r\n\r\n";
}

TEST_P(LimitsTest, IdleConnectionsBeyondTheBoundMakeRoomForNewClients) {
  auto config = this->config();
  config.settings.set("server", "maxConnections", "40");
  Service limited(config);
  limited.start();
  ASSERT_EQ(limited.connectionLimit(), 40u);
  // Idle clients that connect and never send, three times the bound, and then some members.
  std::vector<RawClient> idle;
  for (int i = 0; i < 120; ++i) idle.emplace_back(limited.port('W'));
  for (int member = 0; member < 5; ++member) {
    RawClient c(limited.port('W'));
    ASSERT_TRUE(c.connected());
    ASSERT_TRUE(c.send(unreadRequest(seal("sealSelectUser"))));
    const auto reply = c.receive(std::chrono::seconds(5));
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << "member " << member << ": " << reply;
  }
  // Room was made by closing idle clients, the oldest first. Shedding follows the accepts and
  // the order in which the workers register their idle connections, which a busy machine
  // delays and shuffles (on two busy cores one worker's clients register late and are shed
  // later): wait for the closings, then compare the oldest third with the newest.
  std::vector<bool> closed(idle.size(), false);
  int closedCount = 0;
  // At least one closing per member served; how many more depends on how far the accepts
  // got, and clients never accepted wait in the kernel's queue, open.
  const int expected = 5;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       closedCount < expected && std::chrono::steady_clock::now() < until;) {
    for (std::size_t i = 0; i < idle.size(); ++i) {
      if (!closed[i] && idle[i].receive(std::chrono::milliseconds(0)) == "<closed>") {
        closed[i] = true;
        ++closedCount;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_GE(closedCount, expected);
  const auto closedIn = [&](std::size_t from, std::size_t to) {
    return std::count(closed.begin() + from, closed.begin() + to, true);
  };
  EXPECT_GT(closedIn(0, 40), closedIn(80, 120));
  limited.stop();
}

TEST_P(LimitsTest, WebServiceBodiesAboveTheirOwnLimitAreRefusedBeforeTheyAreRead) {
  // The upload limit is 64 KiB here and the statement limit 64 KiB as well; a megabyte is
  // announced and never sent: the answer must come at once.
  RawClient c(port('W'));
  ASSERT_TRUE(c.send(
      "POST /webservice1.asmx/GeneralSQL HTTP/1.1\r\nHost: x\r\nContent-Length: 1048576\r\n\r\n"));
  EXPECT_EQ(c.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 413", 0), 0u);
  // An upload of its own limit is still taken (and answered for its content).
  RawClient u(port('A'));
  ASSERT_TRUE(u.send(uploadHeader(65536) + std::string(65536, 'x')));
  EXPECT_EQ(u.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 415", 0), 0u);
}

TEST_P(LimitsTest, HeldTokenlessBodiesAreShedForMembers) {
  addMember(1);
  const std::string token = signIn(1);
  auto config = this->config();
  config.settings.set("server", "maxBufferedBytes", "1048576");
  config.settings.set("server", "maxUploadBytes", "200000");
  Service limited(config);
  limited.start();
  // Tokenless clients announce uploads and statements and send none of their bodies.
  std::vector<RawClient> held;
  for (int i = 0; i < 30; ++i) {
    held.emplace_back(limited.port('A'));
    ASSERT_TRUE(held.back().send(uploadHeader(150000)));
  }
  for (int i = 0; i < 268; ++i) {
    held.emplace_back(limited.port('W'));
    ASSERT_TRUE(held.back().send(
        "POST /webservice1.asmx/GeneralSQL HTTP/1.1\r\nHost: x\r\nContent-Length: 60000\r\n\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // A member's upload, the member's poll, a sign-in and a visitor's lookup are all answered.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(149996, 'j');
  const auto upload = httpRequest(limited.port('A'), "POST", "/upload.php/", jpeg,
                                  {{"filename", "1_a.jpg"}, {"Authorization", "Bearer " + token}});
  EXPECT_EQ(upload.status, 200) << upload.body;
  const std::string pollBody =
      "QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and "
      "User_ID=1" +
      seal("sealSelectUser");
  EXPECT_EQ(httpRequest(limited.port('W'), "POST", "/webservice1.asmx/GeneralSQL", pollBody,
                        {{"Authorization", "Bearer " + token}})
                .status,
            200);
  EXPECT_EQ(httpRequest(limited.port('W'), "POST", "/webservice1.asmx/getLoginData2",
                        "Phone_UDIDs=device-2@_#_@m@_#_@p@_#_@" + seal("sealLogin"))
                .status,
            200);
  RawClient poll(limited.port('W'));
  ASSERT_TRUE(poll.send(unreadRequest(seal("sealSelectUser"))));
  EXPECT_EQ(poll.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_LE(limited.bufferedPeak(), 1048576u);
  limited.stop();
}

TEST_P(LimitsTest, HeadersAndBodiesMustKeepArriving) {
  addMember(1);
  const std::string token = signIn(1);
  auto config = this->config();
  config.settings.set("server", "headerSeconds", "1");
  config.settings.set("server", "bodyProgressSeconds", "1");
  Service limited(config);
  limited.start();
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"half a header", "POST /upload.php/ HTTP/1.1\r\nHost: x\r\n"},
      {"a member's body that stops",
       "POST /upload.php/ HTTP/1.1\r\nHost: x\r\nfilename: 1_b.jpg\r\nAuthorization: Bearer " +
           token + "\r\nContent-Length: 60000\r\n\r\n\xFF\xD8\xFF"},
  };
  for (const auto& c : cases) {
    RawClient client(limited.port('A'));
    ASSERT_TRUE(client.send(c.bytes));
    bool closed = false;
    client.receiveUntilClosed(std::chrono::seconds(6), closed);
    EXPECT_TRUE(closed) << c.what;
  }
  limited.stop();
}

TEST_P(LimitsTest, SlowReadersOfMediaHoldAChunkEachNotTheFile) {
  std::string big(10u << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  big[0] = '\xFF';
  const auto dir = dataDir_ + "/media/A/upload";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/client_1.jpg", std::ios::binary) << big;
  // Readers that ask and never read: each one's download waits at its first chunks.
  std::vector<RawClient> slow;
  for (int i = 0; i < 40; ++i) {
    slow.emplace_back(port('A'));
    ASSERT_TRUE(slow.back().send("GET /upload/client_1.jpg HTTP/1.1\r\nHost: x\r\n\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // What the service holds for them is counted, and bounded by a chunk per reader.
  EXPECT_GT(service().bufferedPeak(), 0u);
  EXPECT_LE(service().bufferedPeak(), 40u * (64u << 10) + (1u << 20));
  // A reader that takes it gets the file whole.
  const auto whole = httpRequest(port('A'), "GET", "/upload/client_1.jpg", "", {});
  EXPECT_EQ(whole.status, 200);
  EXPECT_TRUE(whole.body == big) << whole.body.size();
}

using DrainTest = ServiceTest;

TEST_P(DrainTest, HealthAnswersUntilTheDrainAndRequestsUnderWayFinish) {
  auto config = this->config();
  config.settings.set("server", "drainSeconds", "20");
  Service draining(config);
  draining.start();
  RawClient keptAlive(draining.port('W'));
  const std::string health = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_TRUE(keptAlive.send(health));
  EXPECT_EQ(keptAlive.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0), 0u);
  // A request under way: its header and half its body have arrived.
  const std::string body = unreadRequest(seal("sealSelectUser"));
  RawClient inFlight(draining.port('W'));
  ASSERT_TRUE(inFlight.send(body.substr(0, body.size() - 10)));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::thread stopper([&] { draining.drain(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(keptAlive.send(health));
  EXPECT_EQ(keptAlive.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 503", 0), 0u);
  RawClient late(draining.port('W'));
  EXPECT_FALSE(late.connected() && late.send(health) &&
               late.receive(std::chrono::milliseconds(300)).rfind("HTTP/1.1", 0) == 0);
  // The request under way is answered, and the drain ends with it, well before its bound.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(inFlight.send(body.substr(body.size() - 10)));
  EXPECT_EQ(inFlight.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0), 0u);
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(Stores, DrainTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

INSTANTIATE_TEST_SUITE_P(Stores, LimitsTest, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace velk::service::test
