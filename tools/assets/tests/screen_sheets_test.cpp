// Every sprite sheet the screens cut into frames, against the sizes the screens use: the
// spinner, the check box and radio sheets, and the 31 emotes of the emote table (sheet
// size, frame size, frame count). Checked twice: the committed list says so, and the PNG
// header of each generated sheet (and of its @<n>x copies) says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assets/asset_list.h"
#include "tools/assets/file_probe.h"

namespace velk::assets {
namespace {

struct Sheet {
  std::string path;
  PixelSize size, frame;
  int frames;
};

// As the screens cut them.
std::vector<Sheet> screenSheets() {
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
  return sheets;
}

const AssetEntry* find(const AssetList& list, const std::string& path) {
  for (const AssetEntry& e : list.entries) {
    if (e.path == path) return &e;
  }
  return nullptr;
}

TEST(ScreenSheets, TheListCutsEverySheetAsTheScreensDo) {
  AssetList list = loadAssetList(VELK_ASSET_LIST);
  for (const Sheet& s : screenSheets()) {
    const AssetEntry* e = find(list, s.path);
    ASSERT_NE(e, nullptr) << s.path;
    EXPECT_EQ(e->size, s.size) << s.path;
    EXPECT_EQ(e->frame, s.frame) << s.path;
    EXPECT_EQ(e->frames, s.frames) << s.path;
  }
}

TEST(ScreenSheets, EachGeneratedSheetHasTheScreensSizeInItsPngHeader) {
  AssetList list = loadAssetList(VELK_ASSET_LIST);
  for (const Sheet& s : screenSheets()) {
    auto size = pngSize(std::string(VELK_ASSET_DIR) + "/" + s.path);
    ASSERT_TRUE(size.has_value()) << s.path << " is missing or no PNG";
    EXPECT_EQ(*size, s.size) << s.path;
    const AssetEntry* e = find(list, s.path);
    if (!e) continue;  // reported by the list test
    for (int scale : e->scales) {
      std::string copy = scaledPath(s.path, scale);
      auto scaled = pngSize(std::string(VELK_ASSET_DIR) + "/" + copy);
      ASSERT_TRUE(scaled.has_value()) << copy << " is missing or no PNG";
      EXPECT_EQ(*scaled, (PixelSize{s.size.width * scale, s.size.height * scale})) << copy;
    }
  }
}

}  // namespace
}  // namespace velk::assets
