// The unread poll answers from memory: on both stores its count equals the database's after
// every kind of write, under writers running at once, after a change made while the service
// was down, and its reply keeps the bytes the store's row gave.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <latch>
#include <thread>

#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

constexpr long long kMe = 1;
const std::string kPoll =
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=1";

class UnreadTest : public ServiceTest {
 protected:
  UnreadTest() {
    serverSettings_ = {{"appOrigins", "https://velk.example"}, {"unreadCheckMillis", "20"}};
  }

  void SetUp() override {
    ServiceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (long long id = 1; id <= 5; ++id)
      addMember(id, {{"User_Gender", id == kMe ? 1 : 2}, {"User_Name", "m" + std::to_string(id)}});
    // Two unread before the first poll, one read, and one to another member.
    sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, Status) "
        "VALUES (1, 'a', 2, 1, 'd', 1, 1), (2, 'room-9', 3, 1, 'd', 6, 1), "
        "(3, 'b', 2, 1, 'd', 1, 0), (4, 'c', 1, 2, 'd', 1, 1)");
    token_ = signIn(kMe);
  }

  long long stored() {
    return sql("SELECT COUNT(*) AS \"n\" FROM User_Messages WHERE Status = 1 AND User_ID = 1")
        [0]["n"]
            .get<long long>();
  }

  // The poll as the app sends it, with the member's token (the path that reads no database)
  // or without one (optional tokens); -1 when the reply is not a count.
  static long long poll(unsigned short port, const std::string& token) {
    std::map<std::string, std::string> h{{"Content-Type", "application/x-www-form-urlencoded"}};
    if (!token.empty()) h["Authorization"] = "Bearer " + token;
    const auto r = httpRequest(port, "POST", "/webservice1.asmx/GeneralSQL",
                               "QueryValueS1=" + kPoll + seal("sealSelectUser"), h);
    const auto j = nlohmann::json::parse(r.body, nullptr, false);
    if (r.status != 200 || !j.is_array() || j.size() != 1 || !j[0]["MsgCount"].is_number())
      return -1;
    return j[0]["MsgCount"].get<long long>();
  }
  long long poll() { return poll(port('W'), token_); }

  HttpResult send(long long from, const std::string& text) {
    return call("insertMsg", "I_U_C", std::to_string(from) + "#1#" + text, "sealService");
  }
  HttpResult markRead(long long from, long long upto) {
    return call("generalUpdate1", "QueryValueU",
                "update User_Messages set Status=0 where ID<=" + std::to_string(upto) +
                    " and Sender_ID=" + std::to_string(from) + " and User_ID=1",
                "sealUpdateMsg");
  }

  std::string token_;
};

TEST_P(UnreadTest, PollFollowsEveryWriteThatChangesTheCount) {
  ASSERT_EQ(poll(), 2);  // loaded at its first use
  struct Step {
    const char* what;
    std::function<void()> write;
    long long expected;
  } steps[] = {
      {"a message stored", [this] { send(2, "hello"); }, 3},
      {"another sender's", [this] { send(4, "hi"); }, 4},
      {"an invitation", [this] { send(5, "room-1#6"); }, 5},
      {"a message the recipient refuses (blocked)",
       [this] {
         call("blockUserByUser", "U1_U2", "1#3", "sealService");
         EXPECT_NE(send(3, "x").body.find("\"F1\":2"), std::string::npos);
       },
       5},
      {"one sender's messages marked read", [this] { markRead(2, 1000); }, 3},
      {"marked read again (rows change, the count does not)", [this] { markRead(2, 1000); }, 3},
      {"an invitation accepted",
       [this] {
         call("generalUpdate2", "QueryValueU",
              "update User_Messages set Approval=1 where ID in (select top 1 ID from "
              "User_Messages where the_Msg='room-9')",
              "sealUpdateMsg");
       },
       3},
      {"marked read up to an id below the sender's last", [this] { markRead(4, 5); }, 3},
      {"the rest marked read",
       [this] {
         for (long long s = 3; s <= 5; ++s) markRead(s, 1000);
       },
       0},
  };
  for (const auto& step : steps) {
    step.write();
    EXPECT_EQ(stored(), step.expected) << step.what;
    EXPECT_EQ(poll(), step.expected) << step.what;
    // The poll without a token (optional tokens) answers the same count.
    EXPECT_EQ(poll(port('W'), ""), step.expected) << step.what;
  }
}

