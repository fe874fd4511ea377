// The asset list's parser, and the committed list itself against the sizes the screens
// rely on.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "tools/assets/asset_list.h"

namespace velk::assets {
namespace {

AssetList parse(const std::string& text) {
  std::istringstream in(text);
  return parseAssetList(in);
}

TEST(AssetListParser, ReadsAllFieldsOfASheetLine) {
  AssetList list = parse(
      "# comment\n\n"
      "images/a/b.png 98x48 frame=49x48 frames=2 draw=checkbox arg=x scales=2,4  # tail\n");
  ASSERT_TRUE(list.ok()) << list.errors.front();
  ASSERT_EQ(list.entries.size(), 1u);
  const AssetEntry& e = list.entries[0];
  EXPECT_EQ(e.path, "images/a/b.png");
  EXPECT_EQ(e.size, (PixelSize{98, 48}));
  EXPECT_EQ(e.frame, (PixelSize{49, 48}));
  EXPECT_EQ(e.frames, 2);
  EXPECT_EQ(e.draw, "checkbox");
  EXPECT_EQ(e.arg, "x");
  EXPECT_EQ(e.scales, (std::vector<int>{2, 4}));
  EXPECT_EQ(e.line, 3);
}

TEST(AssetListParser, RejectsBadLinesAndKeepsGoodOnes) {
  const std::vector<std::string> bad = {
      "images/x.png",                                             // no size
      "images/x.png 10 draw=icon",                                // size without x
      "images/x.png 0x10 draw=icon",                              // zero side
      "images/x.png 10x99999 draw=icon",                          // absurd side
      "images/x.png 10x10",                                       // no drawer
      "images/x.png 10x10 draw=icon colour=red",                  // unknown field
      "images/x.gif 10x10 draw=icon",                             // unknown type
      "audio/x.mp3 10x10 draw=sound",                             // sound with a size
      "images/x.png - draw=icon",                                 // image without a size
      "images/x.png 100x100 frame=50x50 draw=spinner",            // frame without frames
      "images/x.png 100x100 frame=60x60 frames=4 draw=spinner",   // 1 cell for 4 frames
      "images/x.png 100x100 frame=200x50 frames=1 draw=spinner",  // frame wider than sheet
      "images/x.jpg 10x10 draw=member scales=2",                  // scales on a jpeg
      "images/x.png 10x10 draw=icon scales=3,9",                  // scale out of range
      "../escape.png 10x10 draw=icon",                            // leaves the asset folder
      "/etc/x.png 10x10 draw=icon",                               // absolute
  };
  for (const std::string& line : bad) {
    AssetList list = parse("images/good.png 10x10 draw=icon\n" + line + "\n");
    EXPECT_EQ(list.entries.size(), 1u) << line;
    ASSERT_EQ(list.errors.size(), 1u) << line;
    EXPECT_EQ(list.errors[0].rfind("line 2: ", 0), 0u) << list.errors[0];
  }
}

TEST(AssetListParser, RejectsAPathListedTwiceEvenThroughAScaledCopy) {
  EXPECT_FALSE(parse("a/b.png 1x1 draw=icon\na/b.png 1x1 draw=icon\n").ok());
  EXPECT_FALSE(parse("a/b.png 1x1 draw=icon scales=2\na/b@2x.png 2x2 draw=icon\n").ok());
}

TEST(AssetListPaths, OnlyPlainRelativePathsAreSafe) {
  const std::map<std::string, bool> cases = {
      {"images/general/ss0.png", true},
      {"images/home/icons/53@2x.png", true},
      {"demo/members/1.jpg", true},
      {"", false},
      {"/abs.png", false},
      {"../up.png", false},
      {"a/../b.png", false},
      {"a/./b.png", false},
      {"a//b.png", false},
      {"a/", false},
      {"a\\b.png", false},
      {"a b.png", false},
      {"a/$(x).png", false},
      {"..", false},
  };
  for (const auto& [path, safe] : cases) EXPECT_EQ(isSafeRelativePath(path), safe) << path;
}

TEST(AssetListPaths, ScaledCopiesInsertTheSuffixBeforeTheExtension) {
  EXPECT_EQ(scaledPath("images/general/menu.png", 2), "images/general/menu@2x.png");
  EXPECT_EQ(scaledPath("images/home/icons/53.png", 4), "images/home/icons/53@4x.png");
  EXPECT_EQ(scaledPath("a.b/c", 2), "a.b/c@2x");
  EXPECT_EQ(scaledPath("x.png", 1), "x.png");

  AssetList list = parse("s.png 98x48 frame=49x48 frames=2 draw=checkbox scales=2,4\n");
  auto all = withScaledCopies(list.entries);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].path, "s@4x.png");
  EXPECT_EQ(all[2].size, (PixelSize{392, 192}));
  EXPECT_EQ(all[2].frame, (PixelSize{196, 192}));
  EXPECT_EQ(all[2].scale, 4);
}

