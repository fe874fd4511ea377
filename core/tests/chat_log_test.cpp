// The chat logs: the append rule byte for byte, the JSON merge where the rule would corrupt a
// log, reading hostile files, the app's own rows, and a log that survives a crash mid-write.
#include "core/chat_log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/testkit/core_testkit.h"
#include "core/wire/local_files.h"
#include "core/wire/message_rows.h"

namespace velk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLog = "12.chat.velk";

// GoogleTest builds a new fixture object for each test, so each one starts with its own folders
// and no log in them.
class ChatLogFiles : public ::testing::Test {
 protected:
  void SetUp() override { ensureMessagesFolder(*files); }

  std::string logText() const {
    return files->read(Folder::Documents, chatLogPath(kLog)).value_or("<missing>");
  }
  // Plants a log's bytes directly, past the append rule, so a test can start from a log that
  // appendToChatLog would not produce. A failed ASSERT here only leaves this helper, not the test
  // that called it.
  void writeLog(const std::string& text) {
    ASSERT_TRUE(files->writeAtomic(Folder::Documents, chatLogPath(kLog), text));
  }
  std::vector<std::string> storedMessages() const {
    std::vector<std::string> out;
    for (const auto& row : readChatLog(*files, kLog).rows) out.push_back(row.content);
    return out;
  }

  testing::TempAppFolders folders;
  // Must stay declared after `folders`, because members are initialised in that order and this one
  // points into it.
  Files* files = &folders.files;
};

// Rows A and B hold their ids as numbers and row C as strings; appending has to keep either form
// as it came.
const std::string kRowA = R"({"ID":40,"the_Msg":"A","Sender_ID":12,"User_ID":7})";
const std::string kRowB = R"({"ID":41,"the_Msg":"B","Sender_ID":12,"User_ID":7})";
const std::string kRowC = R"({"ID":"0","the_Msg":"C","Sender_ID":"7","User_ID":"12"})";

TEST_F(ChatLogFiles, FirstAppendCreatesTheLogWithExactlyTheNewText) {
  const std::string text = "[" + kRowA + "]";
  ASSERT_TRUE(appendToChatLog(*files, kLog, text));
  EXPECT_EQ(logText(), text);
}

TEST_F(ChatLogFiles, AppendRuleKeepsOldAndReceivedBytes) {
  writeLog("[" + kRowA + "," + kRowB + "]");
  ASSERT_TRUE(appendToChatLog(*files, kLog, "[" + kRowC + "]"));
  EXPECT_EQ(logText(), "[" + kRowA + "," + kRowB + "," + kRowC + "]");
  // White space the service put around its arrays stays where it was.
  writeLog(" [" + kRowA + "]\n");
  ASSERT_TRUE(appendToChatLog(*files, kLog, "[ " + kRowB + " ]"));
  // Traced: the old ` [A]\n` loses its `]` and becomes ` [A\n`, the new `[ B ]` becomes `, B ]`,
  // and the two are joined without touching the spaces or the newline.
  EXPECT_EQ(logText(), " [" + kRowA + "\n, " + kRowB + " ]");
  EXPECT_EQ(storedMessages(), (std::vector<std::string>{"A", "B"}));
}

// Texts where deleting `]` and turning `[` into `,` would break or change the log.
TEST_F(ChatLogFiles, MergesAsJsonWhereTheRuleWouldCorruptTheLog) {
  struct Case {
    const char* name;
    std::string old;
    std::string added;
    std::vector<std::string> messages;
  };
  // For the first two cases the plain rule would give `[,{...}]` and `[{...},]`, neither of which
  // is JSON. The later ones have a bracket or a NUL byte where the rule would take hold of the
  // wrong place.
  const std::vector<Case> cases = {
      {"old empty array", "[]", "[" + kRowC + "]", {"C"}},
      {"new empty array", "[" + kRowA + "]", "[]", {"A"}},
      {"bracket in old value", R"([{"ID":1,"the_Msg":"x]y"}])", "[" + kRowC + "]", {"x]y", "C"}},
      {"bracket in new value", "[" + kRowA + "]", R"([{"ID":2,"the_Msg":"[[z"}])", {"A", "[[z"}},
      {"nested array in new row",
       "[" + kRowA + "]",
       R"([{"ID":3,"the_Msg":"n","x":[1]}])",
       {"A", "n"}},
      // The reader stops at a NUL byte, so what follows one is no part of the array; the rule
      // would pull it inside.
      {"NUL after old array",
       "[" + kRowA + std::string("]\n\0\0x", 5),
       "[" + kRowC + "]",
       {"A", "C"}},
      {"NUL after new array", "[" + kRowA + "]", "[" + kRowC + std::string("]\0{", 3), {"A", "C"}},
  };
  for (const auto& c : cases) {
    writeLog(c.old);
    ASSERT_TRUE(appendToChatLog(*files, kLog, c.added)) << c.name;
    // The state alone would not prove a merge, since an append that threw the old rows away also
    // leaves a log that decodes; the message list below shows that the old rows are still there.
    EXPECT_EQ(readChatLog(*files, kLog).state, ChatLog::State::Rows) << c.name << ": " << logText();
    EXPECT_EQ(storedMessages(), c.messages) << c.name;
  }
  // The members of each row keep their order.
  writeLog(R"([{"ID":1,"the_Msg":"]"}])");
  ASSERT_TRUE(appendToChatLog(*files, kLog, "[" + kRowC + "]"));
  // Members sorted by name would put the_Msg last in kRowC, so this exact text fails if the merge
  // goes through a JSON type that sorts its keys.
  EXPECT_EQ(logText(), R"([{"ID":1,"the_Msg":"]"},)" + kRowC + "]");
}

