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

// Checks the asset list parser on small texts, then checks the project's own list. parse feeds a
// string to parseAssetList without a folder, which is enough for lines that read no other file;
// the set tests pass VELK_FIXTURE_DIR so that from= can be resolved. The CommittedList tests share
// one list, loaded once for the suite, and look paths up in it through find. ASSERT guards the
// checks that later lines index by, while EXPECT lets a test go on and report more.
AssetList parse(const std::string& text) {
  std::istringstream in(text);
  return parseAssetList(in);
}

// The sheet line follows a comment and a blank line, and its expected number is 3, so skipped
// lines still count. The trailing comment must not end up in the last field.
TEST(AssetListParser, ReadsAllFieldsOfASheetLine) {
  AssetList list = parse(
      "# comment\n\n"
      "images/a/b.png 98x48 frame=49x48 frames=2 draw=checkbox arg=x scales=2,4  # tail\n");
  // The message is evaluated only when the check fails, so front() is not called on an empty error
  // list.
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
  // Each line carries one fault, named beside it, so that a single error can be expected for it.
  // Keep to that when adding a case.
  const std::vector<std::string> bad = {
      "images/x.png",                                             // no size
      "images/x.png 10 draw=icon",                                // size without x
      "images/x.png 0x10 draw=icon",                              // zero side
      "images/x.png 10x99999 draw=icon",                          // absurd side
      "images/x.png 10x10",                                       // no drawer
      "images/x.png 10x10 draw=icon colour=red",                  // unknown field
      "images/x.gif 10x10 draw=icon",                             // unknown type
      "audio/x.mp3 10x10 draw=sound",                             // sound with a size
      "x.txt 10x10 draw=copy arg=a.txt",                          // text with a size
      "x.txt - draw=copy arg=a.txt scales=2",                     // text with scales
      "fonts/x.ttf 10x10 draw=font arg=Carlito",                  // font with a size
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
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(list.errors[0].rfind("line 2: ", 0), 0u) << list.errors[0];
  }
}

TEST(AssetListParser, RejectsAPathListedTwiceEvenThroughAScaledCopy) {
  EXPECT_FALSE(parse("a/b.png 1x1 draw=icon\na/b.png 1x1 draw=icon\n").ok());
  EXPECT_FALSE(parse("a/b.png 1x1 draw=icon scales=2\na/b@2x.png 2x2 draw=icon\n").ok());
}

// The set's name is replaced in both the path and arg. The expected values are ab, cd and zz, each
// once, with zz last although add= names it first. Each entry carries the number of the line that
// was repeated, 2, not that of the @set line.
TEST(AssetListSets, ALineWithASetNameIsRepeatedForEachValue) {
  std::istringstream in(
      "@set s column=2 from=symbols.tsv add=zz,ab\n"
      "images/f/{s}.png 4x3 draw=flag arg={s} scales=2\n");
  AssetList list = parseAssetList(in, VELK_FIXTURE_DIR);
  ASSERT_TRUE(list.ok()) << list.errors.front();
  ASSERT_EQ(list.entries.size(), 3u);  // ab (twice in the file, once in add=), cd, zz
  EXPECT_EQ(list.entries[0].path, "images/f/ab.png");
  EXPECT_EQ(list.entries[0].arg, "ab");
  EXPECT_EQ(list.entries[1].path, "images/f/cd.png");
  EXPECT_EQ(list.entries[2].path, "images/f/zz.png");
  EXPECT_EQ(list.entries[2].scales, (std::vector<int>{2}));
  EXPECT_EQ(list.entries[2].line, 2);
}

