// A mirrored group shows its children as their mirror image: places and anchors turn across
// the group's width, taps follow what is shown, and the pixels of images and texts stay as drawn.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

constexpr double kW = Stage::kCanvasWidth;

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = newGroup(sim.stage.root());
    screen->setMirrorWidth(kW);
  }
  SimPlatform sim;
  Group* screen = nullptr;
};

TEST_F(MirrorTest, PlacesAndHorizontalAnchorsTurnAcrossTheScreen) {
  struct Case {
    double anchorX;
    double left;  // canvas left edge of a 200-wide box at x = 100
  } cases[] = {
      {0, kW - 100 - 200},  // starts at 100 from the left -> ends 100 from the right
      {0.5, kW - 100 - 100},
      {1, kW - 100},
  };
  for (const Case& c : cases) {
    Rect* r = newRect(*screen, 100, 300, 200, 50);
    r->setAnchor(c.anchorX, 0.5);
    const CanvasRect b = r->canvasBounds();
    EXPECT_DOUBLE_EQ(b.x, c.left) << "anchor " << c.anchorX;
    EXPECT_DOUBLE_EQ(b.w, 200);
    EXPECT_DOUBLE_EQ(b.y, 275) << "vertical places stay";
    // The object keeps the place it was given; only what is shown turns.
    EXPECT_DOUBLE_EQ(r->x(), 100);
    EXPECT_DOUBLE_EQ(r->anchorX(), c.anchorX);
    r->removeSelf();
  }
}

TEST_F(MirrorTest, ImagesAndTextsKeepTheirPixelsArrowsTurn) {
  Image* photo = newImage(*screen, "images/general/photo.png", 200, 100);
  photo->setAnchor(0, 0.5);
  photo->setPosition(40, 500);
  Text* label = newText(*screen, {.text = "abc", .x = 40, .y = 700});
  Image* arrow = newImage(*screen, "images/home/back.png", 90, 90);
  arrow->setAnchor(0, 0.5);
  arrow->setPosition(40, 900);
  arrow->setTurnsWithMirror(true);
  Rect* shape = newRect(*screen, 40, 1100, 80, 80);

  // A positive x scale on the canvas: the pixels read left to right as drawn.
  EXPECT_GT(photo->canvasTransform().a, 0);
  EXPECT_GT(label->canvasTransform().a, 0);
  EXPECT_LT(arrow->canvasTransform().a, 0);
  // Either way the box is at the mirrored place.
  EXPECT_DOUBLE_EQ(photo->canvasBounds().x, kW - 40 - 200);
  EXPECT_DOUBLE_EQ(arrow->canvasBounds().x, kW - 40 - 90);
  EXPECT_DOUBLE_EQ(shape->canvasBounds().x, kW - 40 - 40);
  EXPECT_TRUE(photo->mirrored());
  EXPECT_FALSE(screen->mirrored()) << "the mirroring group itself sits where it is";
}

TEST_F(MirrorTest, TextAlignmentFollowsTheLanguage) {
  struct Case {
    TextAlign given, shown;
  } cases[] = {{TextAlign::Left, TextAlign::Right},
               {TextAlign::Right, TextAlign::Left},
               {TextAlign::Center, TextAlign::Center}};
  Group& plain = *newGroup(sim.stage.root());
  for (const Case& c : cases) {
    Text* inMirror = newText(*screen, {.text = "x", .width = 300, .align = c.given});
    Text* outside = newText(plain, {.text = "x", .width = 300, .align = c.given});
    EXPECT_EQ(inMirror->shownAlign(), c.shown);
    EXPECT_EQ(outside->shownAlign(), c.given);
  }
}

TEST_F(MirrorTest, NestedGroupsMirrorOnceAndAPartLaidOutByHandStays) {
  Group* card = newGroup(*screen);
  card->setPosition(100, 0);
  Rect* inCard = newRect(*card, 50, 50, 20, 20);  // centre at canvas x 150 unmirrored
  EXPECT_DOUBLE_EQ(inCard->canvasBounds().x + 10, kW - 150);

  // A full-width part that places its children for right to left itself mirrors back.
  Group* byHand = newGroup(*screen);
  byHand->setMirrorWidth(kW);
  Rect* placed = newRect(*byHand, kW - 70, 50, 20, 20);
  Image* option = newImage(*byHand, "images/general/rb.png", 100, 100);
  option->setPosition(kW - 70, 300);
  EXPECT_DOUBLE_EQ(placed->canvasBounds().x + 10, kW - 70);
  EXPECT_FALSE(option->mirrored());
  EXPECT_GT(option->canvasTransform().a, 0);
}

