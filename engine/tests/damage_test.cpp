// The stage's damage: what a repaint must cover since the last painted frame. A change to an
// object of any kind (a group with its children, a line, a text) damages what it painted before
// and what it paints after alone; changes that cannot be seen damage nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

bool covers(const CanvasRect& outer, const CanvasRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
         outer.y + outer.h >= inner.y + inner.h;
}

TEST(Damage, ARunningSpinnerDamagesItsOwnBoxAlone) {
  SimPlatform sim;
  newRect(sim.stage.root(), 540, 960, 1080, 1920)->setFillColor(colors::white);  // a background
  Sprite* s = newSprite(sim.stage.root(), {"images/general/ss0.png", 200, 200, 16, 800, 800},
                        {{"Walk", 1, 16, 500, 0}});
  s->setPosition(540, 960);
  s->play();
  sim.clock.runUntilIdle();
  sim.stage.framePainted();
  sim.clock.advance(40);  // the next frame of the spinner
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, s->canvasBounds()));
  EXPECT_LE(d.w, 260);
  EXPECT_LE(d.h, 260);
}

TEST(Damage, AMoveDamagesWhereTheObjectWasAndWhereItIs) {
  SimPlatform sim;
  Rect* r = newRect(sim.stage.root(), 100, 100, 50, 50);
  sim.stage.framePainted();
  const CanvasRect before = r->canvasBounds();
  r->setPosition(400, 300);
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, before));
  EXPECT_TRUE(covers(d, r->canvasBounds()));
  EXPECT_FALSE(sim.stage.damagesWholeCanvas());
}

TEST(Damage, UnseenChangesDamageNothingAndTheBackgroundAll) {
  SimPlatform sim;
  Group* hidden = newGroup(sim.stage.root());
  hidden->setVisible(false);
  Rect* inHidden = newRect(*hidden, 10, 10, 10, 10);
  Text* t = newText(*hidden, {.text = "a"});
  sim.stage.framePainted();
  inHidden->setPosition(500, 500);
  t->setText("a longer text");
  EXPECT_TRUE(isEmpty(sim.stage.damage()));
  sim.stage.setBackgroundColor(colors::black);
  EXPECT_TRUE(sim.stage.damagesWholeCanvas());
  sim.stage.framePainted();
  EXPECT_TRUE(isEmpty(sim.stage.damage()));
}

TEST(Damage, AButtonsLabelWiderThanTheButtonIsRepaintedWhole) {
  SimPlatform sim;
  ImageButton* b = newImageButton(sim.stage.root(), {.defaultImage = "images/basket/bt11.png",
                                                     .x = 540,
                                                     .y = 900,
                                                     .width = 100,
                                                     .height = 40,
                                                     .label = "a label far wider than it",
                                                     .fontSize = 40});
  sim.stage.framePainted();
  b->setLabel("another label as wide");
  // The sim's letters are 20 units wide at size 40: 25 letters across 500 units, centred.
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, {540 - 250, 900 - 24, 500, 48})) << d.x << " " << d.w;
  EXPECT_FALSE(sim.stage.damagesWholeCanvas());
}

// One change to one object of each kind: the damage holds what the object showed before and
// what it shows after, and little else.
struct DamageCase {
  const char* name;
  std::function<DisplayObject*(Group& root)> build;
  std::function<void(DisplayObject& object)> change;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamageOfEachKind : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageOfEachKind, CoversWhereItWasAndWhereItIsAlone) {
  SimPlatform sim;
  newRect(sim.stage.root(), 540, 960, 1080, 1920);  // a screen's background, below it all
  DisplayObject* object = GetParam().build(sim.stage.root());
  sim.stage.framePainted();
  const CanvasRect before = object->visibleBounds();
  ASSERT_FALSE(isEmpty(before));
  GetParam().change(*object);
  // A removed object shows nowhere now.
  const bool onStage = object->stage() && object->canBeSeen();
  const CanvasRect after = onStage ? object->visibleBounds() : CanvasRect{};
  const CanvasRect d = sim.stage.damage();
  EXPECT_TRUE(covers(d, before)) << d.x << "," << d.y << " " << d.w << "x" << d.h;
  if (!isEmpty(after)) {
    EXPECT_TRUE(covers(d, after)) << d.x << "," << d.y << " " << d.w << "x" << d.h;
  }
  EXPECT_FALSE(sim.stage.damagesWholeCanvas());
  EXPECT_LT(d.w * d.h, Stage::kCanvasWidth * Stage::kCanvasHeight / 4);
}

