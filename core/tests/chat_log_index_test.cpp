// The chat log's index: a log the app wrote opens by its index and reads only the rows asked
// for, and gives exactly the rows of a whole read; a log changed behind its index, or an index
// that does not fit its log, is checked anew; appends keep the index in step; a log that grows
// while its thread is open still gives the rows it had.
#include "core/chat_log_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/chat_log.h"
#include "core/testkit/core_testkit.h"
#include "core/wire/local_files.h"
#include "core/wire/message_rows.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using std::chrono::nanoseconds;

constexpr const char* kLog = "12.chat.velk";
constexpr const char* kIndex = "chat-index/12.chat.velk";

std::string rowText(int i) {
  return wire::ownRowText("message " + std::to_string(i) + std::string(i % 7 * 20, 'x'), "7", "12",
                          "Mon Mar  9 14:05:30 2026", i % 5 == 3 ? "4" : "1");
}

class ChatLogIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { ensureMessagesFolder(*files); }

  // Rows `from` to `to` appended as the app appends a fetch (about 140 bytes a row).
  void appendRows(int from, int to) {
    std::string rows = "[";
    for (int i = from; i < to; ++i) {
      const std::string row = rowText(i);
      rows += (i > from ? "," : "") + row.substr(1, row.size() - 2);
    }
    ASSERT_TRUE(appendToChatLog(*files, kLog, rows + "]"));
  }
  std::string logText() const {
    return files->read(Folder::Documents, chatLogPath(kLog)).value_or("");
  }
  // Every row of `rows`, asked for from the last to the first and back, is the row of a whole
  // read of the log as it stands.
  void expectRowsOfWholeRead(const ChatLogRows& rows) {
    const ChatLog whole = readChatLog(*files, kLog);
    ASSERT_EQ(rows.state(), whole.state);
    ASSERT_EQ(rows.size(), whole.rows.size());
    for (std::size_t n = 0; n < 2 * rows.size(); ++n) {
      const std::size_t i = n < rows.size() ? rows.size() - 1 - n : n - rows.size();
      auto row = rows.row(i);
      ASSERT_TRUE(row) << "row " << i;
      EXPECT_EQ(row->content, whole.rows[i].content) << "row " << i;
      EXPECT_EQ(row->givenKind, whole.rows[i].givenKind) << "row " << i;
    }
    EXPECT_FALSE(rows.row(rows.size()));
  }
  void writeIndex(const std::string& bytes) {
    ASSERT_TRUE(files->writeAtomic(Folder::Temporary, kIndex, bytes));
  }

  testing::TempAppFolders folders;
  Files* files = &folders.files;
};

TEST_F(ChatLogIndexTest, ALogTheAppWroteOpensByItsIndexAndReadsOnlyWhatIsAskedFor) {
  appendRows(0, 2000);
  const std::size_t logBytes = logText().size();
  ASSERT_GT(logBytes, 200000u);

  const ChatLogRows rows = ChatLogRows::read(*files, kLog, nanoseconds(0));
  EXPECT_EQ(rows.state(), ChatLog::State::Rows);
  EXPECT_LE(rows.heldBytes(), 70000u) << "only the last rows are read at opening";
  expectRowsOfWholeRead(rows);
  EXPECT_LT(rows.heldBytes(), logBytes) << "rows far up are read in parts";

  // Just written, the log's stamp cannot vouch for its bytes yet: it is read whole (and checked
  // by its hash), with the same rows.
  const ChatLogRows fresh = ChatLogRows::read(*files, kLog);
  EXPECT_EQ(fresh.heldBytes(), logBytes);
  expectRowsOfWholeRead(fresh);
}