TEST_F(MirrorTest, ScrollViewContentIsMirroredAndDragsFollowTheFinger) {
  ScrollView* view = newScrollView(*screen, {.x = 40, .y = 400, .width = 1000, .height = 600});
  view->setAnchor(0, 0);
  int tapped = -1;
  for (int i = 0; i < 3; ++i) {
    // Three columns of 500, wider than the view together: it scrolls both ways.
    Rect* col = newRect(view->content(), 250 + 500 * i, 300, 480, 600);
    col->setOnTap([&tapped, i] { return tapped = i, true; });
  }
  // The view spans 40..1040 either way; its content starts at its right edge.
  EXPECT_DOUBLE_EQ(view->canvasBounds().x, kW - 1040);
  EXPECT_DOUBLE_EQ(view->content().child(0)->canvasBounds().x + 480, kW - 40 - 10);
  sim.stage.tap(kW - 100, 700);
  EXPECT_EQ(tapped, 0);
  sim.stage.tap(100, 700);
  EXPECT_EQ(tapped, 1);

  // Dragging to the right brings in what lies beyond the left edge: the content's far end.
  sim.stage.pointerDown({200, 700});
  sim.stage.pointerMove({400, 700});
  sim.stage.pointerUp({400, 700});
  EXPECT_DOUBLE_EQ(view->scrollX(), 200);
  const double col2Right = view->content().child(2)->canvasBounds().x + 480;
  EXPECT_DOUBLE_EQ(col2Right, kW - (40 + 1010 - 200)) << "columns moved right with the finger";
}

TEST_F(MirrorTest, TapsLandOnWhatIsShown) {
  int taps = 0;
  Group* row = newGroup(*screen);
  row->setPosition(0, 1200);
  Image* icon = newImage(*row, "images/home/chat.png", 100, 100);
  icon->setPosition(80, 0);
  icon->setOnTap([&taps] { return ++taps, true; });
  icon->setRotation(30);  // rotation turns with the place; the hit box follows
  sim.stage.tap(80, 1200);
  EXPECT_EQ(taps, 0) << "nothing is at the unmirrored place";
  sim.stage.tap(kW - 80, 1200);
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(icon->containsPoint({kW - 80, 1200}));
  EXPECT_FALSE(icon->containsPoint({80, 1200}));
}

TEST_F(MirrorTest, NativeFieldsAreFramedWhereTheScreenShowsThem) {
  Group* bar = newGroup(*screen);
  bar->setPosition(0, 1700);
  const CanvasRect frame = bar->childBoxOnCanvas({40, 10, 700, 100});
  EXPECT_DOUBLE_EQ(frame.x, kW - 740);
  EXPECT_DOUBLE_EQ(frame.y, 1710);
  EXPECT_DOUBLE_EQ(frame.w, 700);
}

class PlainScene : public Scene {
 public:
  void create(Group& view) override { newRect(view, 100, 100, 50, 50)->setId("box"); }
};

TEST(MirroredScenes, TheSourceDecidesWhenEachSceneIsBuilt) {
  SimPlatform sim;
  bool rightToLeft = true;
  sim.scenes.setMirrorSource([&rightToLeft] { return rightToLeft; });
  sim.scenes.registerScene("a", [] { return std::make_unique<PlainScene>(); });
  sim.scenes.registerScene("b", [] { return std::make_unique<PlainScene>(); });
  sim.scenes.gotoScene("a");
  sim.clock.advance(1);
  ASSERT_NE(sim.scenes.currentView(), nullptr);
  EXPECT_DOUBLE_EQ(sim.scenes.currentView()->child(0)->canvasBounds().x, kW - 125);
  rightToLeft = false;
  sim.scenes.gotoScene("b");
  sim.clock.advance(1);
  EXPECT_DOUBLE_EQ(sim.scenes.currentView()->child(0)->canvasBounds().x, 75);
}

}  // namespace
}  // namespace velk