TEST(AssetListSets, BadSetsAndTheirUsesAreReported) {
  struct Case {
    std::string text, error;
  };
  const std::vector<Case> cases = {
      {"images/{s}.png 1x1 draw=flag\n", "line 1: no @set named 's'"},
      {"@set s from=nosuch.tsv\n", "line 1: cannot read"},
      {"@set s column=2 from=short_rows.tsv\n", "has no value in column 2"},
      {"@set s column=0 add=a\n", "line 1: bad field 'column=0'"},
      {"@set s\n", "line 1: @set s has no values"},
      {"@set\n", "line 1: @set needs a name"},
      {"@each s add=a\n", "line 1: unknown directive"},
      {"@set s add=..\nimages/{s}/x.png 1x1 draw=flag\n", "line 2: unsafe or malformed path"},
      {"@set s add=a\nimages/{s}.png 1x1 draw=flag\nimages/a.png 1x1 draw=icon\n",
       "line 3: 'images/a.png' is listed twice"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    AssetList list = parseAssetList(in, VELK_FIXTURE_DIR);
    ASSERT_EQ(list.errors.size(), 1u) << c.text;
    EXPECT_NE(list.errors[0].find(c.error), std::string::npos) << list.errors[0];
  }
  // Without the list's folder a relative file cannot be found (and the working folder is
  // never guessed).
  std::istringstream in("@set s from=symbols.tsv\n");
  // Called without a folder on purpose: the error must name the missing folder, not an unreadable
  // file.
  AssetList list = parseAssetList(in);
  ASSERT_EQ(list.errors.size(), 1u);
  EXPECT_NE(list.errors[0].find("needs the list's folder"), std::string::npos);
}

// Rejected are empty and absolute paths, "." and ".." as components, empty components (as in
// "a//b.png" and "a/"), backslashes, spaces and shell characters. "@" has to stay allowed because
// scaled copies carry it in their names.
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
  // The dot belongs to the folder, so the file has no extension and the suffix goes at the very
  // end.
  EXPECT_EQ(scaledPath("a.b/c", 2), "a.b/c@2x");
  EXPECT_EQ(scaledPath("x.png", 1), "x.png");

  // One entry with two scales gives three. At scale 4 the sheet grows from 98x48 to 392x192 and
  // the frame from 49x48 to 196x192, so the sheet still holds two cells.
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
  // Loaded once before the first test of the suite and shared by all of them, so tests must only
  // read it.
  static void SetUpTestSuite() { list_ = new AssetList(loadAssetList(VELK_ASSET_LIST)); }
  static void TearDownTestSuite() { delete list_; }
  // Matches the whole path exactly and returns null when it is absent. The pointer leads into the
  // shared list and is valid until the suite is torn down.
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
  // Reports each error as a failure of its own, so one run shows every bad line.
  for (const std::string& err : list_->errors) ADD_FAILURE() << err;
}

// Paths the screens build from data at run time, which no literal in the code shows.
TEST_F(CommittedList, EveryPathTheScreensBuildFromDataIsListed) {
  struct Family {
    std::string pattern;  // '*' stands for each of values
    std::vector<std::string> values;
  };
  // An empty value simply drops the star: "images/home/g*.png" with "" gives images/home/g.png.
  const std::vector<Family> families = {
      {"images/home/g*.png", {"", "0", "1", "2", "3"}},       // gender code as received, or none
      {"images/home/icons/*.png", {"53", "54", "55", "56"}},  // profile rows 53 to 56
      {"images/general/*.png", {"1", "2", "3", "4", "5", "7", "8"}},  // side-menu entries
      {"images/contactus/*.png", {"1", "2", "3", "4"}},               // contact entries
  };
  for (const Family& f : families) {
    for (const std::string& v : f.values) {
      std::string path = f.pattern;
      // Replaces the first star only. A pattern without one would make replace throw, as find
      // would return npos.
      path.replace(path.find('*'), 1, v);
      EXPECT_NE(find(path), nullptr) << path;
    }
  }
}

TEST_F(CommittedList, EveryEmoteHasAThumbnailAndEveryNamedSoundIsListed) {
  for (int n = 1; n <= 31; ++n) {
    EXPECT_NE(find("images/sprites/emotes/thumbs/" + std::to_string(n) + ".png"), nullptr) << n;
  }
  // The extension is part of the check: a listed 1.wav would not satisfy 1.mp3.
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
      // Cuts off the folder and a four-character extension: "images/flags/sa.png" has 19
      // characters, less 13 and 4, which leaves "sa".
      return e.path.substr(dir.size(), e.path.size() - dir.size() - 4);
    };
    // The closing slash keeps images/flagss/ from matching here as well.
    if (e.path.rfind("images/flags/", 0) == 0) big.insert(symbol("images/flags/"));
    if (e.path.rfind("images/flagss/", 0) == 0) small.insert(symbol("images/flagss/"));
  }
  EXPECT_EQ(big, small);
  // Two empty sets would also be equal, so some known symbols are required by name.
  for (const char* s : {"jj", "uu", "sa", "ae", "jo", "eg", "us", "gb", "de", "fr", "tr"}) {
    EXPECT_TRUE(big.count(s)) << s;
  }
  for (const std::string& s : big) {
    EXPECT_TRUE(s.size() == 2 && std::islower(s[0]) && std::islower(s[1])) << s;
  }
}

}  // namespace
}  // namespace velk::assets
