// The emote table: each sheet holds its frames, the sizes match the generated sheets, and the
// emotes that play at their own size.
#include "screens/messages/emote_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/image_header.h"
#include "platform/sim/sim_platform.h"

namespace velk::messages {
namespace {

TEST(EmoteTable, EveryEmoteFitsItsSheet) {
  for (int n = 1; n <= kEmoteCount; ++n) {
    const Emote* e = emote(n);
    ASSERT_TRUE(e) << n;
    EXPECT_EQ(e->number, n);
    // Integer division drops a partial frame at the edge: a sheet 250 wide cut by 100 counts 2
    // columns, so only whole frames are credited.
    const int columns = e->sheetWidth / e->frameWidth;
    const int rows = e->sheetHeight / e->frameHeight;
    EXPECT_GE(columns * rows, e->frames) << "emote " << n << " has more frames than its sheet";
    EXPECT_GT(e->timeMs, 0) << n;
    EXPECT_GE(e->loops, 1) << n;
  }
  EXPECT_FALSE(emote(0));
  EXPECT_FALSE(emote(32));
}

TEST(EmoteTable, RowsOfTheTable) {
  const Emote* three = emote(3);
  EXPECT_EQ(three->frames, 8);
  EXPECT_EQ(three->loops, 4);
  EXPECT_EQ(three->timeMs, 1000);
  // The total is one pass times the loops: 1000 ms * 4.
  EXPECT_EQ(three->totalMs(), 4000);
  EXPECT_EQ(three->soundFile(), "images/sprites/emotes/3.mp3");
  // Emote 5 plays the sound of 6, and as a wav, so a sound's name cannot be worked out from the
  // emote's number.
  EXPECT_EQ(emote(5)->soundFile(), "images/sprites/emotes/6.wav");
  EXPECT_EQ(emote(13)->sheetImage(), "images/sprites/emotes/13.png");
  EXPECT_EQ(emote(13)->thumbImage(), "images/sprites/emotes/thumbs/13.png");
  for (int n = 1; n <= kEmoteCount; ++n) {
    const bool ownSize = n == 7 || n == 24 || n == 31;
    EXPECT_EQ(emote(n)->doubled, !ownSize) << n;
  }
}

TEST(EmoteTable, ContentNamesAnEmoteOnlyAsItsNumber) {
  // emote() gives a pointer, so equality here means the same table entry, not an equal copy.
  EXPECT_EQ(emoteOfContent("7"), emote(7));
  EXPECT_EQ(emoteOfContent("31"), emote(31));
  // These are the empty text, both neighbours of the range, a sign, a leading space, a trailing
  // letter, leading zeros, and a number too large for 64 bits.
  for (const char* bad : {"", "0", "32", "-1", " 7", "7a", "007", "99999999999999999999"}) {
    EXPECT_FALSE(emoteOfContent(bad)) << bad;
  }
}

// The sheets the asset generator draws must have the sizes the animation cuts them by.
TEST(EmoteTable, GeneratedSheetsHaveTheTableSizes) {
  const std::string dir = SimOptions::generatedAssets();
  // Only the first sheet decides whether to skip; once it is there, any other missing sheet, sound
  // or thumbnail fails the test.
  if (!std::filesystem::exists(dir + "/images/sprites/emotes/1.png")) {
    GTEST_SKIP() << "no generated assets in " << dir;
  }
  for (int n = 1; n <= kEmoteCount; ++n) {
    const Emote* e = emote(n);
    auto size = imageSizeOfFile(dir + "/" + e->sheetImage());
    ASSERT_TRUE(size) << e->sheetImage();
    EXPECT_EQ(size->width, e->sheetWidth) << n;
    EXPECT_EQ(size->height, e->sheetHeight) << n;
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + e->soundFile())) << e->soundFile();
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + e->thumbImage())) << e->thumbImage();
  }
}

}  // namespace
}  // namespace velk::messages
