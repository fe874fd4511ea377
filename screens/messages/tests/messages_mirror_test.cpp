// In Arabic the messages screen is the mirror image of the English one: the conversation rows,
// the thread's controls and its input bar with the native box; the back arrow and the send
// arrow turn with it.
#include <gtest/gtest.h>

#include "messages_fixture.h"
#include "screens/testkit/mirror_check.h"

namespace velk::testing {
namespace {

class MessagesMirrorTest : public MessagesScreenTest {
 protected:
  // The list and then the thread with member 12, as laid out in the language `langId`.
  std::pair<ShownLayout, ShownLayout> listAndThread(const char* langId) {
    state().languageId = langId;
    service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
    service.serve(kThreadFetch, "[]");
    service.serve(kMarkRead, "ok");
    open();
    ShownLayout list = shownLayout(sim);
    EXPECT_TRUE(tapId("messages.row.12"));
    sim.clock.advance(1200);
    return {list, shownLayout(sim)};
  }
};

TEST_F(MessagesMirrorTest, ListRowsThreadAndInputBarAreMirroredInArabic) {
  const auto [englishList, englishThread] = listAndThread("229");
  const auto [arabicList, arabicThread] = listAndThread(kLangRightToLeft);
  expectMirrored(englishList, arabicList, {"messages.back", "messages.row.12"});
  expectMirrored(englishThread, arabicThread,
                 {"messages.back", "messages.send", "field:messages.box"});
  // Arrows point along the reading direction: their pixels turn with the screen.
  for (const char* arrow : {"messages.back", "messages.send"}) {
    ASSERT_TRUE(byId(arrow)) << arrow;
    EXPECT_LT(byId(arrow)->canvasTransform().a, 0) << arrow;
  }
}

}  // namespace
}  // namespace velk::testing

namespace velk::testing {
namespace {

// The echo of a sent message (the device's clock) and a fetched row (the service's clock, 3
// hours ahead of UTC) of the same minute read alike, in the device's zone, with no English
// day or month names, also in Arabic.
TEST_F(MessagesScreenTest, EveryRowsTimeShowsInOneFormInTheDevicesZone) {
  state().serviceHourDifference = 3;
  sim.clock.setUtcOffsetMinutes(60);  // the sim's wall clock reads 2026-03-09 14:05:30 local
  state().languageId = kLangRightToLeft;
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, R"([{"ID":40,"the_Msg":"hello","Sender_ID":12,"User_ID":42,)"
                              R"("Sent_Date":"2026-03-09 16:05:10","Msg_Type":1}])");
  service.serve(kMarkRead, "ok");
  service.serve("/insertMsg", R"([{"F1":1}])");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  ASSERT_TRUE(sim.ui.type("messages.box", "hi"));
  ASSERT_TRUE(tapId("messages.send"));
  sim.clock.advance(1000);
  // 16:05 at the service is 13:05 UTC, 14:05 on this device; the echo was written at 14:05.
  EXPECT_EQ(sim.findAll("2026-03-09 14:05").size(), 2u);
  // What is stored stays as each clock wrote it.
  const std::string stored = log("12");
  EXPECT_NE(stored.find("2026-03-09 16:05:10"), std::string::npos) << stored;
  EXPECT_NE(stored.find("Mon Mar  9 14:05"), std::string::npos) << stored;
}

}  // namespace
}  // namespace velk::testing
