// Backups of a running service: taken while members write, restored into a new store, every
// row of every table is back, and the copy is one moment's state.
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "service/store/backup.h"
#include "service/tests/pg_server.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {
namespace fs = std::filesystem;

using Tables = std::map<std::string, std::multiset<std::string>>;

// Every row of every table of the store (lower-case table names, rows as JSON).
Tables everyRow(Store& st) {
  const bool sqlite = st.name() == "sqlite";
  const auto names = st.exec(
      sqlite ? "SELECT name AS \"t\" FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
               "'sqlite_%'"
             : "SELECT table_name AS \"t\" FROM information_schema.tables WHERE table_schema = "
               "current_schema() AND table_type = 'BASE TABLE'",
      {});
  Tables out;
  for (const auto& n : names) {
    const auto name = n["t"].get<std::string>();
    std::string key = name;
    for (auto& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& r : st.exec("SELECT * FROM " + name, {})) out[key].insert(r.dump());
    out.try_emplace(key);
  }
  return out;
}

class BackupTest : public ServiceTest {
 protected:
  void TearDown() override {
    ServiceTest::TearDown();
    std::error_code ec;
    for (const auto& d : cleanup_) fs::remove_all(d, ec);
  }

  // Restores the copy into a new store of the test's kind and opens it.
  std::unique_ptr<Store> restoreFresh(const std::string& copy) {
    Settings s = config().settings;
    char tmpl[] = "/tmp/velk-restore-test-XXXXXX";
    EXPECT_NE(mkdtemp(tmpl), nullptr);
    cleanup_.emplace_back(tmpl);
    if (GetParam() == StoreKind::Postgres)
      s.set("server", "postgresConninfo", PgServer::shared(nullptr)->createDatabase());
    restoreStore(s, tmpl, copy);
    // A second restore into the now full store is refused and changes nothing.
    EXPECT_THROW(restoreStore(s, tmpl, copy), std::runtime_error);
    return GetParam() == StoreKind::Postgres
               ? openPostgresStore(s.get("server", "postgresConninfo", ""))
               : openSqliteStore(std::string(tmpl) + "/velk.sqlite3");
  }

  std::string copyPath(const std::string& name) {
    cleanup_.push_back(dataDir_ + "-" + name);
    return dataDir_ + "-" + name;
  }
  std::vector<std::string> cleanup_;
};

TEST_P(BackupTest, ACopyTakenWhileMembersWriteIsOneMomentAndRestoresEveryRow) {
  // Rows of the service's own making: members, tokens, a message with awkward text.
  addMember(7);
  addMember(8);
  signIn(7);
  signIn(8);
  sql("INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date) VALUES "
      "(1, ?1, 7, 8, '2027-01-03 10:00:00')",
      {std::string("it's \"quoted\", \\ and \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\n")});
  // Each write adds a message from 7 and counts it in 7's row, in one transaction: a copy of
  // one moment has as many such messages as the count says.
  std::atomic<bool> stop{false};
  std::atomic<long long> written{0};
  std::thread writer([&] {
    auto& st = service().store();
    for (long long id = 100; !stop; ++id) {
      st.transaction([&] {
        st.exec(
            "INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID) VALUES (?1, 'w', 7, 8)",
            {id});
        st.exec("UPDATE Users_Info SET User_Viewed = User_Viewed + 1 WHERE User_ID = 7", {});
      });
      ++written;
    }
  });
  while (written < 20) std::this_thread::yield();
  const auto during = copyPath("during");
  backupStore(config().settings, dataDir_, during);
  const long long atCopy = written;
  while (written < atCopy + 20) std::this_thread::yield();
  stop = true;
  writer.join();

  const auto midway = restoreFresh(during);
  const auto count = midway->exec(
      "SELECT COUNT(*) AS \"n\" FROM User_Messages WHERE the_Msg = 'w' AND Sender_ID = 7", {});
  const auto viewed = midway->exec("SELECT User_Viewed AS \"v\" FROM Users_Info WHERE User_ID = 7");
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_EQ(count[0]["n"], viewed[0]["v"]);
  EXPECT_GE(count[0]["n"].get<long long>(), 20);
  EXPECT_LT(count[0]["n"].get<long long>(), written.load());
  // Every row of the copy is a row of the service's store (but for the counting row).
  const auto now = everyRow(service().store());
  const auto then = everyRow(*midway);
  EXPECT_EQ(then.size(), now.size());
  for (const auto& [table, rows] : then) {
    ASSERT_TRUE(now.contains(table)) << table;
    for (const auto& r : rows) {
      // PostgreSQL names columns in lower case.
      if (table == "users_info" && (r.find("\"User_ID\":7,") != std::string::npos ||
                                    r.find("\"user_id\":7,") != std::string::npos))
        continue;
      EXPECT_TRUE(now.at(table).contains(r)) << table << ": " << r;
    }
  }

  // Once the writes have stopped, a copy restores every row of every table exactly.
  const auto still = copyPath("still");
  backupStore(config().settings, dataDir_, still);
  EXPECT_EQ(everyRow(*restoreFresh(still)), everyRow(service().store()));
  EXPECT_FALSE(now.at("sign_in_tokens").empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, BackupTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