TEST_F(ChatLogFiles, NewRowsThatAreNotAnArrayChangeNothing) {
  const std::string before = "[" + kRowA + "]";
  writeLog(before);
  // Well-formed but 100000 levels deep: it has to be refused for its nesting, without the reader
  // running out of stack on the way.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& bad :
       {std::string("not json"), std::string(""), kRowC, std::string("[{\"ID\":1}"), deep}) {
    // kRowC is a valid object but lacks the array around it, and the text after it lacks its
    // closing bracket. Each refusal must leave the log's bytes as they were, so the same log
    // serves the whole loop.
    EXPECT_FALSE(appendToChatLog(*files, kLog, bad)) << bad.substr(0, 20);
    EXPECT_EQ(logText(), before);
  }
  EXPECT_FALSE(files->exists(Folder::Documents, chatLogPath("5.chat.velk")));
  // The same refusal with no log on disk: the check before shows there was none, the check after
  // that the failed append did not create one.
  EXPECT_FALSE(appendToChatLog(*files, "5.chat.velk", "{}"));
  EXPECT_FALSE(files->exists(Folder::Documents, chatLogPath("5.chat.velk")));
}

TEST_F(ChatLogFiles, AnUnreadableOldLogIsReplacedByTheNewRows) {
  writeLog("[{\"ID\":1,\"the_Msg\":\"cut off");
  // The append succeeds although the old log is cut off. Nothing of the broken text is salvaged,
  // not even the part of row 1 that is still readable.
  ASSERT_TRUE(appendToChatLog(*files, kLog, "[" + kRowC + "]"));
  EXPECT_EQ(logText(), "[" + kRowC + "]");
}

TEST_F(ChatLogFiles, ReadingTellsMissingUndecodableAndRows) {
  EXPECT_EQ(readChatLog(*files, kLog).state, ChatLog::State::Missing);
  // An empty file counts as Undecodable, not as Missing, and so does valid JSON whose outermost
  // value is not an array, such as `{}` or a string that contains brackets.
  for (const char* bad : {"", "{}", "[1,", "\"[]\""}) {
    writeLog(bad);
    EXPECT_EQ(readChatLog(*files, kLog).state, ChatLog::State::Undecodable) << bad;
    EXPECT_TRUE(files->exists(Folder::Documents, chatLogPath(kLog))) << "reading never deletes";
  }
  writeLog(R"([{"ID":43,"the_Msg":"hi","Sender_ID":12,"User_ID":7,"Sent_Date":"d","Msg_Type":4},)"
           R"(7,"text",null,{"the_Msg":"quick"}])");
  ChatLog log = readChatLog(*files, kLog);
  ASSERT_EQ(log.state, ChatLog::State::Rows);
  ASSERT_EQ(log.rows.size(), 2u) << "elements that are not objects are skipped";
  EXPECT_EQ(log.rows[0].id, "43");
  EXPECT_EQ(log.rows[0].senderId, "12");
  EXPECT_EQ(log.rows[0].givenKind, MessageKind::Emote);
  EXPECT_EQ(log.rows[0].kind(), MessageKind::Emote);
  // Without Msg_Type the row has no given kind, and kind() falls back to Text. Callers that must
  // know whether the service sent a kind have to look at givenKind.
  EXPECT_FALSE(log.rows[1].givenKind);
  EXPECT_EQ(log.rows[1].kind(), MessageKind::Text);
}

// An absent code means Text, but an empty or unknown one means Other. Codes are compared as text,
// so "01" is not taken for "1".
TEST(MessageRow, KindsByCode) {
  const std::vector<std::pair<std::optional<std::string>, MessageKind>> cases = {
      {std::nullopt, MessageKind::Text}, {"1", MessageKind::Text},  {"2", MessageKind::Photo},
      {"3", MessageKind::VoiceRaised},   {"4", MessageKind::Emote}, {"5", MessageKind::VoiceNote},
      {"6", MessageKind::Invitation},    {"7", MessageKind::Other}, {"", MessageKind::Other},
      {"01", MessageKind::Other}};
  for (const auto& [code, kind] : cases) {
    Json json = {{"ID", "1"}};
    if (code) json["Msg_Type"] = *code;
    EXPECT_EQ(wire::messageRowFromJson(json).kind(), kind) << code.value_or("<absent>");
  }
}

