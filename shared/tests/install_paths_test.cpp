// Installed programs find their package's files beside their prefix; build-tree programs get
// "" and keep their compile-time paths.
#include "shared/install_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace velk {
namespace {
namespace fs = std::filesystem;

// Gives each test its own new folder under /tmp to build install trees in, so the lookups run
// against real files.
class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velk-install-paths-XXXXXX";
    // mkdtemp writes the final name over the X's, which is why the template is a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Parent folders come first because ofstream does not create them.
  void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  fs::path root_;
};

// The program file itself is never created: its prefix comes from the path alone, and only the
// wanted file or folder has to exist.
TEST_F(InstallPathsTest, InstalledProgramFindsItsShareAndSettings) {
  touch(root_ / "opt/share/velk/demo/members/1.jpg");
  touch(root_ / "opt/etc/velk/velk.ini");
  const std::string exe = (root_ / "opt/bin/velk-service").string();
  EXPECT_EQ(installedShareFile(exe, "demo/members"),
            (root_ / "opt/share/velk/demo/members").string());
  EXPECT_EQ(installedConfigFile(exe, "velk.ini"), (root_ / "opt/etc/velk/velk.ini").string());
  EXPECT_EQ(installedShareFile(exe, "assets"), "");
  EXPECT_EQ(installedOr(installedShareFile(exe, "assets"), "/build/assets"), "/build/assets");
}

TEST_F(InstallPathsTest, BuildTreeAndUnknownProgramsGetNothing) {
  // build/bin/velk has build/share missing; a program outside any bin folder has no prefix.
  touch(root_ / "build/bin/velk");
  // Puts assets where a prefix of root_ would find them, so the "" for tools/velk comes from the
  // folder name not being "bin".
  touch(root_ / "share/velk/assets/x.png");
  EXPECT_EQ(installedShareFile((root_ / "build/bin/velk").string(), "assets"), "");
  EXPECT_EQ(installedShareFile((root_ / "tools/velk").string(), "assets"), "");
  EXPECT_EQ(installedShareFile("", "assets"), "");
  EXPECT_EQ(installedConfigFile("", "velk.ini"), "");
}

// Depends on the test binary's file name, so renaming that target means changing this string.
TEST_F(InstallPathsTest, RunningExecutableNamesThisTest) {
  EXPECT_EQ(fs::path(runningExecutable()).filename(), "shared_tests");
}

}  // namespace
}  // namespace velk
