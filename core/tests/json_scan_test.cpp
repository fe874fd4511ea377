// The one-pass check of a JSON array says yes exactly when the reply reader decodes the text as
// an array, and finds its elements where they are; a chat log read row by row gives the rows a
// whole decode gives.
#include "core/json_scan.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>

#include "core/chat_log.h"
#include "core/wire/rows.h"

namespace velk {
namespace {

// The two headings guide whoever adds a text; the test itself only asks whether both readers
// agree. Number limits come in pairs: 1E-400 is accepted as it merely rounds towards zero, 1e400
// is refused as it exceeds a double. Nesting is tried on both sides of its limit, at 32 and 33
// levels.
const char* const kTexts[] = {
    // Accepted.
    "[]", " \t\r\n[ ] \n", "\xEF\xBB\xBF[1]", "[{}]", "[{\"a\":1},2,\"x\",[3],null,true,false]",
    "[-0, 0.5, -1.25e+3, 1E-400, 123456789012345678901234567890, 1e308]",
    R"(["\" \\ \/ \b \f \n \r \t \u00e9 \u0000 \uD83D\uDE00 \ud83d\ude00"])",
    "[\"\xC3\xA9 \xE0\xA4\x85 \xED\x9F\xBF \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]",
    R"([{"ID":"0","the_Msg":"a ]}[{ b","Sender_ID":"42"},{"k":{"deep":[1,{"x":[]}]}}])",
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",  // 32 deep
    // Refused.
    "", "   ", "{}", "\"[]\"", "1", "[", "]", "[1,]", "[,1]", "[1 2]", "[]]", "[] []", "[]x",
    "\xEF\xBB[]", "\xEF[]", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]", "[1e+]", "[0x1]",
    "[1e400]", "[-1e400]", "[tru]", "[True]", "[nul]", "[nulll]", "[\"a]", "[\"\\x\"]",
    "[\"\\u12G4\"]", "[\"\\u123\"]", R"(["\uD83D"])", R"(["\uD83Dx"])", R"(["\uD83D\u0041"])",
    R"(["\uDE00"])", "[\"a\tb\"]", "[\"a\nb\"]", std::string("[\"\0\"]", 5).c_str(), "[\"\x80\"]",
    "[\"\xC1\xBF\"]", "[\"\xC3\"]", "[\"\xE0\x80\x80\"]", "[\"\xED\xA0\x80\"]",
    "[\"\xF0\x8F\xBF\xBF\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xF5\x80\x80\x80\"]", "[\xC3\xA9]",
    "[{\"a\"}]", "[{\"a\":}]", "[{a:1}]", "[{\"a\":1,}]", "[{\"a\":1 \"b\":2}]", "[{1:2}]",
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",  // 33 deep
};

TEST(JsonScan, AgreesWithTheReplyReaderOnEveryCase) {
  for (const char* text : kTexts) {
    // With nullptr the scan gives only its verdict and reports no element positions; parseRows is
    // the reference it is held to.
    SCOPED_TRACE(text);
    EXPECT_EQ(scanJsonArray(text, nullptr), parseRows(text).has_value());
  }
  // The NUL inside a string, which a C string above cannot carry.
  const std::string withNul("[\"a\0b\"]", 7);
  // The length 7 given above is what keeps the bytes after the NUL; built from the pointer alone,
  // the string would end at `["a`.
  EXPECT_FALSE(scanJsonArray(withNul, nullptr));
  EXPECT_FALSE(parseRows(withNul).has_value());
  // After the array a NUL byte ends the text, whatever follows; before it, it ends it too soon.
  for (const std::string& text :
       {std::string("[1] \0x", 6), std::string("[1,\0 2]", 7), std::string("\0[]", 3),
        std::string("[]\0", 3) + std::string(40, '['), std::string("[[]]\0", 5) + "]]]]",
        std::string("[\"\0", 3) + std::string(40, '[') + "\"]"}) {
    // For example, `[1] ` followed by NUL and x is read as `[1] ` and accepted, while `[1,`
    // followed by NUL is read as an unfinished array and refused.
    EXPECT_EQ(scanJsonArray(text, nullptr), parseRows(text).has_value()) << text;
  }
  // What follows the NUL is not part of the text: not even its nesting counts.
  EXPECT_TRUE(parseRows(std::string("[]\0", 3) + std::string(40, '[')).has_value());
}

