// The notifications between service processes on one PostgreSQL database, and the sign-in
// token memo that relies on them: what one process publishes reaches the others' subscribers
// once its transaction commits (and never its own, nor after a rollback), a token revoked
// anywhere stops being accepted from a connection's memo elsewhere, and a lost listening
// connection drops every memo once it listens again.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "service/auth/sign_in_tokens.h"
#include "service/auth/token_gate.h"
#include "service/store/notifications.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

using namespace std::chrono_literals;

// What one subscriber heard.
struct Heard {
  std::mutex mutex;
  std::vector<std::string> payloads;
  void add(std::string_view p) {
    std::lock_guard lock(mutex);
    payloads.emplace_back(p);
  }
  std::vector<std::string> get() {
    std::lock_guard lock(mutex);
    return payloads;
  }
};

template <class Pred>
bool within(std::chrono::milliseconds limit, Pred pred) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class NotificationsTest : public ServiceTest {
 protected:
  NotificationsTest() { tokensMode_ = "required"; }
  std::string conninfo() const { return config().settings.get("server", "postgresConninfo", ""); }
};

TEST_P(NotificationsTest, OtherProcessesHearWhatCommitsAndNeverTheirOwn) {
  Notifications one(conninfo()), two(conninfo());
  Heard byOne, byTwo;
  one.subscribe("velk_test", [&](std::string_view p) { byOne.add(p); });
  two.subscribe("velk_test", [&](std::string_view p) { byTwo.add(p); });
  EXPECT_FALSE(one.live());
  one.start();
  two.start();
  ASSERT_TRUE(one.live() && two.live());
  Store& store = service().store();

  one.publish(store, "velk_test", "first");
  // A rolled-back transaction announces nothing; a committed one announces once it commits.
  EXPECT_THROW(store.transaction([&] {
    one.publish(store, "velk_test", "rolled back");
    throw StoreError("changed my mind");
  }),
               StoreError);
  store.transaction([&] { one.publish(store, "velk_test", "committed"); });
  // The database's own notifications (a trigger's, an operator's) reach every process.
  store.exec("NOTIFY velk_test, '42'", {});
  ASSERT_TRUE(within(2s, [&] { return byTwo.get().size() >= 3; })) << byTwo.get().size();
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(byTwo.get(), (std::vector<std::string>{"first", "committed", "42"}));
  EXPECT_EQ(byOne.get(), std::vector<std::string>{"42"});
  EXPECT_EQ(two.received(), 3u);

  EXPECT_THROW(one.publish(store, "Velk; DROP", "x"), std::invalid_argument);
  EXPECT_THROW(one.subscribe("velk_late", [](std::string_view) {}), std::logic_error);
}

// Two processes' token checks, each with its own revocation epochs and notifications.
struct Process {
  explicit Process(Store& store, const std::string& conninfo)
      : notifications(conninfo), tokens(store), gate(tokens, true) {
    tokens.listen(notifications);
    notifications.start();
  }
  Notifications notifications;
  SignInTokens tokens;
  TokenGate gate;
};

TEST_P(NotificationsTest, ARevocationAnywhereEndsTheMemosOfEveryProcess) {
  const std::string one = signIn(1), two = signIn(2);
  Process first(service().store(), conninfo()), second(service().store(), conninfo());
  const ActingMember asOne{ActingMember::Named, 1}, asTwo{ActingMember::Named, 2};
  ConnectionSlot slotOne, slotTwo;
  EXPECT_EQ(second.gate.admit(asOne, {"Bearer " + one, &slotOne}).member, 1);
  EXPECT_EQ(second.gate.admit(asTwo, {"Bearer " + two, &slotTwo}).member, 2);

  // Revoked through the first process: the second's memo ends within milliseconds, well
  // before its own re-check.
  const auto start = std::chrono::steady_clock::now();
  first.tokens.revoke(one);
  EXPECT_TRUE(within(1s, [&] {
    return second.gate.admit(asOne, {"Bearer " + one, &slotOne}).refusal.has_value();
  }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // Another member's memo is untouched (its check costs no lookup) and still answers.
  EXPECT_EQ(second.gate.admit(asTwo, {"Bearer " + two, &slotTwo}).member, 2);

  // The operator's block deletes the tokens by a trigger: announced as well.
  const std::string again = signIn(1);
  EXPECT_EQ(second.gate.admit(asOne, {"Bearer " + again, &slotOne}).member, 1);
  service().store().exec("UPDATE Users_Info SET Is_Blocked = 1 WHERE User_ID = 1", {});
  EXPECT_TRUE(within(1s, [&] {
    return second.gate.admit(asOne, {"Bearer " + again, &slotOne}).refusal.has_value();
  }));
}

TEST_P(NotificationsTest, ALostListenerDropsEveryMemoWhenItListensAgain) {
  const std::string one = signIn(1);
  Process process(service().store(), conninfo());
  const ActingMember asOne{ActingMember::Named, 1};
  ConnectionSlot slot;
  EXPECT_EQ(process.gate.admit(asOne, {"Bearer " + one, &slot}).member, 1);
  // A revocation that announces nothing (triggers off on this connection) is one the listener
  // missed: the memo still answers.
  Store& store = service().store();
  store.exec("SET session_replication_role = replica", {});
  store.exec("DELETE FROM Sign_In_Tokens WHERE User_ID = 1", {});
  store.exec("SET session_replication_role = origin", {});
  EXPECT_EQ(process.gate.admit(asOne, {"Bearer " + one, &slot}).member, 1);
  // The listening connection is cut; once it listens again the memos are gone.
  store.exec(
      "SELECT pg_terminate_backend(pid) AS \"x\" FROM pg_stat_activity WHERE query LIKE 'LISTEN%' "
      "AND pid <> pg_backend_pid()",
      {});
  ASSERT_TRUE(within(5s, [&] { return process.notifications.gaps() >= 1; }));
  EXPECT_TRUE(process.notifications.live());
  const auto after = process.gate.admit(asOne, {"Bearer " + one, &slot});
  ASSERT_TRUE(after.refusal);
  EXPECT_EQ(after.refusal->response.result_int(), 401);
}

INSTANTIATE_TEST_SUITE_P(Stores, NotificationsTest, ::testing::Values(StoreKind::Postgres),
                         storeName);

}  // namespace
}  // namespace velk::service::test