TEST_P(UnreadTest, PollEqualsTheDatabaseUnderWritersAtOnce) {
  ASSERT_EQ(poll(), 2);
  constexpr int kSenders = 4, kEach = 25;
  std::atomic<bool> writing{true};
  std::atomic<long long> badReplies{0};
  std::latch go(kSenders + 3);
  std::vector<std::thread> threads;
  for (int s = 0; s < kSenders; ++s)
    threads.emplace_back([&, s] {
      go.arrive_and_wait();
      for (int i = 0; i < kEach; ++i) send(2 + s, "m" + std::to_string(i));
    });
  // The recipient reads while they send, as the open thread does.
  threads.emplace_back([&] {
    go.arrive_and_wait();
    for (int i = 0; i < kEach; ++i) markRead(2 + i % kSenders, 1000000);
  });
  for (int p = 0; p < 2; ++p)
    threads.emplace_back([&] {
      go.arrive_and_wait();
      while (writing) {
        const long long n = poll();
        if (n < 0 || n > 2 + kSenders * kEach) ++badReplies;
      }
    });
  for (int t = 0; t < kSenders + 1; ++t) threads[static_cast<std::size_t>(t)].join();
  writing = false;
  for (auto& t : threads)
    if (t.joinable()) t.join();
  EXPECT_EQ(badReplies, 0);
  EXPECT_EQ(poll(), stored());
  // A second service on the same database loads the same count.
  auto other = startAnotherService();
  EXPECT_EQ(poll(other->port('W'), token_), stored());
}

TEST_P(UnreadTest, CountChangedWhileTheServiceWasDownIsReadAtTheNextStart) {
  ASSERT_EQ(poll(), 2);
  service().stop();
  sql("UPDATE User_Messages SET Status = 0 WHERE ID = 1");
  sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, Msg_Type, Status) "
      "VALUES (10, 'x', 4, 1, 'd', 1, 1), (11, 'y', 5, 1, 'd', 1, 1)");
  auto restarted = startAnotherService();
  EXPECT_EQ(poll(restarted->port('W'), token_), 3);
}

TEST_P(UnreadTest, ReplyKeepsTheBytesOfTheStoresRow) {
  const std::string request =
      "POST /webservice1.asmx/GeneralSQL HTTP/1.1\r\nHost: x\r\n"
      "Authorization: Bearer " +
      token_ + "\r\nContent-Length: " + std::to_string(13 + kPoll.size() + 11) +
      "\r\n\r\nQueryValueS1=" + kPoll + seal("sealSelectUser");
  const std::string reply =
      "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nServer: "
      "velk-service\r\nContent-Length: 16\r\n\r\n[{\"MsgCount\":2}]";
  RawClient client(port('W'));
  ASSERT_TRUE(client.connected());
  // Twice on one keep-alive connection: the token checked once, the count from memory.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(client.send(request));
    std::string got;
    for (int tries = 0; tries < 50 && got.size() < reply.size(); ++tries)
      got += client.receive(std::chrono::milliseconds(100));
    EXPECT_EQ(got, reply);
  }
  // HTTP/1.0 and a browser's origin get the same body in a response of their own.
  std::string old = request;
  old.replace(old.find("HTTP/1.1"), 8, "HTTP/1.0");
  const auto answer = rawExchange(port('W'), old);
  EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("\r\n\r\n[{\"MsgCount\":2}]"), std::string::npos) << answer;
  auto cross =
      httpRequest(port('W'), "POST", "/webservice1.asmx/GeneralSQL",
                  "QueryValueS1=" + kPoll + seal("sealSelectUser"),
                  {{"Authorization", "Bearer " + token_}, {"Origin", "https://velk.example"}});
  EXPECT_EQ(cross.body, "[{\"MsgCount\":2}]");
  EXPECT_EQ(cross.headers["access-control-allow-origin"], "https://velk.example");
}

// Many instances over one database: what one instance writes, and what the operator changes
// in the database, reaches the counts every instance keeps, through the database's
// notifications on PostgreSQL (typically within milliseconds) and its log of changes on SQLite
// (within unreadCheckMillis); the test allows two seconds.
TEST_P(UnreadTest, ChangesByAnotherInstanceOrTheOperatorReachEveryInstance) {
  auto other = startAnotherService();
  const auto agrees = [&](unsigned short port) {
    for (int i = 0; i < 200; ++i) {
      if (poll(port, token_) == stored()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  ASSERT_EQ(poll(other->port('W'), token_), 2);  // kept by the other instance from now on
  std::vector<std::thread> writers;
  for (int s = 0; s < 3; ++s)
    writers.emplace_back([&, s] {
      for (int i = 0; i < 10; ++i) send(2 + s, "w" + std::to_string(i));
      markRead(2 + s, 1000000);
      send(2 + s, "last");
    });
  for (auto& w : writers) w.join();
  EXPECT_TRUE(agrees(other->port('W')));
  struct Change {
    const char* what;
    const char* statement;
  } changes[] = {
      {"every message unread again", "UPDATE User_Messages SET Status = 1 WHERE User_ID = 1"},
      {"one moved to another member", "UPDATE User_Messages SET User_ID = 2 WHERE ID = 1"},
      {"some deleted", "DELETE FROM User_Messages WHERE ID <= 5"},
      {"the table emptied", nullptr},
  };
  for (const auto& c : changes) {
    sql(c.statement                       ? c.statement
        : GetParam() == StoreKind::Sqlite ? "DELETE FROM User_Messages"
                                          : "TRUNCATE User_Messages");
    EXPECT_TRUE(agrees(port('W'))) << c.what;
    EXPECT_TRUE(agrees(other->port('W'))) << c.what;
  }
  EXPECT_EQ(poll(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, UnreadTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
