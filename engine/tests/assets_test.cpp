// Image paths resolve to the best file for the display scale, and image headers are read
// safely whatever the bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/image_header.h"
#include "platform/sim/sim_files.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// The unsuffixed logo.png exists in every case, so only the two larger files are optional.
struct ScaleCase {
  double displayScale;
  bool have2x, have4x;
  const char* expectSuffix;  // of the chosen file
  // Pixels per canvas unit of the chosen file: the 200 px wide @2x file divided by 2 gives a width
  // of 100.
  double fileScale;
};

// The table expects the largest available file whose scale does not exceed the display's. Scale 3
// therefore takes @2x although @4x is there, and scale 4 falls back to @2x and then to the plain
// file as the larger ones are left out.
TEST(Assets, AlternativesByDisplayScale) {
  for (const ScaleCase& c :
       {ScaleCase{1, true, true, "logo.png", 1}, ScaleCase{2, true, true, "logo@2x.png", 2},
        ScaleCase{3, true, true, "logo@2x.png", 2}, ScaleCase{4, true, true, "logo@4x.png", 4},
        ScaleCase{4, true, false, "logo@2x.png", 2}, ScaleCase{4, false, false, "logo.png", 1}}) {
    SimTempFolder assets("assets");
    std::filesystem::create_directories(assets.path() + "/images/general");
    std::string base = assets.path() + "/images/general/logo";
    // Each file's pixel size is 100 x 50 times its suffix, so dividing by fileScale gives the same
    // natural size whichever file is picked, for example 400 / 4 = 100.
    writeBytes(base + ".png", blankPng(100, 50));
    if (c.have2x) writeBytes(base + "@2x.png", blankPng(200, 100));
    if (c.have4x) writeBytes(base + "@4x.png", blankPng(400, 200));
    SimPlatform sim({.assetDir = assets.path(), .displayScale = c.displayScale});
    Image* img = newImage(sim.stage.root(), "images/general/logo.png");
    std::string file = img->asset().file;
    EXPECT_EQ(file.substr(file.size() - std::string(c.expectSuffix).size()), c.expectSuffix)
        << c.displayScale;
    EXPECT_EQ(img->asset().fileScale, c.fileScale);
    EXPECT_EQ(img->width(), 100) << "natural size is in canvas units whatever file is used";
    EXPECT_EQ(img->height(), 50);
    EXPECT_EQ(img->shownImage(), "images/general/logo.png");
  }
}

TEST(Assets, AbsolutePhotoPathsAndMissingFiles) {
  SimPlatform sim;
  std::string photo = sim.temporaryDir + "/client_12.jpg";
  writeBytes(photo, flatJpeg(350, 600));
  Image* img = newImage(sim.stage.root(), photo);
  EXPECT_EQ(img->width(), 350);
  EXPECT_EQ(img->height(), 600);
  // An absolute path is reported by its file name alone, whereas a logical path is reported whole.
  EXPECT_EQ(img->shownImage(), "client_12.jpg");
  Image* sized = newImage(sim.stage.root(), photo, 175, 300);
  EXPECT_EQ(sized->width(), 175);
  Image* missing = newImage(sim.stage.root(), "images/none.png");
  EXPECT_EQ(missing->asset().file, "");
  EXPECT_EQ(missing->width(), 100) << "the sim's stand-in size for missing files";
  sim.renderer.setMissingImageSize({0, 0});  // as real renderers report it
  EXPECT_EQ(newImage(sim.stage.root(), sim.temporaryDir + "/gone.jpg")->width(), 0);
  sim.files.writeAtomic(Folder::Temporary, "corrupt.jpg", "not an image");
  sim.renderer.setMissingImageSize({100, 100});
  EXPECT_EQ(newImage(sim.stage.root(), sim.temporaryDir + "/corrupt.jpg")->width(), 0)
      << "an unreadable file is not missing: no stand-in";
  Image* escaping = newImage(sim.stage.root(), "../../etc/passwd");
  EXPECT_EQ(escaping->asset().file, "") << "a logical path never leaves the asset folder";
}

TEST(ImageHeader, SizesAndRejects) {
  std::string png = blankPng(33, 44), jpg = flatJpeg(1080, 1920);
  auto p = imageSizeFromBytes(png);
  auto j = imageSizeFromBytes(jpg);
  ASSERT_TRUE(p && j);
  EXPECT_EQ(p->width, 33);
  EXPECT_EQ(p->height, 44);
  EXPECT_EQ(j->width, 1080);
  EXPECT_EQ(j->height, 1920);
  // The PNG cut at 20 bytes still holds its width but not its height. In the six-byte JPEG the
  // segment length is 1, less than the two bytes the length itself takes. The explicit sizes 6 and
  // 4 keep the zero bytes, where a plain C string would end.
  for (const std::string& bad :
       {std::string(), std::string("GIF89a"), png.substr(0, 20), jpg.substr(0, 30),
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6), std::string("\xFF\xD8\x00\x00", 4)}) {
    EXPECT_FALSE(imageSizeFromBytes(bad)) << bad.size();
  }
  EXPECT_FALSE(imageSizeOfFile("/nonexistent/file.png"));
}

}  // namespace
}  // namespace velk
