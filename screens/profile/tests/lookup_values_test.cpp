// Lookup replies and their cache files.
#include "screens/profile/lookup_values.h"
#include "core/wire/replies.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velk {
namespace {

// Gives each test its own document and temporary folders on the real file system.
class LookupCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the path, so tests of this fixture do not see each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("velk_lookup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same path.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "doc");
    std::filesystem::create_directories(root_ / "tmp");
    files_ = std::make_unique<Files>((root_ / "doc").string(), (root_ / "tmp").string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
  std::unique_ptr<Files> files_;
};

// Only "#" is split here; the "@" between options stays for StepWalker::options(). The closing "#"
// yields a third, empty group, which keeps the count of groups in line with the separators.
TEST(LookupValues, GroupsByHashOptionsStayWhole) {
  auto g = wire::lookupGroupsFromText(R"([{"F1":"Male@Female#Single@Married@Divorced#"}])");
  ASSERT_TRUE(g);
  EXPECT_EQ(*g, (std::vector<std::string>{"Male@Female", "Single@Married@Divorced", ""}));
}

// The reply must be an array whose first element is an object with a text under F1; each case
// breaks one part of that.
TEST(LookupValues, RepliesThatDoNotDecode) {
  for (const char* bad :
       {"", "not json", "[]", "[1]", R"([{"F2":"a"}])", R"({"F1":"a"})", R"([{"F1":null}])"}) {
    EXPECT_FALSE(wire::lookupGroupsFromText(bad)) << bad;
  }
}

TEST_F(LookupCache, MissingOrCorruptFilesAreIgnored) {
  EXPECT_FALSE(cachedLookupGroups(*files_, "lookup.vals3"));
  // A reply cut off in the middle of its text must count as no cache, just like a missing file.
  ASSERT_TRUE(files_->writeAtomic(Folder::Documents, "lookup.vals3", "[{\"F1\":\"a@b"));
  EXPECT_FALSE(cachedLookupGroups(*files_, "lookup.vals3"));
}

// The second reply differs in its groups, so text left from the first would show in both the raw
// read and the decoded one.
TEST_F(LookupCache, StoredReplyReadsBackAndReplacesTheOldOne) {
  ASSERT_TRUE(storeLookupCache(*files_, "lookup.vals2", R"([{"F1":"a@b#c"}])"));
  ASSERT_TRUE(storeLookupCache(*files_, "lookup.vals2", R"([{"F1":"x#y@z"}])"));
  EXPECT_EQ(*files_->read(Folder::Documents, "lookup.vals2"), R"([{"F1":"x#y@z"}])");
  EXPECT_EQ(*cachedLookupGroups(*files_, "lookup.vals2"), (std::vector<std::string>{"x", "y@z"}));
  // Nothing but the cache itself is left in the folder.
  EXPECT_EQ(files_->list(Folder::Documents), (std::vector<std::string>{"lookup.vals2"}));
}

}  // namespace
}  // namespace velk
