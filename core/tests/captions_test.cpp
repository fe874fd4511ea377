// Building the caption table from reply rows, and the caption lookup.
#include "core/captions.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// The parameters are Json, not int and string, so that tests can also pass ids as text or null.
Json row(Json screen, Json phrase, Json text) {
  return Json{{"Lua_ID", screen}, {"Phrase_ID", phrase}, {"Phrase_Content", text}};
}

TEST(CaptionTable, StartsAsOneScreenWithOneEmptyPhrase) {
  CaptionTable t;
  EXPECT_EQ(t.screenCount(), 1u);
  EXPECT_TRUE(t.has(1, 1));
  EXPECT_EQ(t.text(1, 1), "");
}

TEST(CaptionTable, ConsecutiveRowsOfAScreenBuildOneTable) {
  CaptionTable t;
  t.build(Json::array({row(3, 1, "a"), row(3, 2, "b"), row(5, 1, "c")}));
  // Screens 3 and 5 besides the start state's screen 1, which a load starts from.
  EXPECT_EQ(t.screenCount(), 3u);
  EXPECT_EQ(t.phraseCount(3), 2u);
  EXPECT_EQ(t.text(3, 1), "a");
  EXPECT_EQ(t.text(3, 2), "b");
  EXPECT_EQ(t.text(5, 1), "c");
}

TEST(CaptionTable, AScreenThatComesBackKeepsOnlyItsLastRun) {
  CaptionTable t;
  // Screen 3 comes in two runs, parted by screen 5. The second run, phrase 2 alone, replaces the
  // first, so phrase 1 is gone and the count is 1.
  t.build(Json::array({row(3, 1, "a"), row(5, 1, "c"), row(3, 2, "b")}));
  EXPECT_FALSE(t.has(3, 1));
  EXPECT_EQ(t.text(3, 2), "b");
  EXPECT_EQ(t.phraseCount(3), 1u);
  EXPECT_EQ(t.text(5, 1), "c");
}

TEST(CaptionTable, NumbersAsTextsAndTextsDecoded) {
  CaptionTable t;
  // Screen "16" as text and 16 as a number land in the same table. In the captions "_010_" turns
  // into an apostrophe, and "_025__026_" into a single line feed.
  t.build(Json::array({row("16", "2", "I_010_m in"), row(16, "3", "a_025__026_b")}));
  EXPECT_EQ(t.text(16, 2), "I'm in");
  EXPECT_EQ(t.text(16, 3), "a\nb");
}

TEST(CaptionTable, RowsWithoutNumbersAreSkipped) {
  CaptionTable t;
  // Only the third row has two usable numbers; the last is not even an object.
  t.build(Json::array({row("x", 1, "a"), row(3, nullptr, "b"), row(3, 1, "c"), Json("junk")}));
  EXPECT_EQ(t.text(3, 1), "c");
  EXPECT_EQ(t.phraseCount(3), 1u);
}

TEST(CaptionTable, MissingCaptionReadsEmpty) {
  CaptionTable t;
  t.build(Json::array({row(3, 1, "a")}));
  EXPECT_EQ(t.text(3, 99), "");
  EXPECT_EQ(t.text(42, 1), "");
}

TEST(CaptionTable, BuildFromReplyRejectsBadOrEmptyAndResets) {
  CaptionTable t;
  ASSERT_TRUE(t.buildFromReply(R"([{"Lua_ID":1,"Phrase_ID":7,"Phrase_Content":"x"}])"));
  EXPECT_EQ(t.text(1, 7), "x");
  // The table is shared by all passes: the first shows that a loaded phrase 7 is dropped, the
  // later ones that a failed build leaves the start state in place.
  for (const char* bad : {"", "[]", "not json", "{\"a\":1}", "<html>500</html>", "[1,2]",
                          "[{\"Phrase_Content\":\"x\"}]"}) {
    EXPECT_FALSE(t.buildFromReply(bad)) << bad;
    EXPECT_EQ(t.screenCount(), 1u);
    EXPECT_FALSE(t.has(1, 7));
  }
}

}  // namespace
}  // namespace velk