TEST(ChatLogNames, FileNamesAndMemberIds) {
  EXPECT_EQ(chatLogFileName("12"), "12.chat.velk");
  EXPECT_EQ(chatLogPath("12.chat.velk"), "messages/12.chat.velk");
  EXPECT_EQ(memberIdOfChatLog("12.chat.velk"), "12");
  EXPECT_EQ(memberIdOfChatLog("notes.txt"), "notes.txt");
  // The ending is stripped only when an id stands before it; otherwise the name comes back
  // unchanged, so the result is not proof that the file is a chat log.
  EXPECT_EQ(memberIdOfChatLog(".chat.velk"), ".chat.velk");
  EXPECT_TRUE(isChatLogWriteLeftover("12.chat.velk.tmp4242_0"));
  EXPECT_FALSE(isChatLogWriteLeftover("12.chat.velk"));
  // Having ".tmp" somewhere in the name is not enough to count as a leftover, so a file of another
  // origin is not mistaken for one.
  EXPECT_FALSE(isChatLogWriteLeftover("my.tmp_notes"));
}

TEST(OwnRows, LayoutOfTheEchoRow) {
  EXPECT_EQ(wire::ownRowText("hello_sp_you", "7", "12", "Mon Mar  9 14:05:30 2026", "1"),
            R"([{"ID":"0","the_Msg":"hello_sp_you","Sender_ID":"7","User_ID":"12",)"
            R"("Sent_Date":"Mon Mar  9 14:05:30 2026","Msg_Type":"1"}])");
  // Without a kind the Msg_Type member is left out altogether, not written as null or empty; an
  // empty code would read back as Other instead of Text.
  EXPECT_EQ(wire::ownRowText("hi", "7", "12", "d", std::nullopt),
            R"([{"ID":"0","the_Msg":"hi","Sender_ID":"7","User_ID":"12","Sent_Date":"d"}])");
  // A content that is no codec text still gives a row that decodes to the same text.
  std::string odd = "a\"b\\c\n\xff";
  auto rows = parseRows(wire::ownRowText(odd, "7", "12", "d", "2"));
  ASSERT_TRUE(rows);
  // The quote, backslash and newline are escaped and come back unchanged. The byte 0xFF can't
  // occur in UTF-8, so it comes back as the replacement character U+FFFD.
  EXPECT_EQ((*rows)[0]["the_Msg"], "a\"b\\c\n\xEF\xBF\xBD");
}

TEST(OwnRows, PosixDateTime) {
  // The last field is the weekday, with 1 for Monday. A one-digit day is padded with a space, as
  // in "Mar  9", while hours, minutes and seconds are padded with zeros.
  EXPECT_EQ(posixDateTime({2026, 3, 9, 14, 5, 30, 1}), "Mon Mar  9 14:05:30 2026");
  EXPECT_EQ(posixDateTime({2026, 12, 24, 9, 7, 4, 4}), "Thu Dec 24 09:07:04 2026");
  EXPECT_EQ(posixDateTime({2027, 1, 1, 0, 0, 0, 5}), "Fri Jan  1 00:00:00 2027");
}

// A child process appends rows one by one until it is killed at an arbitrary moment; the log
// it leaves must decode and hold an unbroken run of the rows it appended.
TEST_F(ChatLogFiles, SurvivesACrashDuringAnAppend) {
  const std::string padding(2000, 'x');
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Each attempt starts without a log, because the child numbers its rows from 1 again.
    files->remove(Folder::Documents, chatLogPath(kLog));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The loop has no end on purpose: a child that left it would go on running the rest of the
      // test program as a second copy. Only the kill stops it.
      for (int i = 1;; ++i) {
        appendToChatLog(*files, kLog,
                        R"([{"ID":")" + std::to_string(i) + R"(","the_Msg":")" + padding + "\"}]");
      }
    }
    // Waits 60, 100 and 140 milliseconds, so the kill falls at a different point of the child's
    // work in each attempt.
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + 40 * attempt));
    ::kill(child, SIGKILL);
    // The log is read only after waitpid returns, when the child is gone and can no longer write
    // to it.
    int status = 0;
    ::waitpid(child, &status, 0);
    ChatLog log = readChatLog(*files, kLog);
    if (log.state == ChatLog::State::Missing) continue;  // killed before the first write
    ASSERT_EQ(log.state, ChatLog::State::Rows) << "attempt " << attempt;
    for (std::size_t i = 0; i < log.rows.size(); ++i) {
      // Row i must carry id i + 1, so a lost, doubled or reordered row shows at once; the full
      // padding shows that no row was cut.
      ASSERT_EQ(log.rows[i].id, std::to_string(i + 1));
      ASSERT_EQ(log.rows[i].content, padding);
    }
  }
}

}  // namespace
}  // namespace velk