Group* twoRects(Group& root) {
  Group* g = newGroup(root);
  newRect(*g, 100, 100, 80, 80);
  newCircle(*g, 260, 180, 40);
  return g;
}

const DamageCase kDamageCases[] = {
    {"AMovedGroup", twoRects, [](DisplayObject& o) { o.setPosition(300, 600); }},
    {"AFadedGroup", twoRects, [](DisplayObject& o) { o.setAlpha(0.5); }},
    {"AGroupShownAgain",
     [](Group& root) {
       Group* g = twoRects(root);
       g->setVisible(false);
       return g;
     },
     [](DisplayObject& o) { o.setVisible(true); }},
    {"ARemovedGroup", twoRects, [](DisplayObject& o) { o.removeSelf(); }},
    {"AGroupMirrored", twoRects,
     [](DisplayObject& o) { static_cast<Group&>(o).setMirrorWidth(1080); }},
    // Along an axis a line's box is only its stroke high.
    {"AChangedLine", [](Group& root) { return newLine(root, 100, 500, 400, 500); },
     [](DisplayObject& o) {
       static_cast<Line&>(o).setEnd({200, -300});
     }},
    {"AMovedLine",
     [](Group& root) {
       Line* l = newLine(root, 100, 500, 100, 900);
       l->setStrokeWidth(6);
       return l;
     },
     [](DisplayObject& o) { o.setX(700); }},
    {"ALongerText", [](Group& root) { return newText(root, {.text = "ab", .x = 300, .y = 300}); },
     [](DisplayObject& o) { static_cast<Text&>(o).setText("a much longer text than that"); }},
    {"AShorterText",
     [](Group& root) { return newText(root, {.text = "a much longer text", .x = 300, .y = 300}); },
     [](DisplayObject& o) { static_cast<Text&>(o).setText("ab"); }},
    {"AWrappedTextGainingLines",
     [](Group& root) {
       return newText(root, {.text = "one line", .x = 540, .y = 800, .width = 500});
     },
     [](DisplayObject& o) {
       static_cast<Text&>(o).setText("one line and then a second one and a third one after it");
     }},
    // A right-to-left screen mirrors its view: the text sits at the other side of the canvas.
    {"ARightToLeftTextInAMirroredScreen",
     [](Group& root) -> DisplayObject* {
       Group* view = newGroup(root);
       view->setMirrorWidth(Stage::kCanvasWidth);
       return newText(*view, {.text = "\u0645\u0631\u062d\u0628\u0627",
                              .x = 150,
                              .y = 400,
                              .align = TextAlign::Right,
                              .rightToLeft = true});
     },
     [](DisplayObject& o) {
       static_cast<Text&>(o).setText(
           "\u0645\u0631\u062d\u0628\u0627 \u0628\u0643\u0645 \u0641\u064a "
           "\u0641\u064a\u0644\u0643");
     }},
    {"ATextTurnedRightToLeft",
     [](Group& root) { return newText(root, {.text = "12:30", .x = 200, .y = 1500}); },
     [](DisplayObject& o) { static_cast<Text&>(o).setRightToLeft(true); }},
    // What scrolls stays inside its view, however long the content.
    {"AScrolledList",
     [](Group& root) -> DisplayObject* {
       ScrollView* view = newScrollView(root, {.x = 540, .y = 900, .width = 600, .height = 700});
       for (int i = 0; i < 30; ++i) newRect(view->content(), 300, 50 + 100 * i, 580, 90);
       return &view->content();
     },
     [](DisplayObject& o) { o.setY(-400); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DamageOfEachKind, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk
