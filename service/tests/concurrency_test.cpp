// Many requests at once, on one service and on two services sharing one database: ids stay
// distinct, a device registers once, and the counters agree with the rows they count. The
// outcome never depends on timing; the number of transaction retries is only reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <latch>
#include <mutex>
#include <set>
#include <thread>

#include "service/members/member_state.h"
#include "service/tests/pg_server.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

constexpr int kThreads = 16, kEach = 20;

struct Reply {
  std::string method, value;
  int status = 0;
  nlohmann::json rows;  // the decoded array; null when the body was not one
};

class ConcurrencyTest : public ServiceTest {
 protected:
  // Runs kThreads threads that start together; thread t sends kEach requests, the i-th one
  // built by request(t, i) as {port, method, field, value, seal name}. Returns every reply.
  struct Request {
    unsigned short port;
    std::string method, field, value, sealName;
  };
  std::vector<Reply> hammer(const std::function<Request(int t, int i)>& request) {
    std::vector<Reply> out;
    std::mutex m;
    std::latch go(kThreads);
    std::vector<std::thread> threads;
    const long long retriesBefore = transactionRetries();
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        go.arrive_and_wait();
        for (int i = 0; i < kEach; ++i) {
          const Request q = request(t, i);
          const auto r = httpRequest(q.port, "POST", "/webservice1.asmx/" + q.method,
                                     q.field + "=" + q.value + seal(q.sealName),
                                     {{"Content-Type", "application/x-www-form-urlencoded"},
                                      {"accept", "application/json"}});
          Reply reply{q.method, q.value, r.status, nullptr};
          const auto j = nlohmann::json::parse(r.body, nullptr, false);
          if (j.is_array()) reply.rows = j;
          std::lock_guard lock(m);
          out.push_back(std::move(reply));
        }
      });
    }
    for (auto& th : threads) th.join();
    const long long retries = transactionRetries() - retriesBefore;
    RecordProperty("transaction_retries", std::to_string(retries));
    std::cout << "[ info ] " << out.size() << " requests, " << retries << " transaction retries\n";
    return out;
  }

  long long number(const std::string& query, const std::vector<SqlValue>& params = {}) {
    const auto r = sql(query, params);
    return r[0].begin()->get<long long>();
  }

  static std::string signIn(const std::string& device) {
    return device + "@_#_@model@_#_@android@_#_@1";
  }

  // Every reply is a 200 with exactly one record; returns each reply's C_User_ID by value.
  static std::map<std::string, std::set<long long>> signedInIds(const std::vector<Reply>& replies) {
    std::map<std::string, std::set<long long>> ids;
    for (const auto& r : replies) {
      EXPECT_EQ(r.status, 200) << r.value;
      if (!r.rows.is_array() || r.rows.size() != 1 || !r.rows[0]["C_User_ID"].is_number_integer()) {
        ADD_FAILURE() << "no member record for " << r.value << ": " << r.rows.dump();
        continue;
      }
      ids[r.value].insert(r.rows[0]["C_User_ID"].get<long long>());
    }
    return ids;
  }

  // Distinct devices get distinct ids, 1..n on an empty table, each the id stored for its
  // device, with one preferences row each.
  void expectDistinctRegistrations(const std::vector<Reply>& replies) {
    const auto ids = signedInIds(replies);
    ASSERT_EQ(ids.size(), replies.size());
    std::set<long long> all;
    for (const auto& [value, set] : ids) {
      ASSERT_EQ(set.size(), 1u) << value;
      all.insert(*set.begin());
      const std::string device = value.substr(0, value.find("@_#_@"));
      EXPECT_EQ(number("SELECT User_ID AS \"n\" FROM Users_Info WHERE Phone_UDID = ?1", {device}),
                *set.begin())
          << device;
    }
    const auto n = static_cast<long long>(replies.size());
    EXPECT_EQ(static_cast<long long>(all.size()), n);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), n);
    EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Users_Info"), n);
    EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Users_Info2"), n);
  }
};

TEST_P(ConcurrencyTest, DistinctDevicesRegisteringAtOnceGetDistinctIds) {
  const auto replies = hammer([&](int t, int i) {
    return Request{port('W'), "getLoginData2", "Phone_UDIDs",
                   signIn("dev-" + std::to_string(t) + "-" + std::to_string(i)), "sealLogin"};
  });
  expectDistinctRegistrations(replies);
}

TEST_P(ConcurrencyTest, OneDeviceSigningInFromManyThreadsRegistersOnce) {
  const auto replies = hammer([&](int, int) {
    return Request{port('W'), "getLoginData2", "Phone_UDIDs", signIn("dev-shared"), "sealLogin"};
  });
  const auto ids = signedInIds(replies);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids.begin()->second, std::set<long long>{1});
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Users_Info"), 1);
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Users_Info2"), 1);
}

TEST_P(ConcurrencyTest, ConcurrentActionsKeepCountersEqualToTheirRows) {
  // Owners 1..8, each driven by two threads at once (so toggles of one favourite race each
  // other); 100 and 101 are favoured, 101 gets the messages, 102 the blocks, 100 the reports.
  for (long long id = 1; id <= 8; ++id) addMember(id, {{"User_Gender", 1LL}});
  for (long long id = 100; id <= 102; ++id) addMember(id, {{"User_Gender", 2LL}});
  const auto replies = hammer([&](int t, int i) {
    const std::string owner = std::to_string(1 + t % 8);
    // The two threads of an owner toggle in opposite phases.
    const std::string flag = (t / 8 + i / 5) % 2 ? "1" : "0";
    switch (i % 5) {
      case 0:
        return Request{port('W'), "favUnFav", "U1_U2_FV", owner + "#100#" + flag, "sealService"};
      case 1:
        return Request{port('W'), "favUnFav", "U1_U2_FV", owner + "#101#" + flag, "sealService"};
      case 2:
        return Request{port('W'), "insertMsg", "I_U_C",
                       owner + "#101#m_" + std::to_string(t) + "_" + std::to_string(i),
                       "sealService"};
      case 3:
        return Request{port('W'), "blockUserByUser", "U1_U2", owner + "#102", "sealService"};
      default:
        return Request{port('W'), "reportUserSpam", "U1", "100", "sealService"};
    }
  });
  std::map<std::string, long long> stored;  // replies with F1 = 1 by method
  for (const auto& r : replies) {
    EXPECT_EQ(r.status, 200) << r.method << " " << r.value;
    ASSERT_TRUE(r.rows.is_array() && r.rows.size() == 1) << r.method << " " << r.value;
    EXPECT_EQ(r.rows[0]["F1"], 1) << r.method << " " << r.value;
    if (r.rows[0]["F1"] == 1) ++stored[r.method];
  }
  const long long perKind = kThreads * kEach / 5;
  EXPECT_EQ(stored["insertMsg"], perKind);
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM User_Messages"), perKind);
  EXPECT_EQ(number("SELECT COUNT(DISTINCT the_Msg) AS \"n\" FROM User_Messages"), perKind);
  for (const long long target : {100LL, 101LL}) {
    EXPECT_EQ(number("SELECT User_Liked AS \"n\" FROM Users_Info WHERE User_ID = ?1", {target}),
              number("SELECT COUNT(*) AS \"n\" FROM Favored WHERE Favored_ID = ?1", {target}))
        << target;
  }
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM User_Blocking WHERE Blocked_ID = 102"), 8);
  EXPECT_EQ(number("SELECT User_Blocked AS \"n\" FROM Users_Info WHERE User_ID = 102"), 8);
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM User_Reports WHERE Reported_ID = 100"), perKind);
  EXPECT_EQ(number("SELECT User_Reported AS \"n\" FROM Users_Info WHERE User_ID = 100"), perKind);
}

TEST_P(ConcurrencyTest, TwoServicesOnOneDatabaseRegisterWithDistinctIds) {
  const auto other = startAnotherService();
  const unsigned short ports[] = {port('W'), other->port('W')};
  const auto replies = hammer([&](int t, int i) {
    return Request{ports[(t + i) % 2], "getLoginData2", "Phone_UDIDs",
                   signIn("dev-" + std::to_string(t) + "-" + std::to_string(i)), "sealLogin"};
  });
  expectDistinctRegistrations(replies);
  // And one new device from every thread of both services: still one member.
  const auto again = hammer([&](int t, int i) {
    return Request{ports[(t + i) % 2], "getLoginData2", "Phone_UDIDs", signIn("dev-shared"),
                   "sealLogin"};
  });
  const auto ids = signedInIds(again);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids.begin()->second.size(), 1u);
  EXPECT_EQ(number("SELECT COUNT(*) AS \"n\" FROM Users_Info WHERE Phone_UDID = 'dev-shared'"), 1);
  other->stop();
}

TEST_P(ConcurrencyTest, ServicesStartingTogetherOnANewDatabaseCreateItOnce) {
  ServiceConfig fresh = config();
  char tmpl[] = "/tmp/velk-service-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fresh.dataDir = tmpl;
  if (GetParam() == StoreKind::Postgres)
    fresh.settings.set("server", "postgresConninfo", PgServer::shared(nullptr)->createDatabase());
  // With the demo content, which only one of them writes.
  fresh.demo = true;
  fresh.demoMembers = 12;
  fresh.demoPhotoDir = std::string(tmpl) + "/no-photos";
  constexpr int kStarts = 4;
  std::vector<std::string> errors(kStarts);
  std::vector<std::unique_ptr<Service>> services(kStarts);
  std::latch go(kStarts);
  std::vector<std::thread> threads;
  for (int k = 0; k < kStarts; ++k) {
    threads.emplace_back([&, k] {
      go.arrive_and_wait();
      try {
        services[k] = std::make_unique<Service>(fresh);
      } catch (const std::exception& e) {
        errors[k] = e.what();
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int k = 0; k < kStarts; ++k) EXPECT_EQ(errors[k], "") << "start " << k;
  ASSERT_NE(services[0], nullptr);
  EXPECT_FALSE(services[0]->store().columns("Users_Info").empty());
  const auto members = services[0]->store().exec("SELECT COUNT(*) AS \"n\" FROM Users_Info", {});
  EXPECT_EQ(members[0]["n"], 12);
  services.clear();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
}

// What the retries are for: a write outside the service's transactions (an operator, a
// statement of the generic channels) between a transaction's read and its write. The first
// attempt fails on the store's conflict error, the second one succeeds.
TEST_P(ConcurrencyTest, ATransactionThatLosesToAnOutsideWriterRunsAgain) {
  if (GetParam() == StoreKind::Sqlite)
    GTEST_SKIP() << "SQLite holds the write lock from the start of the transaction";
  struct Case {
    const char* what;
    const char* outside;  // committed by another connection after the transaction's first read
    const char* inside;
    const char* check;  // 1 when both writes are there
  } cases[] = {
      {"unique violation", "INSERT INTO Users_Info (User_ID, Phone_UDID) VALUES (2, 'outside')",
       "INSERT INTO Users_Info (User_ID, Phone_UDID) SELECT MAX(User_ID) + 1, 'inside' FROM "
       "Users_Info",
       "SELECT COUNT(*) AS \"n\" FROM Users_Info WHERE User_ID = 3 AND Phone_UDID = 'inside'"},
      {"serialization failure",
       "UPDATE Users_Info SET User_Liked = User_Liked + 1 WHERE User_ID = 1",
       "UPDATE Users_Info SET User_Liked = User_Liked + 1 WHERE User_ID = 1",
       "SELECT COUNT(*) AS \"n\" FROM Users_Info WHERE User_ID = 1 AND User_Liked = 2"},
  };
  for (const auto& c : cases) {
    sql("DELETE FROM Users_Info");
    sql("DELETE FROM Users_Info2");
    addMember(1);
    Store& store = service().store();
    int attempts = 0;
    const long long before = transactionRetries();
    inTransaction(store, [&] {
      ++attempts;
      store.exec("SELECT COUNT(*) AS \"n\" FROM Users_Info");  // takes the snapshot
      if (attempts == 1) std::thread([&] { store.exec(c.outside); }).join();
      store.exec(c.inside);
    });
    EXPECT_EQ(attempts, 2) << c.what;
    EXPECT_EQ(transactionRetries() - before, 1) << c.what;
    EXPECT_EQ(number(c.check), 1) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ConcurrencyTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
