// The demo content goes into both stores through the service's sink (names checked against
// the schema, values bound as parameters).
#include <gtest/gtest.h>

#include <filesystem>

#include "service/demo_sink.h"
#include "service/service.h"
#include "service/tests/pg_server.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {
namespace fs = std::filesystem;

// Fills a newly created store and a media folder, both under a temporary directory, and counts the
// rows that arrive. SetUp opens the store from settings that name a fresh database when PostgreSQL
// is tested, and the test then passes store and media to the fill. TearDown also runs after a
// SetUp that stopped early, so it copes with members never set.
class DemoFillTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velk-demo-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Settings s;
    if (GetParam() == StoreKind::Postgres) {
      PgServer::useFreshDatabase(s);
      // The helper may skip or fail the test, which ends only the helper itself.
      if (IsSkipped() || HasFatalFailure()) return;
    }
    bool fresh = false;
    store_ = openConfiguredStore(s, dir_, &fresh);
    ASSERT_TRUE(fresh);
    media_ = std::make_unique<MediaStore>(dir_ + "/media", 1 << 20);
  }
  void TearDown() override {
    // Lets go of the store before the folder given to it is deleted.
    store_.reset();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  long long count(const std::string& table) {
    return store_->exec("SELECT COUNT(*) AS \"n\" FROM " + table, {})[0]["n"].get<long long>();
  }
  std::string dir_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<MediaStore> media_;
};

TEST_P(DemoFillTest, FillsEveryPartOfTheDatabase) {
  // Thirty members take ids up to 30, hence the 31 in the message query below.
  fillDemoData(*store_, *media_, dir_ + "/no-photos", 30);
  EXPECT_EQ(count("Users_Info"), 30);
  EXPECT_EQ(count("Global_Variables"), 1);
  EXPECT_GT(count("Countries"), 200);
  EXPECT_GT(count("Captions"), 100);
  EXPECT_GT(count("User_Religions"), 0);
  EXPECT_GT(count("Announcements"), 0);
  // Unread messages wait for the member the first registration creates.
  EXPECT_GT(store_
                ->exec("SELECT COUNT(*) AS \"n\" FROM User_Messages WHERE User_ID = 31 AND "
                       "Status = 1",
                       {})[0]["n"]
                .get<long long>(),
            0);
}

INSTANTIATE_TEST_SUITE_P(Stores, DemoFillTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
