// Scroll views clip what they show and what can be tapped, scroll within their content, and
// follow drags.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/stage_query.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

class ScrollTest : public ::testing::Test {
 protected:
  // A 1000 x 1000 view with its top-left at (40, 400), holding 20 rows of 200.
  void SetUp() override {
    view = newScrollView(sim.stage.root(), {.x = 40, .y = 400, .width = 1000, .height = 1000});
    view->setAnchor(0, 0);
    for (int i = 0; i < 20; ++i) {
      Rect* row = newRect(view->content(), 500, 100 + 200 * i, 1000, 180);
      row->setOnTap([this, i] { return tapped = i, true; });
      rows.push_back(row);
    }
  }
  SimPlatform sim;
  ScrollView* view = nullptr;
  std::vector<Rect*> rows;
  int tapped = -1;
};

TEST_F(ScrollTest, ContentCoordinatesStartAtTheViewsTopLeft) {
  EXPECT_DOUBLE_EQ(view->contentHeight(), 20 * 200 - 10);
  CanvasRect first = rows[0]->canvasBounds();
  EXPECT_DOUBLE_EQ(first.x, 40);
  EXPECT_DOUBLE_EQ(first.y, 410);
}

TEST_F(ScrollTest, ClippedRowsAreNeitherShownNorTappable) {
  // Row 5 lies at content y 1010..1190, below the view's bottom (1000).
  sim.stage.tap(500, 400 + 1100);
  EXPECT_EQ(tapped, -1);
  EXPECT_TRUE(isEmpty(rows[5]->visibleBounds()));
  auto shown = shownObjects(sim.stage);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), rows[5]), 0);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), rows[4]), 1) << "partly visible counts";
  view->scrollToPosition(0, 600);
  sim.stage.tap(500, 400 + 1100 - 600);
  EXPECT_EQ(tapped, 5);
}

TEST_F(ScrollTest, ScrollToClampsAndAnimates) {
  view->scrollTo(ScrollView::Edge::Bottom, 500);
  EXPECT_DOUBLE_EQ(view->scrollY(), 0) << "animated, not at once";
  sim.clock.advance(500);
  EXPECT_DOUBLE_EQ(view->scrollY(), 3990 - 1000);
  view->scrollToPosition(0, 99999);
  EXPECT_DOUBLE_EQ(view->scrollY(), 2990);
  view->scrollToPosition(0, -50);
  EXPECT_DOUBLE_EQ(view->scrollY(), 0);
  EXPECT_DOUBLE_EQ(view->scrollX(), 0) << "content exactly as wide as the view";
}

TEST_F(ScrollTest, DragScrollsAndEndsWithoutTap) {
  int dragEnds = 0;
  view->setOnDragEnded([&] { ++dragEnds; });
  sim.stage.pointerDown({500, 1300});
  sim.stage.pointerMove({500, 1000});
  sim.stage.pointerUp({500, 900});
  EXPECT_DOUBLE_EQ(view->scrollY(), 400);
  EXPECT_EQ(dragEnds, 1);
  EXPECT_EQ(tapped, -1) << "a drag is not a tap";
  // A short press is a tap at the down point.
  sim.stage.pointerDown({500, 500});
  sim.stage.pointerUp({505, 505});
  EXPECT_EQ(tapped, 2);  // content y 500 is row 2
}

TEST_F(ScrollTest, DisabledAxisStaysPut) {
  ScrollView* fixed = newScrollView(
      sim.stage.root(),
      {.x = 540, .y = 960, .width = 200, .height = 200, .verticalScrollDisabled = true});
  newRect(fixed->content(), 200, 400, 400, 800);
  fixed->scrollToPosition(100, 300);
  EXPECT_DOUBLE_EQ(fixed->scrollX(), 100);
  EXPECT_DOUBLE_EQ(fixed->scrollY(), 0);
}

}  // namespace
}  // namespace velk
