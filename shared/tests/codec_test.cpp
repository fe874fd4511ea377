// The codec's table and the cases where its ordered passes interact.
#include "shared/codec.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// One row of the expected table: the text a member types and the token that unClean puts in its
// place.
struct Entry {
  std::string plain;
  std::string token;
};

// The table written out by hand, independent of how the code builds it.
const std::vector<Entry> kTable = {
    {"000", "eb_eb_0"},   {"001", "eb_eb_1"},    {"002", "eb_eb_2"},   {"003", "eb_eb_3"},
    {"004", "eb_eb_4"},   {"005", "eb_eb_5"},    {"006", "eb_eb_6"},   {"007", "eb_eb_7"},
    {"008", "eb_eb_8"},   {"009", "eb_eb_9"},    {"!", "_001_"},       {"#", "_002_"},
    {"$", "_003_"},       {"%", "_004_"},        {"^", "_005_"},       {"&", "_006_"},
    {"\\", "_007_"},      {"/", "_008_"},        {"?", "_009_"},       {"'", "_010_"},
    {"\"", "_011_"},      {"-", "_012_"},        {">", "_013_"},       {"<", "_014_"},
    {";", "_015_"},       {":", "_016_"},        {"{", "_017_"},       {"}", "_018_"},
    {"[", "_019_"},       {"]", "_020_"},        {"`", "_021_"},       {",", "_022_"},
    {"~", "_023_"},       {"\xD8\x9F", "_024_"}, {"\n", "_025__026_"}, {"\r", "_025__026_"},
    {"\n", "_025__026_"},
};

// Order is part of the codec's behaviour, since each entry is a separate pass over the whole text,
// so the lists are compared position by position and not as sets.
TEST(CodecTable, ListsAreTheTableInOrder) {
  // Sizes are asserted before the loop, because a shorter list would otherwise be indexed past its
  // end.
  ASSERT_EQ(badChars().size(), kTable.size());
  ASSERT_EQ(goodChars().size(), kTable.size());
  for (size_t i = 0; i < kTable.size(); ++i) {
    EXPECT_EQ(badChars()[i], kTable[i].plain) << "entry " << i + 1;
    EXPECT_EQ(goodChars()[i], kTable[i].token) << "entry " << i + 1;
  }
  // The second pair of lists shares entries 1 to 34; entry 35 is checked by itself below, as its
  // plain side is a space instead of a line feed.
  ASSERT_EQ(badChars2().size(), 35u);
  for (size_t i = 0; i < 34; ++i) {
    EXPECT_EQ(badChars2()[i], kTable[i].plain);
    EXPECT_EQ(goodChars2()[i], kTable[i].token);
  }
  EXPECT_EQ(badChars2()[34], " ");
  EXPECT_EQ(goodChars2()[34], "_025__026_");
}

// Stops at 36 of the 37 entries: the last repeats the line feed of entry 35, whose pass has
// already replaced every one. The letters around each entry show that neighbouring text stays as
// it was.
TEST(CodecTable, EveryEntryEncodesInPlaceAndComesBack) {
  for (size_t i = 0; i < 36; ++i) {
    const auto& e = kTable[i];
    const std::string text = "a" + e.plain + "b";
    EXPECT_EQ(unClean(text), "a" + e.token + "b") << "entry " << i + 1;
    // Line breaks all come back as a line feed.
    const std::string back = e.plain == "\r" ? "\n" : e.plain;
    // Entries 35 and 36 share one token, and decoding reaches entry 35 first, so "\r" comes back
    // as "\n".
    EXPECT_EQ(reClean(unClean(text)), "a" + back + "b") << "entry " << i + 1;
  }
}

// One text with its encoded form and both decodings. The decoded fields are written out separately
// because a round trip does not always restore the input.
struct Case {
  const char* name;
  std::string input;
  std::string encoded;
  std::string decoded;   // reClean(encoded)
  std::string decoded2;  // reClean2(encoded)
};

class CodecCases : public ::testing::TestWithParam<Case> {};

// Both decoders start from the expected encoding, not from what unClean returned, so an encoding
// failure does not hide or cause a decoding one.
TEST_P(CodecCases, EncodesAndDecodes) {
  const Case& c = GetParam();
  EXPECT_EQ(unClean(c.input), c.encoded);
  EXPECT_EQ(reClean(c.encoded), c.decoded);
  EXPECT_EQ(reClean2(c.encoded), c.decoded2);
}