TEST_F(ChatLogIndexTest, ALogChangedBehindItsIndexIsCheckedAnew) {
  struct Case {
    const char* name;
    bool inPlace;  // rewritten in the same file (same inode), else replaced
    std::function<std::string(std::string)> change;
    ChatLog::State state;
    nanoseconds trustGap;
  };
  const nanoseconds gap0(0), gap = kStampTrustGap;
  const std::vector<Case> cases = {
      {"replaced, same size, cut open", false,
       [](std::string t) { return t.replace(t.size() - 1, 1, " "); }, ChatLog::State::Undecodable,
       gap0},
      {"replaced, same size, other rows", false,
       [](std::string t) { return t.replace(t.find("message 3"), 9, "message 9"); },
       ChatLog::State::Rows, gap0},
      {"cut short", false, [](std::string t) { return t.substr(0, t.size() / 2); },
       ChatLog::State::Undecodable, gap0},
      {"a row appended by another writer", false,
       [](std::string t) { return t.substr(0, t.size() - 1) + "," + rowText(99).substr(1); },
       ChatLog::State::Rows, gap0},
      // Within the clock's tick of the index the times may stay the same: the trust gap reads the
      // log whole.
      {"rewritten in place, same size", true,
       [](std::string t) { return t.replace(t.find("message 3"), 9, "message\"3"); },
       ChatLog::State::Undecodable, gap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    removeChatLog(*files, kLog);
    appendRows(0, 40);
    const std::string changed = c.change(logText());
    if (c.inPlace) {
      std::fstream out(files->path(Folder::Documents, chatLogPath(kLog)),
                       std::ios::binary | std::ios::in | std::ios::out);
      out.write(changed.data(), static_cast<std::streamsize>(changed.size()));
    } else {
      ASSERT_TRUE(files->writeAtomic(Folder::Documents, chatLogPath(kLog), changed));
    }
    const ChatLogRows rows = ChatLogRows::read(*files, kLog, c.trustGap);
    EXPECT_EQ(rows.state(), c.state);
    if (c.state == ChatLog::State::Rows) expectRowsOfWholeRead(rows);
  }
}

TEST_F(ChatLogIndexTest, AnIndexThatDoesNotFitItsLogIsNotTrusted) {
  appendRows(0, 30);
  const std::string good = files->read(Folder::Temporary, kIndex).value_or("");
  ASSERT_GT(good.size(), 80u);
  std::string beyond = good;
  beyond[beyond.size() - 5] = '\x7f';  // the last span's offset far past the log's end
  std::string disorder = good;
  std::swap_ranges(disorder.begin() + 80, disorder.begin() + 88, disorder.begin() + 88);
  std::string magic = good;
  magic[3] = 'X';
  for (const std::string& index : {good.substr(0, 60), good.substr(0, good.size() - 3), beyond,
                                   disorder, magic, std::string(200, '\xff'), std::string()}) {
    writeIndex(index);
    expectRowsOfWholeRead(ChatLogRows::read(*files, kLog, nanoseconds(0)));
  }
}

TEST_F(ChatLogIndexTest, AppendsOfEveryKindKeepTheIndexInStep) {
  const std::vector<std::string> appends = {
      rowText(1),
      R"([{"ID":40,"the_Msg":"A","Sender_ID":12,"User_ID":7},{"ID":41,"the_Msg":"B"}])",
      // A bracket inside a value: merged as JSON, every row placed anew.
      R"([{"ID":42,"the_Msg":"has ] and [","Sender_ID":12,"User_ID":7}])",
      "[]",
      R"([3,{"ID":43,"the_Msg":"after a number"}])",
      rowText(2),
  };
  for (const std::string& text : appends) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(appendToChatLog(*files, kLog, text));
    const auto stamp = files->stamp(Folder::Documents, chatLogPath(kLog));
    ASSERT_TRUE(stamp);
    EXPECT_TRUE(recallRowSpansByStamp(*files, kLog, *stamp, nanoseconds(0)))
        << "the append left an index for its log";
    expectRowsOfWholeRead(ChatLogRows::read(*files, kLog, nanoseconds(0)));
  }
}

TEST_F(ChatLogIndexTest, ALogThatGrowsWhileItsThreadIsOpenGivesTheSameRows) {
  // A service row with spaces, which a merge writes anew without them: every row after it moves.
  ASSERT_TRUE(appendToChatLog(*files, kLog, R"([{"ID": 40, "the_Msg": "spaced"}])"));
  appendRows(0, 1500);
  const ChatLog before = readChatLog(*files, kLog);
  const ChatLogRows rows = ChatLogRows::read(*files, kLog, nanoseconds(0));
  ASSERT_LT(rows.heldBytes(), logText().size());
  appendRows(1500, 1510);  // the open thread's fetches
  ASSERT_TRUE(appendToChatLog(*files, kLog, R"([{"ID":41,"the_Msg":"merged [as JSON]"}])"));
  ASSERT_EQ(rows.size(), before.rows.size());
  for (std::size_t i : {std::size_t{0}, std::size_t{700}, std::size_t{1}, rows.size() - 1}) {
    auto row = rows.row(i);
    ASSERT_TRUE(row) << i;
    EXPECT_EQ(row->content, before.rows[i].content) << i;
  }
}

// A log read in parts and then changed in a way that is not an append (a block that deletes it
// before a fetch writes a new one, a deletion, another writer's log in its place, rows
// rewritten) never gives another version's row in this one's place: the rows say so, and the
// reader reads again. An append still gives the same rows. Read whole (no index), every row is
// held and stays the version read.
TEST_F(ChatLogIndexTest, AChangeThatIsNotAnAppendIsFoundWhileReadingParts) {
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool append;
  };
  const std::vector<Change> changes = {
      {"a fetch appended", [this] { appendRows(2000, 2010); }, true},
      {"blocked, then a new row fetched",
       [this] {
         removeChatLog(*files, kLog);
         ASSERT_TRUE(appendToChatLog(*files, kLog, R"([{"ID":90,"the_Msg":"from B"}])"));
       },
       false},
      {"deleted", [this] { removeChatLog(*files, kLog); }, false},
      {"replaced by another writer's",
       [this] {
         std::string other = "[";
         for (int i = 0; i < 2500; ++i) {
           other += (i ? "," : "") + std::string(R"({"ID":)") + std::to_string(i) +
                    R"(,"the_Msg":"other )" + std::to_string(i) + "\"}";
         }
         ASSERT_TRUE(files->writeAtomic(Folder::Documents, chatLogPath(kLog), other + "]"));
       },
       false},
      {"its last rows rewritten",
       [this] {
         std::string text = logText();
         text.replace(text.rfind("message 1999"), 12, "message 1990");
         ASSERT_TRUE(files->writeAtomic(Folder::Documents, chatLogPath(kLog), text));
       },
       false},
  };
  for (const bool withIndex : {true, false}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(change.name) + (withIndex ? ", by the index" : ", read whole"));
      removeChatLog(*files, kLog);
      appendRows(0, 2000);
      const ChatLog before = readChatLog(*files, kLog);
      if (!withIndex) forgetRowSpans(*files, kLog);
      const ChatLogRows rows = ChatLogRows::read(*files, kLog, nanoseconds(0));
      ASSERT_EQ(rows.heldBytes() < logText().size(), withIndex);
      change.apply();
      ASSERT_FALSE(HasFatalFailure());
      const bool gives = change.append || !withIndex;
      for (std::size_t i : {std::size_t{0}, std::size_t{5}, std::size_t{1000}, rows.size() - 1}) {
        auto row = rows.row(i);
        ASSERT_EQ(static_cast<bool>(row), gives) << "row " << i;
        if (row) {
          EXPECT_EQ(row->content, before.rows[i].content) << "row " << i;
        }
      }
      EXPECT_EQ(rows.replaced(), !gives);
    }
  }
}

TEST_F(ChatLogIndexTest, RemovingALogRemovesItsIndex) {
  appendRows(0, 3);
  ASSERT_TRUE(files->exists(Folder::Temporary, kIndex));
  removeChatLog(*files, kLog);
  EXPECT_FALSE(files->exists(Folder::Documents, chatLogPath(kLog)));
  EXPECT_FALSE(files->exists(Folder::Temporary, kIndex));
  EXPECT_EQ(ChatLogRows::read(*files, kLog, nanoseconds(0)).state(), ChatLog::State::Missing);
}

}  // namespace
}  // namespace velk
