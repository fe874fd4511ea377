// The canvas keeps its proportions in any window: bars on the sides or top and bottom, and
// window points map back onto the same canvas points.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

struct FitCase {
  double w, h;
  Letterbox expect;
};

TEST(Letterbox, FitTable) {
  for (const FitCase& c : {FitCase{1080, 1920, {1, 0, 0}}, FitCase{540, 960, {0.5, 0, 0}},
                           FitCase{1080, 2400, {1, 0, 240}},  // taller phone: bars top/bottom
                           FitCase{1920, 1080, {0.5625, 656.25, 0}},  // landscape window
                           FitCase{2160, 1920, {1, 540, 0}}, FitCase{0, 0, {1, 0, 0}}}) {
    Letterbox l = Stage::fit(c.w, c.h);
    EXPECT_DOUBLE_EQ(l.scale, c.expect.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.offsetX, c.expect.offsetX) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.offsetY, c.expect.offsetY) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, WindowAndCanvasRoundTrip) {
  SimPlatform sim;
  sim.stage.setWindowSize(1000, 1000);
  Point centre = sim.stage.windowToCanvas({500, 500});
  EXPECT_NEAR(centre.x, 540, 1e-9);
  EXPECT_NEAR(centre.y, 960, 1e-9);
  Point topLeft = sim.stage.canvasToWindow({0, 0});
  EXPECT_NEAR(topLeft.x, 500 - 1080 * (1000.0 / 1920) / 2, 1e-9);
  EXPECT_NEAR(topLeft.y, 0, 1e-9);
  Point back = sim.stage.windowToCanvas(sim.stage.canvasToWindow({123, 456}));
  EXPECT_NEAR(back.x, 123, 1e-9);
  EXPECT_NEAR(back.y, 456, 1e-9);
}

TEST(StageChanges, RevisionMovesWithVisibleChanges) {
  SimPlatform sim;
  int notified = 0;
  sim.stage.setOnChanged([&] { ++notified; });
  auto before = sim.stage.revision();
  Rect* r = newRect(sim.stage.root(), 0, 0, 10, 10);
  auto afterCreate = sim.stage.revision();
  EXPECT_GT(afterCreate, before);
  r->setFillColor(Color::rgb255(25, 73, 157));
  EXPECT_GT(sim.stage.revision(), afterCreate);
  EXPECT_GT(notified, 0);
}

}  // namespace
}  // namespace velk
