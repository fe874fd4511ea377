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
