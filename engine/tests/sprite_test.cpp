// Sprite frames follow the clock: frame n of a sequence shows during its share of the time,
// finite loops end on the last frame and report it once.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// The loading spinner: 16 frames of 200 x 200 in an 800 x 800 sheet, "Walk" over 500 ms.
SpriteSheet spinnerSheet() {
  return {"images/general/ss0.png", 200, 200, 16, 800, 800};
}

TEST(Sprite, FramesStepWithTimeAndLoopForever) {
  SimPlatform sim;
  Sprite* s = newSprite(sim.stage.root(), spinnerSheet(), {{"Walk", 1, 16, 500, 0}});
  EXPECT_FALSE(s->isPlaying());
  s->play();
  struct Step {
    std::int64_t at;
    int frame;
  };
  // 500 ms / 16 frames = 31.25 ms a frame.
  for (const Step& st : {Step{0, 1}, Step{31, 1}, Step{32, 2}, Step{250, 9}, Step{499, 16},
                         Step{500, 1}, Step{1000 + 32, 2}}) {
    sim.clock.advance(st.at - sim.clock.nowMs());
    EXPECT_EQ(s->frame(), st.frame) << "at " << st.at;
  }
  EXPECT_TRUE(s->isPlaying());
}

TEST(Sprite, SheetFrameBoxesRunRowByRow) {
  struct Case {
    int index;
    CanvasRect box;
  };
  for (const Case& c : {Case{0, {0, 0, 200, 200}}, Case{3, {600, 0, 200, 200}},
                        Case{4, {0, 200, 200, 200}}, Case{15, {600, 600, 200, 200}}}) {
    CanvasRect b = sheetFrameRect(c.index, 200, 200, 800);
    EXPECT_EQ(b.x, c.box.x) << c.index;
    EXPECT_EQ(b.y, c.box.y) << c.index;
  }
  // A sheet whose width is not a whole number of frames (an emote: 2000 wide, 400 a frame).
  EXPECT_EQ(sheetFrameRect(5, 400, 215, 2000).y, 215);
  EXPECT_EQ(sheetFrameRect(5, 400, 215, 2000).x, 0);
}

TEST(Sprite, FiniteLoopsEndOnLastFrameOnce) {
  SimPlatform sim;
  // Emote 3: 8 frames over 1000 ms, four passes.
  Sprite* s = newSprite(sim.stage.root(), {"images/sprites/emotes/3.png", 480, 270, 8, 1920, 540},
                        {{"play", 1, 8, 1000, 4}});
  int ended = 0;
  std::int64_t endedAt = -1;
  s->setOnEnded([&] {
    ++ended;
    endedAt = sim.clock.nowMs();
    s->removeSelf();  // as the chat does when the animation ends
  });
  s->play();
  sim.clock.advance(3999);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(s->frame(), 8);
  sim.clock.advance(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(endedAt, 4000);
  sim.clock.advance(5000);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(sim.stage.root().indexOf(s), -1);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

TEST(Sprite, PauseHoldsTheFrameAndPlayResumes) {
  SimPlatform sim;
  Sprite* s = newSprite(sim.stage.root(), spinnerSheet(), {{"Walk", 1, 16, 1600, 0}});
  s->play();
  sim.clock.advance(250);  // frame 3 (100 ms a frame)
  s->pause();
  sim.clock.advance(1000);
  EXPECT_EQ(s->frame(), 3);
  s->play();
  sim.clock.advance(100);
  EXPECT_EQ(s->frame(), 4);
}

TEST(Sprite, SequencesPickTheirPartOfTheSheet) {
  SimPlatform sim;
  Sprite* s =
      newSprite(sim.stage.root(), spinnerSheet(), {{"a", 1, 4, 400, 0}, {"b", 9, 4, 400, 0}});
  s->setSequence("b");
  EXPECT_EQ(s->sequence(), "b");
  EXPECT_EQ(s->sheetFrame(), 8);
  s->setSequence("unknown");
  EXPECT_EQ(s->sequence(), "b");
  s->play();
  sim.clock.advance(350);
  EXPECT_EQ(s->sheetFrame(), 11);
  EXPECT_EQ(s->frameRect().y, 400);
}

TEST(Sprite, RemovedSpriteStopsTheFrameTimer) {
  SimPlatform sim;
  Sprite* s = newSprite(sim.stage.root(), spinnerSheet(), {{"Walk", 1, 16, 500, 0}});
  s->play();
  sim.clock.advance(100);
  s->removeSelf();
  sim.clock.advance(100);
  EXPECT_EQ(sim.clock.pendingTimers(), 0u);
}

}  // namespace
}  // namespace velk