// Every text one edit away from a real log: a byte changed, dropped or doubled.
TEST(JsonScan, AgreesWithTheReplyReaderOnDamagedLogs) {
  // Mixes string and number ids, a null, escapes, a four-byte character and a number with an
  // exponent, so that single edits reach many different rules of the scanner.
  const std::string log = R"([{"ID":"0","the_Msg":"hello%20there","Sender_ID":"42","User_ID":"12",)"
                          R"("Sent_Date":"Mon Mar  9 14:05:30 2026","Msg_Type":"1"},)"
                          R"({"ID":40,"the_Msg":"caf\u00e9 \"q\" )"
                          "\xF0\x9F\x98\x80"
                          R"(","Sender_ID":12,"User_ID":42,"Sent_Date":null,"Msg_Type":4.0e0}])";
  // The undamaged log must decode, or the edits below would compare the two readers on a text that
  // was refused from the start.
  ASSERT_TRUE(parseRows(log));
  // Structural characters, parts of numbers and escapes, a lone continuation byte, a lead byte, a
  // byte UTF-8 never uses, and a raw newline and tab, which are allowed between values but not
  // inside strings.
  const std::string alphabet = std::string("[]{}\",:\\0-.eE+tu ") + "\x80\xC3\xFF\n\t";
  // The seed is fixed and the raw output is used without a distribution, so the edits are the same
  // on every run and a failure can be repeated.
  std::mt19937 random(7);
  int refused = 0;
  for (std::size_t at = 0; at < log.size(); ++at) {
    for (int edit = 0; edit < 3; ++edit) {
      std::string damaged = log;
      if (edit == 0) damaged[at] = alphabet[random() % alphabet.size()];
      if (edit == 1) damaged.erase(at, 1);
      if (edit == 2) damaged.insert(at, 1, damaged[at]);
      const bool read = parseRows(damaged).has_value();
      refused += !read;
      ASSERT_EQ(scanJsonArray(damaged, nullptr), read) << damaged;
    }
  }
  // Guards against a hollow pass: if nearly every edit left a readable text, agreement would say
  // little about refusals.
  EXPECT_GT(refused, 100) << "the edits did damage";
}

TEST(JsonScan, FindsEachElementAndWhetherItIsAnObject) {
  // The first element holds `}]` inside a string, which must not close anything: its span starts
  // at offset 3 and is 10 long.
  const std::string text = R"( [ {"a":"}]"} ,7, [ {"b":1} ] ,{ } ] )";
  std::vector<JsonElementSpan> elements;
  ASSERT_TRUE(scanJsonArray(text, &elements));
  ASSERT_EQ(elements.size(), 4u);
  // A span leaves out the white space around its element but keeps what is inside it, as in `{ }`.
  auto at = [&](std::size_t i) { return text.substr(elements[i].offset, elements[i].length); };
  EXPECT_EQ(at(0), R"({"a":"}]"})");
  EXPECT_EQ(at(1), "7");
  EXPECT_EQ(at(2), R"([ {"b":1} ])");
  EXPECT_EQ(at(3), "{ }");
  // The flag is about the element itself: an array that contains an object is still not an object.
  EXPECT_EQ((std::vector<bool>{elements[0].isObject, elements[1].isObject, elements[2].isObject,
                               elements[3].isObject}),
            (std::vector<bool>{true, false, false, true}));
  // The vector still holds four spans from the scan above, and `[1,` has a complete element before
  // it breaks off; neither may remain after a refusal.
  EXPECT_FALSE(scanJsonArray("[1,", &elements));
  EXPECT_TRUE(elements.empty()) << "nothing is found in a text that is refused";
}

TEST(JsonScan, ALogReadRowByRowGivesTheRowsOfAWholeRead) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder, and the
  // removal below clears anything left under the same name.
  const fs::path root = fs::temp_directory_path() / ("velk_scan_" + std::to_string(::getpid()));
  fs::remove_all(root);
  Files files((root / "docs").string(), (root / "tmp").string());
  ASSERT_TRUE(files.makeDirectory(Folder::Documents, "messages"));
  struct Case {
    std::string text;
    ChatLog::State state;
  };
  const std::vector<Case> cases = {
      {R"([{"ID":"0","the_Msg":"a","Sender_ID":"42","User_ID":"12","Sent_Date":"d"},3,)"
       R"({"ID":41,"the_Msg":"7","Sender_ID":12,"User_ID":42,"Sent_Date":"e","Msg_Type":4}])",
       ChatLog::State::Rows},
      {"[]", ChatLog::State::Rows},
      {R"([{"ID":"0","the_Msg":"cut)", ChatLog::State::Undecodable},
      {"not json", ChatLog::State::Undecodable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case is written under the same name and without appendToChatLog, so the later ones
    // also show that nothing of the previous log is carried over.
    ASSERT_TRUE(files.writeAtomic(Folder::Documents, "messages/12.chat.velk", c.text));
    const ChatLog whole = readChatLog(files, "12.chat.velk");
    const ChatLogRows rows = ChatLogRows::read(files, "12.chat.velk");
    EXPECT_EQ(rows.state(), c.state);
    EXPECT_EQ(whole.state, c.state);
    // Has to stop the test on a mismatch, because the loop below indexes both row lists with the
    // same i. In the first case both have 2 rows, since the element 3 is not an object.
    ASSERT_EQ(rows.size(), whole.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      auto row = rows.row(i);
      ASSERT_TRUE(row);
      EXPECT_EQ(row->id, whole.rows[i].id);
      EXPECT_EQ(row->content, whole.rows[i].content);
      EXPECT_EQ(row->senderId, whole.rows[i].senderId);
      EXPECT_EQ(row->sentDate, whole.rows[i].sentDate);
      EXPECT_EQ(row->givenKind, whole.rows[i].givenKind);
    }
    // Asking one past the end gives no row instead of failing, also for the empty and the
    // undecodable logs, where that index is 0.
    EXPECT_FALSE(rows.row(rows.size()));
  }
  EXPECT_EQ(ChatLogRows::read(files, "none.chat.velk").state(), ChatLog::State::Missing);
  fs::remove_all(root);
}

}  // namespace
}  // namespace velk
