// The conversation list's two sources: the unread reply and the chat logs on the device.
#include "screens/messages/conversations.h"

#include <gtest/gtest.h>

#include "core/chat_log.h"
#include "core/local_files.h"
#include "platform/sim/sim_platform.h"
#include "shared/codec.h"

namespace velk::messages {
namespace {

TEST(Conversations, UnreadRowsInReplyOrder) {
  Json rows =
      Json::parse(R"([{"Sender_ID":12,"User_Name":"A","TheCount":3},{"User_Name":"nobody"},7])");
  rows.insert(rows.begin() + 2, Json{{"Sender_ID", "9"}, {"User_Name", unClean("Hala's")}});
  auto list = unreadConversations(rows);
  ASSERT_EQ(list.size(), 2u) << "elements without Sender_ID add no row";
  EXPECT_EQ(list[0].label(), "ID. 12 - A");
  EXPECT_EQ(list[0].countText(), "(3)");
  EXPECT_EQ(list[0].chatLogFile, "12.chat.velk");
  EXPECT_EQ(list[1].memberId, "9");
  EXPECT_EQ(list[1].name, "Hala's");
  EXPECT_TRUE(unreadConversations(Json::parse("{}")).empty());
}

TEST(Conversations, StoredRowsFromTheLogFolder) {
  SimPlatform sim;
  EXPECT_TRUE(storedConversations(sim.files).empty()) << "no folder yet";
  mkDirChk(sim.files);
  EXPECT_TRUE(storedConversations(sim.files).empty());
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
  sim.files.writeAtomic(Folder::Temporary, "client_9.jpg", "x");
  EXPECT_TRUE(anyPhotoCached(sim.files, list));
}

}  // namespace
}  // namespace velk::messages
