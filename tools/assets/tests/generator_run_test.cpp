// Runs velk_asset_gen itself on small lists: without npm sources it still makes every
// file at its size (and copies texts and installed fonts), a list that points outside the
// asset folder makes nothing, and a file it cannot draw (or a font that is not installed)
// fails the run without a stamp while the others are still made.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "tools/assets/file_probe.h"

namespace velk::assets {
namespace {

struct GenRun {
  int exitCode = -1;
  QString out, err;
};

class GeneratorRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

  GenRun generate(const char* fixture) {
    QProcess proc;
    proc.start(VELK_ASSET_GEN,
               {"--list", QString(VELK_FIXTURE_DIR) + "/" + fixture, "--out", assets(), "--sources",
                tmp_.filePath("no-sources"), "--stamp", stamp()});
    proc.waitForFinished(120000);
    return {proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1,
            QString::fromLocal8Bit(proc.readAllStandardOutput()),
            QString::fromLocal8Bit(proc.readAllStandardError())};
  }
  QString assets() const { return tmp_.filePath("out/assets"); }
  QString stamp() const { return tmp_.filePath("out/stamp"); }
  std::string file(const char* rel) const { return (assets() + "/" + rel).toStdString(); }

  QTemporaryDir tmp_;
};

TEST_F(GeneratorRun, WithoutSourcesEveryFileIsStillMadeAtItsSize) {
  // A stale, corrupt file from an earlier run must be replaced.
  std::filesystem::create_directories(file("images/general"));
  std::ofstream(file("images/general/menu.png")) << "not a png";

  GenRun run = generate("small_list.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("NOTE flag sources")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("NOTE emoji sources")) << run.out.toStdString();
  EXPECT_EQ(pngSize(file("images/general/ss0.png")), (PixelSize{800, 800}));
  EXPECT_EQ(pngSize(file("images/general/menu.png")), (PixelSize{100, 100}));
  EXPECT_EQ(pngSize(file("images/general/menu@2x.png")), (PixelSize{200, 200}));
  EXPECT_EQ(pngSize(file("images/flags/sa.png")), (PixelSize{160, 120}));
  EXPECT_EQ(pngSize(file("images/sprites/emotes/1.png")), (PixelSize{2000, 645}));
  EXPECT_EQ(jpegSize(file("demo/members/1.jpg")), (PixelSize{480, 640}));
  EXPECT_TRUE(looksLikeMp3(file("audio/beep.mp3")));
  EXPECT_TRUE(wavDurationMs(file("images/sprites/emotes/2.wav")).has_value());
  EXPECT_GT(std::filesystem::file_size(file("fonts/Carlito-Bold.ttf")), 10000u);
  EXPECT_EQ(std::filesystem::file_size(file("notice.txt")),
            std::filesystem::file_size(std::string(VELK_FIXTURE_DIR) + "/symbols.tsv"));
  EXPECT_TRUE(std::filesystem::exists(stamp().toStdString()));
  // No temporary files are left beside the results.
  for (const auto& f : std::filesystem::recursive_directory_iterator(assets().toStdString())) {
    EXPECT_EQ(f.path().string().find(".tmp."), std::string::npos) << f.path();
  }
}

TEST_F(GeneratorRun, AListThatLeavesTheAssetFolderMakesNothing) {
  GenRun run = generate("escaping_list.txt");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains("line 2")) << run.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(tmp_.filePath("out/escape.png").toStdString()));
  EXPECT_FALSE(std::filesystem::exists(file("images/ok.png")));
  EXPECT_FALSE(std::filesystem::exists(stamp().toStdString()));
}

TEST_F(GeneratorRun, AnUndrawableEntryFailsTheRunButNotItsNeighbours) {
  GenRun run = generate("undrawable_list.txt");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains("images/a.png")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("audio/x.mp3")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("gone.txt")) << run.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(file("gone.txt")));
  // fontconfig's fallback to another family is not taken for the font asked for.
  EXPECT_TRUE(run.err.contains("fonts/x.ttf")) << run.err.toStdString();
  EXPECT_FALSE(std::filesystem::exists(file("fonts/x.ttf")));
  EXPECT_FALSE(std::filesystem::exists(file("images/a.png")));
  EXPECT_EQ(pngSize(file("images/b.png")), (PixelSize{10, 10}));
  EXPECT_FALSE(std::filesystem::exists(stamp().toStdString()));
}

TEST_F(GeneratorRun, MissingArgumentsGiveTheUsage) {
  for (const QStringList& args : {QStringList{}, QStringList{"--list"},
                                  QStringList{"--list", "x.txt"}, QStringList{"--bogus", "1"}}) {
    QProcess proc;
    proc.start(VELK_ASSET_GEN, args);
    proc.waitForFinished(30000);
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << args.join(' ').toStdString();
    EXPECT_EQ(proc.exitCode(), 2) << args.join(' ').toStdString();
    EXPECT_TRUE(proc.readAllStandardError().contains("usage")) << args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace velk::assets
