// Rows built only near the visible part of a scroll view: what exists follows the view, taps
// and the listed objects see the rows on screen, and heights other than guessed move nothing
// the member sees, land scrolls where they were asked to and leave no gaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/stage_query.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

constexpr double kViewTop = 400, kViewHeight = 1000;

class LazyRowsTest : public ::testing::Test {
 protected:
  // A 1000 x 1000 view with its top-left at (40, 400); rows from content y 100.
  void SetUp() override {
    view = newScrollView(sim.stage.root(),
                         {.x = 40, .y = kViewTop, .width = 1000, .height = kViewHeight});
    view->setAnchor(0, 0);
    rows = std::make_unique<LazyRows>(*view, 100);
  }
  // `count` rows guessed at `guess`, each really `height(i)` high; a tap on one records it.
  void addRows(int count, double guess, std::function<double(int)> height) {
    realHeight = height;
    for (int i = 0; i < count; ++i) {
      const int index = static_cast<int>(rows->size());
      rows->append(guess, [this, index, height](Group& row) {
        ++builds;
        const double h = height(index);
        Rect* r = newRect(row, 500, h / 2, 1000, h - 10);
        r->setId("row" + std::to_string(index));
        r->setOnTap([this, index] { return tapped = index, true; });
        return h;
      });
    }
  }
  // Canvas y of a built row's top.
  double canvasTop(std::size_t index) {
    Group* g = rows->builtRow(index);
    return g ? g->canvasTransform().map({0, 0}).y : -1;
  }
  std::vector<int> shownRows() {
    std::vector<int> out;
    for (DisplayObject* o : shownObjects(sim.stage)) {
      if (o->id().rfind("row", 0) == 0) out.push_back(std::stoi(o->id().substr(3)));
    }
    return out;
  }
  // Every built row starts where the built one before it ends, the first at the list's top.
  void expectNoGaps() {
    if (Group* first = rows->builtRow(0)) {
      EXPECT_NEAR(first->y(), 100, 1e-6);
    }
    for (std::size_t i = 1; i < rows->size(); ++i) {
      Group* g = rows->builtRow(i);
      Group* before = rows->builtRow(i - 1);
      if (!g || !before) continue;
      EXPECT_NEAR(g->y(), before->y() + realHeight(static_cast<int>(i - 1)), 1e-6) << i;
    }
  }

  SimPlatform sim;
  ScrollView* view = nullptr;
  std::unique_ptr<LazyRows> rows;
  std::function<double(int)> realHeight;
  int builds = 0;
  int tapped = -1;
};

TEST_F(LazyRowsTest, OnlyRowsNearTheViewExistAndTheyFollowTheScroll) {
  addRows(10000, 100, [](int) { return 100.0; });
  sim.stage.settle();
  const auto nearTop = rows->builtCount();
  EXPECT_GT(nearTop, 10u);
  EXPECT_LT(nearTop, 40u) << "the view and a margin, not the list";
  EXPECT_DOUBLE_EQ(view->contentHeight(), 100 + 10000 * 100) << "rows not built count too";
  // Rows 0..8 fill the view; row 9 begins at its bottom edge.
  std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(shownRows(), expected);
  for (DisplayObject* o : shownObjects(sim.stage)) {
    EXPECT_NE(o->parent(), &view->content()) << "the rows' own groups are not listed";
  }

  view->scrollToPosition(0, 500000);
  sim.stage.settle();
  EXPECT_EQ(rows->builtRow(3), nullptr) << "far rows go";
  EXPECT_LT(rows->builtCount(), 40u);
  ASSERT_NE(rows->builtRow(4999), nullptr);
  EXPECT_DOUBLE_EQ(canvasTop(4999), kViewTop + 100 + 4999 * 100 - 500000);

  // A tap finds the row under the finger without any settle beforehand.
  view->scrollToPosition(0, 700000);
  EXPECT_TRUE(sim.stage.tap(500, kViewTop + 50));
  EXPECT_EQ(tapped, 6999);
  view->scrollTo(ScrollView::Edge::Top);
  EXPECT_TRUE(sim.stage.tap(500, kViewTop + 150));
  EXPECT_EQ(tapped, 0) << "a row comes back when scrolled to again";
}

