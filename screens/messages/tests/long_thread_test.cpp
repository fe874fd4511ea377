// A thread whose log is long: only the rows near the view exist, it opens on its last rows,
// earlier rows come back as the member drags up to them, and a tap reaches the row under the
// finger. Checked on what the control interface lists (the shown objects), for a log read and
// checked whole and for one its index vouches for (only its last rows read at opening, the rest
// in parts as they come into view).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/chat_log.h"
#include "core/wire/message_rows.h"
#include "engine/engine.h"
#include "screens/testkit/sim_app.h"

namespace velk::testing {
namespace {

constexpr int kRows = 3000;

class LongThreadTest : public SimApp, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    start();
    state().user.id = "42";
    sim.files.makeDirectory(Folder::Documents, "messages");
    // Texts "row <i>", every fifth of two lines, both sides; every tenth row emote
    // <i % 31 + 1>.
    std::string log = "[";
    for (int i = 0; i < kRows; ++i) {
      std::string content = "row " + std::to_string(i);
      if (i % 5 == 0) content += " and a few more words to wrap the line";
      const bool emote = i % 10 == 5;
      if (emote) content = std::to_string(i % 31 + 1);
      std::string row = wire::ownRowText(content, i % 2 ? "42" : "12", i % 2 ? "12" : "42",
                                         "d" + std::to_string(i), emote ? "4" : "1");
      if (i) log += ',';
      log.append(row, 1, row.size() - 2);
    }
    writeDoc("messages/12.chat.velk", log + "]");
    if (GetParam()) {
      // A log older than its index, as after an earlier opening: the index vouches for it.
      std::this_thread::sleep_for(kStampTrustGap + std::chrono::milliseconds(50));
      ChatLogRows::read(sim.files, "12.chat.velk");
      ASSERT_LT(ChatLogRows::read(sim.files, "12.chat.velk").heldBytes(), log.size() / 10);
    }
    service.serve("from MsgsV", R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
    service.serve("Msg_Type from User_Messages", "[]");
    sim.scenes.gotoScene("messages");
    sim.clock.advance(600);
    ASSERT_TRUE(tapId("messages.row.12"));
    sim.clock.advance(1200);
    thread = dynamic_cast<ScrollView*>(byId("messages.thread"));
    ASSERT_TRUE(thread);
  }
  // The texts "row <i>" shown now, in draw order.
  std::vector<int> shownRows() {
    std::vector<int> out;
    for (DisplayObject* o : shownObjects(sim.stage)) {
      const std::string t = o->shownText();
      if (o->kind() == Kind::Text && t.rfind("row ", 0) == 0) {
        out.push_back(std::stoi(t.substr(4)));
      }
    }
    return out;
  }
  std::size_t objectsInThread() {
    std::size_t n = 0;
    countIn(thread->content(), n);
    return n;
  }
  static void countIn(const Group& g, std::size_t& n) {
    for (std::size_t i = 0; i < g.numChildren(); ++i) {
      ++n;
      if (auto* child = dynamic_cast<const Group*>(g.child(i))) countIn(*child, n);
    }
  }
  // Drags the thread down by `dy` canvas units in steps, as a finger would.
  void dragDown(double dy) {
    const CanvasRect box = thread->canvasBounds();
    const double x = box.x + box.w / 2, y = box.y + 100;
    sim.stage.pointerDown({x, y});
    for (int i = 1; i <= 8; ++i) sim.stage.pointerMove({x, y + dy * i / 8});
    sim.stage.pointerUp({x, y + dy});
  }

  ScrollView* thread = nullptr;
};

TEST_P(LongThreadTest, OpensOnTheLastRowsWithOnlyTheRowsNearTheViewBuilt) {
  const std::vector<int> rows = shownRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back(), kRows - 1) << "scrolled to the bottom";
  EXPECT_LT(rows.front(), kRows - 2) << "a screenful of rows";
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1], rows[i]) << "in order";
  EXPECT_LT(objectsInThread(), 400u) << "the rows near the view, not the whole log";
  EXPECT_NEAR(thread->scrollY(), thread->contentHeight() - thread->height(), 1e-6);
  // The last bubble stands above the bottom edge, clear by the spacer and the row gap.
  DisplayObject* last = nullptr;
  for (DisplayObject* o : shownObjects(sim.stage)) {
    if (o->shownText().rfind("row " + std::to_string(kRows - 1), 0) == 0) last = o;
  }
  ASSERT_TRUE(last);
  const CanvasRect view = thread->canvasBounds();
  EXPECT_LT(last->canvasBounds().y + last->canvasBounds().h, view.y + view.h - 100);
}

TEST_P(LongThreadTest, EarlierRowsComeBackInOrderAsTheMemberDragsUpAndTapsHitThem) {
  int earliest = kRows;
  for (int step = 0; step < 60; ++step) {
    dragDown(900);
    const std::vector<int> rows = shownRows();
    ASSERT_FALSE(rows.empty()) << "step " << step;
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LT(rows[i - 1], rows[i]);
    EXPECT_LT(rows.front(), earliest) << "each drag shows earlier rows";
    earliest = rows.front();
  }
  EXPECT_LT(objectsInThread(), 600u) << "rows that left the view went";

  thread->scrollTo(ScrollView::Edge::Top);
  const std::vector<int> top = shownRows();
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), 0) << "the log's first row at the top";
  // Row 5 is emote 6: a tap on its thumbnail plays that emote.
  dragDown(-700);
  DisplayObject* thumb = byId("messages.emote.6");
  ASSERT_TRUE(thumb);
  const CanvasRect box = thumb->visibleBounds();
  ASSERT_GT(box.w, 0);
  ASSERT_TRUE(sim.stage.tap(box.x + box.w / 2, box.y + box.h / 2));
  EXPECT_TRUE(byId("messages.emoteAnimation"));
}

// Member 12 writes again after the block, and the poll fetches the row into a new log. Read in
// parts, the history finds that its log was replaced and is drawn again from the new one; read
// whole, it keeps the rows it holds. Either way the new message is shown once, below, never in
// the place of an old row.
TEST_P(LongThreadTest, AfterABlockTheHistoryNeverShowsTheNewLogsRowsInPlaceOfItsOwn) {
  ASSERT_TRUE(tapId("messages.block"));
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.runUntilIdle();
  ASSERT_TRUE(sim.ui.press(0));
  service.serve("Msg_Type from User_Messages",
                {SimResponse::text(R"([{"ID":9001,"the_Msg":"after the block","Sender_ID":12,)"
                                   R"("User_ID":42,"Sent_Date":"d","Msg_Type":1}])"),
                 SimResponse::text("[]")});
  state().unreadMessageCount = 1;
  sim.clock.advance(12000);
  state().unreadMessageCount = 0;
  ASSERT_TRUE(readDoc("messages/12.chat.velk"));
  auto newRows = [this] {
    int n = 0;
    for (DisplayObject* o : shownObjects(sim.stage)) n += o->shownText() == "after the block";
    return n;
  };
  thread->scrollTo(ScrollView::Edge::Top);
  sim.clock.advance(600);
  const std::vector<int> top = shownRows();
  if (GetParam()) {
    EXPECT_TRUE(top.empty()) << "the deleted history is not drawn";
    EXPECT_EQ(newRows(), 1);
  } else {
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), 0);
    EXPECT_EQ(newRows(), 0) << "the new row is not at the top";
    thread->scrollTo(ScrollView::Edge::Bottom);
    EXPECT_EQ(newRows(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, LongThreadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "ByItsIndex" : "ReadWhole";
                         });

}  // namespace
}  // namespace velk::testing
