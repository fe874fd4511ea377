// Hit testing follows every transform exactly (anchors, scale, rotation, nesting) and respects
// visibility of the whole ancestor chain.
#include <gtest/gtest.h>

#include <cctype>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

struct HitCase {
  const char* name;
  // The anchor is the fraction of the rect's size that sits at (500, 500): 0.5 gives x 400..600
  // and y 450..550, 0 gives x 500..700 and y 500..600. Scale and rotation turn about that point.
  double anchorX, anchorY, xScale, yScale, rotation;
  double groupX, groupY, groupScale, groupRotation;
  Point probe;
  bool hit;
};

// A 200 x 100 rect at (500, 500) inside a group.
class HitTest : public ::testing::TestWithParam<HitCase> {};

// Checks the geometry by itself first, before a listener exists, and then the same point through
// the stage, so a disagreement between containsPoint() and tap() shows which of the two is off.
TEST_P(HitTest, PointOnTransformedRect) {
  const HitCase& c = GetParam();
  SimPlatform sim;
  Group* g = newGroup(sim.stage.root());
  g->setPosition(c.groupX, c.groupY);
  g->setScale(c.groupScale);
  g->setRotation(c.groupRotation);
  Rect* r = newRect(*g, 500, 500, 200, 100);
  r->setAnchor(c.anchorX, c.anchorY);
  r->setScale(c.xScale, c.yScale);
  r->setRotation(c.rotation);
  EXPECT_EQ(r->containsPoint(c.probe), c.hit) << c.name;
  bool tapped = false;
  // The assignment is also the return value, so the handler records the tap and reports it as
  // handled.
  r->setOnTap([&] { return tapped = true; });
  EXPECT_EQ(sim.stage.tap(c.probe), c.hit) << c.name;
  EXPECT_EQ(tapped, c.hit) << c.name;
}

// An x scale of 2 spans x 300..700, so 690 hits; a y scale of 0.5 spans y 475..525, so 540 misses.
// At 45 degrees the bounding box reaches about 106 from the centre and holds (400, 420), but that
// point lies about 127 out along one of the rect's own axes, past its half sizes of 100 and 50.
// The zero scale case probes the anchor point itself, which still must miss.
INSTANTIATE_TEST_SUITE_P(
    Transforms, HitTest,
    ::testing::Values(
        HitCase{"centre anchor, inside corner", 0.5, 0.5, 1, 1, 0, 0, 0, 1, 0, {401, 451}, true},
        HitCase{"centre anchor, just outside", 0.5, 0.5, 1, 1, 0, 0, 0, 1, 0, {399, 500}, false},
        HitCase{"top-left anchor puts box right-down", 0, 0, 1, 1, 0, 0, 0, 1, 0, {690, 590}, true},
        HitCase{"top-left anchor, left of it", 0, 0, 1, 1, 0, 0, 0, 1, 0, {450, 520}, false},
        HitCase{"x scale 2 widens about anchor", 0.5, 0.5, 2, 1, 0, 0, 0, 1, 0, {690, 500}, true},
        HitCase{"y scale 0.5 shrinks", 0.5, 0.5, 1, 0.5, 0, 0, 0, 1, 0, {500, 540}, false},
        HitCase{"rotated 90: tall now", 0.5, 0.5, 1, 1, 90, 0, 0, 1, 0, {500, 590}, true},
        HitCase{"rotated 90: no longer wide", 0.5, 0.5, 1, 1, 90, 0, 0, 1, 0, {590, 500}, false},
        HitCase{"rotated 45: corner of bbox is off the shape",
                0.5,
                0.5,
                1,
                1,
                45,
                0,
                0,
                1,
                0,
                {400, 420},
                false},
        HitCase{"group offset moves child", 0.5, 0.5, 1, 1, 0, 100, 200, 1, 0, {600, 700}, true},
        HitCase{
            "group offset, old place misses", 0.5, 0.5, 1, 1, 0, 100, 200, 1, 0, {500, 500}, false},
        HitCase{"group scale 2 scales child position",
                0.5,
                0.5,
                1,
                1,
                0,
                0,
                0,
                2,
                0,
                {1000, 1000},
                true},
        HitCase{"zero scale never hits", 0.5, 0.5, 0, 0, 0, 0, 0, 1, 0, {500, 500}, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HitTest, CanvasBoundsAfterGroupRotation) {
  SimPlatform sim;
  Group* g = newGroup(sim.stage.root());
  g->setPosition(540, 960);
  g->setRotation(90);
  Rect* r = newRect(*g, 100, 0, 200, 100);  // centre 100 px right of the group origin
  // The rect's centre (100, 0) turns to (0, 100) about the group origin and lands at (540, 1060).
  // Width and height swap to 100 x 200, so the box starts at (490, 960). The comparisons allow a
  // tolerance because the rotation is computed in floating point.
  CanvasRect b = r->canvasBounds();
  EXPECT_NEAR(b.x, 490, 1e-6);
  EXPECT_NEAR(b.y, 960, 1e-6);
  EXPECT_NEAR(b.w, 100, 1e-6);
  EXPECT_NEAR(b.h, 200, 1e-6);
}

struct VisCase {
  const char* name;
  bool groupVisible;
  double groupAlpha;
  bool childVisible;
  bool expect;
};

class VisibilityTest : public ::testing::TestWithParam<VisCase> {};

TEST_P(VisibilityTest, HiddenAncestorsBlockTapsAndVisibility) {
  const VisCase& c = GetParam();
  SimPlatform sim;
  // The extra group puts two levels between the rect and the root, with the hidden or transparent
  // one directly above the rect.
  Group* outer = newGroup(sim.stage.root());
  Group* g = newGroup(*outer);
  g->setVisible(c.groupVisible);
  g->setAlpha(c.groupAlpha);
  Rect* r = newRect(*g, 100, 100, 50, 50);
  r->setVisible(c.childVisible);
  int taps = 0;
  // The comma operator counts the tap and then returns true, so a second delivery of the same tap
  // would show up as 2.
  r->setOnTap([&] { return ++taps, true; });
  EXPECT_EQ(r->effectivelyVisible(), c.expect) << c.name;
  // (100, 100) is the rect's centre, so a miss here can only come from visibility, not from
  // geometry.
  EXPECT_EQ(sim.stage.tap(100, 100), c.expect) << c.name;
  EXPECT_EQ(taps, c.expect ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Chain, VisibilityTest,
                         ::testing::Values(VisCase{"all shown", true, 1, true, true},
                                           VisCase{"parent hidden", false, 1, true, false},
                                           VisCase{"parent alpha 0", true, 0, true, false},
                                           VisCase{"parent faint still counts", true, 0.01, true,
                                                   true},
                                           VisCase{"child hidden", true, 1, false, false}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "parent alpha 0" becomes "parent_alpha_0". Case names must
                           // stay distinct after the replacement.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast matters because std::isalnum is undefined for negative
                             // values other than EOF, which a plain char may hold.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace velk