TEST_F(LazyRowsTest, ScrollToTheBottomLandsOnTheRealBottomWhateverTheGuesses) {
  struct Case {
    const char* name;
    double guess;
    std::function<double(int)> height;
  };
  const std::vector<Case> cases = {
      {"taller than guessed", 100, [](int i) { return 150.0 + (i % 7) * 20; }},
      {"shorter than guessed", 300, [](int i) { return 80.0 + (i % 5) * 10; }},
      {"some empty", 120, [](int i) { return i % 4 == 0 ? 0.0 : 130.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != &cases.front()) SetUp();
    addRows(3000, c.guess, c.height);
    rows->setTrailingSpace(100);
    view->scrollTo(ScrollView::Edge::Bottom, 500);
    sim.clock.advance(600);
    sim.stage.settle();
    const double lastBottom = canvasTop(2999) + c.height(2999);
    EXPECT_NEAR(lastBottom + 100, kViewTop + kViewHeight, 1e-6) << "the last row at the bottom";
    EXPECT_NEAR(view->scrollY(), view->contentHeight() - kViewHeight, 1e-6);
    expectNoGaps();
    rows.reset();
    view->removeSelf();
    sim.clock.runUntilIdle();
  }
}

TEST_F(LazyRowsTest, RowsBuiltAboveWhatIsShownMoveNothingOnScreenAndTheTopComesOutRight) {
  addRows(2000, 100, [](int i) { return 140.0 + (i % 3) * 30; });
  view->scrollTo(ScrollView::Edge::Bottom);
  sim.stage.settle();
  // Drag up row by row; the row under a fixed point moves with the finger only.
  for (int step = 0; step < 40; ++step) {
    const std::vector<int> before = shownRows();
    ASSERT_FALSE(before.empty());
    const std::size_t watched = static_cast<std::size_t>(before.back());
    const double top = canvasTop(watched);
    view->dragBy(0, 250);
    sim.stage.settle();
    ASSERT_NE(rows->builtRow(watched), nullptr);
    EXPECT_NEAR(canvasTop(watched), top + 250, 1e-6) << "step " << step;
  }
  view->scrollTo(ScrollView::Edge::Top);
  sim.stage.settle();
  EXPECT_NEAR(canvasTop(0), kViewTop + 100, 1e-6) << "the first row back at the list's top";
  expectNoGaps();
  EXPECT_TRUE(sim.stage.tap(500, kViewTop + 100 + 140 + 5));
  EXPECT_EQ(tapped, 1);
}

TEST_F(LazyRowsTest, KeptRowsAreBuiltAtOnceAndStay) {
  addRows(500, 100, [](int) { return 100.0; });
  Rect* waiting = nullptr;
  rows->append(
      60,
      [&](Group& row) {
        waiting = newRect(row, 500, 30, 1000, 60);
        return 60.0;
      },
      /*kept=*/true);
  ASSERT_NE(waiting, nullptr);
  Ref<Rect> kept = waiting;
  sim.stage.settle();
  view->scrollTo(ScrollView::Edge::Top);
  sim.stage.settle();
  EXPECT_TRUE(kept) << "never released";
  EXPECT_EQ(rows->builtRow(300), nullptr);
  view->scrollTo(ScrollView::Edge::Bottom);
  sim.stage.settle();
  EXPECT_NEAR(kept->canvasBounds().y + kept->canvasBounds().h, kViewTop + kViewHeight, 1e-6);
}

TEST_F(LazyRowsTest, OutlivingTheViewOrLosingItsRowsIsHarmless) {
  addRows(100, 100, [](int) { return 100.0; });
  sim.stage.settle();
  view->content().clear();  // the screen empties the view
  sim.stage.settle();
  view->scrollToPosition(0, 10);
  EXPECT_TRUE(sim.stage.tap(500, kViewTop + 150)) << "rows come back";
  view->removeSelf();
  sim.clock.runUntilIdle();
  addRows(5, 100, [](int) { return 100.0; });
  sim.stage.settle();
  EXPECT_EQ(rows->builtCount(), 0u);
  rows.reset();
}

}  // namespace
}  // namespace velk
