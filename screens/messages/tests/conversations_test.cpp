// The conversation list's two sources: the unread reply and the chat logs on the device.
#include "screens/messages/conversations.h"

#include <gtest/gtest.h>

#include "core/chat_log.h"
#include "core/conversation_index.h"
#include "core/wire/local_files.h"
#include "platform/sim/sim_platform.h"
#include "shared/codec.h"

namespace velk::messages {
namespace {

TEST(Conversations, UnreadRowsInReplyOrder) {
  Json rows =
      Json::parse(R"([{"Sender_ID":12,"User_Name":"A","TheCount":3},{"User_Name":"nobody"},7])");
  // Goes in before the bare 7, so the reply holds 12, a row without an id, 9 and a number. It also
  // covers an id sent as text and a name in codec form, which must come out readable.
  rows.insert(rows.begin() + 2, Json{{"Sender_ID", "9"}, {"User_Name", unClean("Hala's")}});
  auto list = unreadConversations(rows);
  ASSERT_EQ(list.size(), 2u) << "elements without Sender_ID add no row";
  EXPECT_EQ(list[0].label(), "ID. 12 - A");
  EXPECT_EQ(list[0].countText(), "(3)");
  EXPECT_EQ(list[0].chatLogFile, "12.chat.velk");
  EXPECT_EQ(list[1].memberId, "9");
  EXPECT_EQ(list[1].name, "Hala's");
  // An object in place of the array gives an empty list, not a failure.
  EXPECT_TRUE(unreadConversations(Json::parse("{}")).empty());
}

TEST(Conversations, StoredRowsFromTheLogFolder) {
  SimPlatform sim;
  EXPECT_TRUE(storedConversations(sim.files).empty()) << "no folder yet";
  ensureMessagesFolder(sim.files);
  EXPECT_TRUE(storedConversations(sim.files).empty());
  // Two logs, a foreign file and the leftover of an unfinished write. With the directory made
  // below, five entries lie in the folder and three become rows: the leftover and the directory
  // are passed over.
  for (const char* name : {"5.chat.velk", "9.chat.velk", "notes.txt", "9.chat.velk.tmp77_3"}) {
    sim.files.writeAtomic(Folder::Documents, chatLogPath(name), "[]");
  }
  sim.files.makeDirectory(Folder::Documents, "messages/sub");
  auto list = storedConversations(sim.files);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].label(), "ID. 5");
  EXPECT_EQ(list[0].countText(), "");
  EXPECT_EQ(list[1].memberId, "9");
  EXPECT_EQ(list[1].chatLogFile, "9.chat.velk");
  EXPECT_EQ(list[2].memberId, "notes.txt") << "a foreign file keeps its whole name";
  EXPECT_FALSE(anyPhotoCached(sim.files, list));
  // The photo is matched by the member's id in its name, here the row of member 9.
  sim.files.writeAtomic(Folder::Temporary, "client_9.jpg", "x");
  EXPECT_TRUE(anyPhotoCached(sim.files, list));
}

// Stored conversations carry the name kept with them and list the log that grew last first;
// logs that have not grown since are listed after them by id as a number, not as text.
TEST(Conversations, StoredRowsAreNamedAndNewestFirst) {
  SimPlatform sim;
  ensureMessagesFolder(sim.files);
  // Ids chosen so that the two orders differ: as text they sort 1, 100, 2, 202, as numbers 1, 2,
  // 100, 202.
  for (const char* id : {"1", "100", "2", "202"}) {
    sim.files.writeAtomic(Folder::Documents, chatLogPath(chatLogFileName(id)), "[]");
  }
  // Reads the folder and the index afresh at each call, so each check sees the appends made just
  // before it.
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& row : storedConversations(sim.files)) out.push_back(row.memberId);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "100", "202"}));

  // The same row goes into every log: the order follows the file that grew, not the ids inside the
  // row.
  const std::string row = R"([{"ID":1,"the_Msg":"hi","Sender_ID":2,"User_ID":42}])";
  ASSERT_TRUE(appendToChatLog(sim.files, chatLogFileName("100"), row));
  ASSERT_TRUE(appendToChatLog(sim.files, chatLogFileName("2"), row));
  EXPECT_EQ(ids(), (std::vector<std::string>{"2", "100", "1", "202"}));
  // A log that is already listed moves back to the front and is not listed twice.
  ASSERT_TRUE(appendToChatLog(sim.files, chatLogFileName("100"), row));
  EXPECT_EQ(ids(), (std::vector<std::string>{"100", "2", "1", "202"}));

  // The order is now 100, 2, 1, 202, hence the places 3 and 1 below. An empty name counts as none,
  // so member 2 falls back to the bare id.
  rememberConversationNames(sim.files, {{"202", "Sara"}, {"2", ""}});
  const auto list = storedConversations(sim.files);
  EXPECT_EQ(list[3].label(), "ID. 202 - Sara");
  EXPECT_EQ(list[1].label(), "ID. 2") << "no name known yet";
  EXPECT_EQ(conversationTitle(sim.files, "202"), "Sara");
  EXPECT_EQ(conversationTitle(sim.files, "2"), "ID. 2");

  // An unreadable index loses the names and the order, never a conversation.
  sim.files.writeAtomic(Folder::Documents, kConversationIndexFile, "{not json");
  EXPECT_EQ(ids(), (std::vector<std::string>{"1", "2", "100", "202"}));
  // An append after the damage must succeed and count again: 202, last by id, comes first.
  ASSERT_TRUE(appendToChatLog(sim.files, chatLogFileName("202"), row));
  EXPECT_EQ(ids().front(), "202");
}

}  // namespace
}  // namespace velk::messages