// The committed list, looked at as the screens will use it.
class CommittedList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { list_ = new AssetList(loadAssetList(VELK_ASSET_LIST)); }
  static void TearDownTestSuite() { delete list_; }
  static const AssetEntry* find(const std::string& path) {
    for (const AssetEntry& e : list_->entries) {
      if (e.path == path) return &e;
    }
    return nullptr;
  }
  static AssetList* list_;
};
AssetList* CommittedList::list_ = nullptr;

TEST_F(CommittedList, ParsesWithoutErrors) {
  for (const std::string& err : list_->errors) ADD_FAILURE() << err;
}

TEST_F(CommittedList, SheetsHaveTheFrameGridsTheScreensCut) {
  struct Sheet {
    std::string path;
    PixelSize size, frame;
    int frames;
  };
  std::vector<Sheet> sheets = {
      {"images/general/ss0.png", {800, 800}, {200, 200}, 16},
      {"images/general/chk1.png", {98, 48}, {49, 48}, 2},
      {"images/general/rb.png", {200, 100}, {100, 100}, 2},
  };
  // Emote n: sheet size, frame size and frame count.
  const int emotes[31][5] = {
      {2000, 645, 400, 215, 12},  {1830, 2040, 366, 340, 30}, {1920, 540, 480, 270, 8},
      {1480, 1200, 370, 300, 16}, {1850, 1200, 370, 300, 20}, {1200, 720, 240, 240, 14},
      {1992, 1992, 498, 498, 15}, {1200, 480, 240, 240, 9},   {1070, 696, 214, 174, 20},
      {960, 480, 240, 240, 7},    {800, 600, 200, 200, 12},   {1100, 1022, 220, 146, 34},
      {1162, 1992, 166, 166, 84}, {1000, 1400, 200, 200, 32}, {1100, 1100, 220, 220, 23},
      {960, 1440, 240, 240, 24},  {1840, 1080, 460, 360, 10}, {1760, 1680, 220, 280, 48},
      {1865, 498, 373, 498, 5},   {1255, 2000, 251, 400, 24}, {1344, 1960, 224, 140, 81},
      {1780, 1200, 356, 300, 20}, {1100, 1925, 220, 275, 34}, {1870, 1977, 374, 659, 13},
      {1740, 1264, 348, 316, 18}, {1655, 1986, 331, 331, 30}, {1100, 850, 220, 170, 22},
      {1996, 1920, 499, 320, 21}, {1992, 1911, 498, 273, 26}, {1715, 800, 343, 400, 10},
      {1980, 1760, 660, 440, 12},
  };
  for (int n = 1; n <= 31; ++n) {
    const int* r = emotes[n - 1];
    sheets.push_back(
        {"images/sprites/emotes/" + std::to_string(n) + ".png", {r[0], r[1]}, {r[2], r[3]}, r[4]});
  }
  for (const Sheet& s : sheets) {
    const AssetEntry* e = find(s.path);
    ASSERT_NE(e, nullptr) << s.path;
    EXPECT_EQ(e->size, s.size) << s.path;
    EXPECT_EQ(e->frame, s.frame) << s.path;
    EXPECT_EQ(e->frames, s.frames) << s.path;
  }
}

TEST_F(CommittedList, EveryEmoteHasAThumbnailAndEveryNamedSoundIsListed) {
  for (int n = 1; n <= 31; ++n) {
    EXPECT_NE(find("images/sprites/emotes/thumbs/" + std::to_string(n) + ".png"), nullptr) << n;
  }
  for (const char* s : {"1.mp3", "2.wav", "3.mp3", "4.wav", "6.wav", "9.wav", "10.wav", "13.wav",
                        "14.wav", "16.wav", "17.mp3", "20.mp3"}) {
    EXPECT_NE(find(std::string("images/sprites/emotes/") + s), nullptr) << s;
  }
  EXPECT_NE(find("audio/beep.mp3"), nullptr);
}

TEST_F(CommittedList, BothFlagFoldersHoldTheSameSymbolsIncludingThePlaceholders) {
  std::set<std::string> big, small;
  for (const AssetEntry& e : list_->entries) {
    auto symbol = [&](const std::string& dir) {
      return e.path.substr(dir.size(), e.path.size() - dir.size() - 4);
    };
    if (e.path.rfind("images/flags/", 0) == 0) big.insert(symbol("images/flags/"));
    if (e.path.rfind("images/flagss/", 0) == 0) small.insert(symbol("images/flagss/"));
  }
  EXPECT_EQ(big, small);
  for (const char* s : {"jj", "uu", "sa", "ae", "jo", "eg", "us", "gb", "de", "fr", "tr"}) {
    EXPECT_TRUE(big.count(s)) << s;
  }
  for (const std::string& s : big) {
    EXPECT_TRUE(s.size() == 2 && std::islower(s[0]) && std::islower(s[1])) << s;
  }
}

}  // namespace
}  // namespace velk::assets
