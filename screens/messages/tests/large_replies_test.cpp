// The messages screen under replies that are merely large or meant to freeze it: a thread
// reply of thousands of long rows, a text of a megabyte without a space (fetched, and stored in
// the log), and an unread list of 100,000 conversations. Each is taken, stored and laid out
// only as far as the screen shows it; what is left waits on the service for the next fetch.
#include <gtest/gtest.h>

#include "screens/messages/tests/messages_fixture.h"

namespace velk::testing {
namespace {

std::string threadRows(int count, const std::string& text) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    out += (i ? ",{\"ID\":" : "{\"ID\":") + std::to_string(1000 + i) + ",\"the_Msg\":\"" + text +
           "\",\"Sender_ID\":12,\"User_ID\":42,\"Sent_Date\":\"2027-01-03 18:45:56\","
           "\"Msg_Type\":1}";
  }
  return out + "]";
}

class LargeReplies : public MessagesScreenTest {};

TEST_F(LargeReplies, ALongThreadReplyIsTakenInSlicesMarkedReadAsFarAsTaken) {
  openThread12(threadRows(2000, std::string(7900, 'x')));
  auto marks = bodiesWith(kMarkRead, "QueryValueU");
  ASSERT_EQ(marks.size(), 1u);
  // The first slice's last row is 1199: the rows after it stay unread for the next fetch.
  EXPECT_NE(marks[0].find("ID<=1199 "), std::string::npos) << marks[0];
  auto stored = ChatLogRows::read(sim.files, "12.chat.velk");
  EXPECT_EQ(stored.size(), 200u);
  EXPECT_LT(log("12").size(), 200u * 8100);
}

TEST_F(LargeReplies, AMegabyteTextIsLaidOutAsFarAsABubbleShowsFetchedOrStored) {
  const std::string text(1 << 20, 'x');
  sim.textMetrics.resetCounts();
  openThread12(threadRows(1, text));
  sim.stage.settle();
  EXPECT_LT(sim.textMetrics.longestMeasured(), 100000u);
  // Stored whole, as the service sent it; the next opening lays out as little.
  EXPECT_GT(log("12").size(), text.size());
  ASSERT_TRUE(tapId("messages.back") || sim.system.pressBack());
  sim.clock.advance(1500);
  sim.textMetrics.resetCounts();
  service.serve(kThreadFetch, "[]");
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  sim.stage.settle();
  EXPECT_TRUE(byId("messages.bubble"));
  EXPECT_LT(sim.textMetrics.longestMeasured(), 100000u);
}

TEST_F(LargeReplies, AnUnreadListOfAHundredThousandListsTheFirstConversations) {
  std::string unread = "[";
  for (int i = 0; i < 100000; ++i) {
    unread += (i ? ",{\"Sender_ID\":" : "{\"Sender_ID\":") + std::to_string(1000 + i) +
              ",\"User_Name\":\"Member\",\"TheCount\":1}";
  }
  service.serve(kUnreadList, unread + "]");
  open();
  EXPECT_TRUE(byId("messages.row.1000"));
  EXPECT_TRUE(byId("messages.row.1199"));
  EXPECT_FALSE(byId("messages.row.1200"));
}

}  // namespace
}  // namespace velk::testing