// In "00005" the "000" pass gives "eb_eb_005", then the "005" pass turns its tail into
// "eb_eb_eb_eb_5". Decoding runs the "eb_eb_0" pass before the "eb_eb_5" pass, so the "eb_eb_0"
// that appears when "005" is restored is no longer replaced, and the result stays "eb_eb_005".
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CodecCases,
    ::testing::Values(Case{"PunctuationInPlace", "it's 5:30 - ok?",
                           "it_010_s 5_016_30 _012_ ok_009_", "it's 5:30 - ok?", "it's 5:30 - ok?"},
                      Case{"TwoThousandFive", "2005", "2eb_eb_5", "2005", "2005"},
                      Case{"OneThousand", "1000", "1eb_eb_0", "1000", "1000"},
                      Case{"CrLfIsTwoBreaks", "a\r\nb", "a_025__026__025__026_b", "a\n\nb", "a  b"},
                      Case{"DollarPercentCaretBackslashBrackets", "$%^\\[]",
                           "_003__004__005__007__019__020_", "$%^\\[]", "$%^\\[]"},
                      Case{"ArabicQuestionMark", "\xD9\x85\xD8\x9F", "\xD9\x85_024_",
                           "\xD9\x85\xD8\x9F", "\xD9\x85\xD8\x9F"},
                      // A token already in the text is not protected.
                      Case{"TokenInTextIsNotProtected", "_010_", "_010_", "'", "'"},
                      // The low tokens survive because their digit groups are encoded first.
                      Case{"LowTokenSurvives", "_001_", "_eb_eb_1_", "_001_", "_001_"},
                      // Four zeros and a five: "000" matches first, leaving "05".
                      Case{"FourZerosThenFive", "00005", "eb_eb_eb_eb_5", "eb_eb_005", "eb_eb_005"},
                      Case{"UntouchedCharacters", "A b.(c)*+=@_|", "A b.(c)*+=@_|", "A b.(c)*+=@_|",
                           "A b.(c)*+=@_|"},
                      Case{"Empty", "", "", "", ""},
                      Case{"SpaceStaysForReClean2", "a b", "a b", "a b", "a b"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CodecDecode, ReClean2TurnsEncodedBreakIntoSpaceOnly) {
  EXPECT_EQ(reClean("x_025__026_y"), "x\ny");
  EXPECT_EQ(reClean2("x_025__026_y"), "x y");
}

// In "aaa" the match at 0 is consumed and the search resumes at 2, leaving one "a" and giving
// "ba". The empty pattern needs its early return, since it would match at every position without
// moving forward.
TEST(CodecReplaceAll, NonOverlappingAndNotRescanned) {
  EXPECT_EQ(replaceAll("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(replaceAll("ab", "a", "aa"), "aab");  // produced text is not scanned again
  EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
}

struct TrimCase {
  std::string input, expected;
};

// Vertical tab and form feed count as white space here, unlike in the trimming of the settings
// parser. Inner spaces stay, as in " a b ".
TEST(TrimString, Cases) {
  const std::vector<TrimCase> cases = {{"   ", ""},      {"\ta\n", "a"},       {"", ""},
                                       {" a b ", "a b"}, {"\v\f\r x \r", "x"}, {"a", "a"}};
  for (const auto& c : cases) EXPECT_EQ(trimString(c.input), c.expected) << "[" << c.input << "]";
}

struct SplitCase {
  std::string text, sep;
  std::vector<std::string> pieces;
};

// Adjacent separators yield an empty piece, and a trailing one yields an empty last piece, so n
// separators give n + 1 pieces. The last case cuts at a five-character separator as a whole, not
// at the "#" inside it.
TEST(Split, Cases) {
  const std::vector<SplitCase> cases = {
      {"a#b##c", "#", {"a", "b", "", "c"}},
      {"a#", "#", {"a", ""}},
      {"abc", "#", {"abc"}},
      {"", "#", {""}},
      {"#", "#", {"", ""}},
      {"1@_#_@2@_#_@", "@_#_@", {"1", "2", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.text, c.sep), c.pieces) << c.text;
}

// Pieces already in the list stay in front, so the results of several calls can be chained.
TEST(Split, AppendsToTheGivenList) {
  auto out = split("b@c", "@", {"a"});
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace velk
