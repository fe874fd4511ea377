// The device fakes: text metrics estimate, audio, capture, push, system events, renderer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/image_header.h"
#include "platform/sim/sim_platform.h"

namespace velk {
namespace {

// One row of input and expected extent; a wrap of 0 means that lines break only at newlines.
struct MetricsCase {
  const char* text;
  double size, wrap;
  double width, height;
  int lines;
};

TEST(SimTextMetrics, EstimateTable) {
  SimTextMetrics m;
  for (const MetricsCase& c : {
           MetricsCase{"hello", 40, 0, 100, 48, 1},
           MetricsCase{"", 40, 0, 0, 48, 1},
           MetricsCase{"سلام", 50, 0, 100, 60, 1},      // code points, not bytes
           MetricsCase{"aa bb cc", 10, 25, 25, 24, 2},  // 5 a line: "aa bb" just fits
           MetricsCase{"aa bb cc", 10, 20, 10, 36, 3},  // 4 a line: one word each
           MetricsCase{"aa bb cc", 10, 40, 40, 12, 1},
           MetricsCase{"abcdefghij", 10, 25, 25, 24, 2},  // a long word breaks
           MetricsCase{"one\ntwo", 10, 0, 15, 24, 2},
       }) {
    // The font name has no effect, since measure ignores that parameter.
    TextExtent e = m.measure(c.text, "calibrib", c.size, c.wrap);
    EXPECT_DOUBLE_EQ(e.width, c.width) << c.text << " wrap " << c.wrap;
    EXPECT_DOUBLE_EQ(e.height, c.height) << c.text << " wrap " << c.wrap;
    EXPECT_EQ(e.lines, c.lines) << c.text << " wrap " << c.wrap;
  }
}

// Covers three ways for a sound to end: finished, stopped and file missing. Each callback must run
// exactly once, with true only for the finished one.
TEST(SimAudio, EndsOnceWithTheRightOutcome) {
  SimPlatform sim;
  // The content is not a WAV file; for this test it only matters that the file exists.
  sim.files.writeAtomic(Folder::Temporary, "a.wav", "x");
  std::vector<std::pair<int, bool>> ends;
  int a = sim.audio.play(sim.temporaryDir + "/a.wav", 1.6, [&](bool c) { ends.push_back({1, c}); });
  int b = sim.audio.play(sim.temporaryDir + "/a.wav", 1, [&](bool c) { ends.push_back({2, c}); });
  sim.audio.play(sim.temporaryDir + "/missing.wav", 1, [&](bool c) { ends.push_back({3, c}); });
  EXPECT_TRUE(sim.audio.finish(a));
  // An id that has already ended is refused, so its callback cannot run twice.
  EXPECT_FALSE(sim.audio.finish(a));
  sim.audio.stopAll();
  sim.clock.runUntilIdle();
  EXPECT_FALSE(sim.audio.finish(b));
  // Sound 3 comes before 2 because its play call was made before stopAll ended b.
  EXPECT_EQ(ends, (std::vector<std::pair<int, bool>>{{1, true}, {3, false}, {2, false}}));
  EXPECT_DOUBLE_EQ(sim.audio.plays()[0].pitch, 1.6);
}

// Takes one photo with the camera and cancels one library pick, then compares the results and the
// files left behind.
TEST(SimCapture, PhotosAreRealJpegsUnlessCancelled) {
  SimPlatform sim;
  std::vector<bool> results;
  std::string dest = sim.temporaryDir + "/cam.jpg";
  sim.camera.capture(dest, [&](bool ok) { results.push_back(ok); });
  sim.photos.cancelNext();
  sim.photos.pick(sim.temporaryDir + "/lib.jpg", [&](bool ok) { results.push_back(ok); });
  // Results arrive on a later turn of the clock, not inside capture or pick, so callers can finish
  // their own setup first.
  EXPECT_TRUE(results.empty());
  sim.clock.runUntilIdle();
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  auto size = imageSizeOfFile(dest);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 640);
  // A cancelled pick leaves no file at its destination.
  EXPECT_FALSE(sim.files.exists(Folder::Temporary, "lib.jpg"));
}

// Each case gets its own sim, so neither the clock nor the recorded file carries over to the next
// one.
TEST(SimRecorder, RecordsTheVirtualTimeUpToTheLimitAndCanBeUnavailable) {
  struct Case {
    const char* name;
    bool available;
    int stopAfterMs;  // -1: never stopped, the limit ends it
    bool ok;
    int recordedMs;
  };
  // Stopping after 0 ms counts as a failure and leaves no file, although the start itself
  // succeeded.
  const Case cases[] = {
      {"stopped", true, 1500, true, 1500},
      {"limit", true, -1, true, 20000},
      {"stopAtOnce", true, 0, false, 0},
      {"unavailable", false, 1000, false, 0},
  };
  for (const Case& c : cases) {
    SimPlatform sim;
    sim.recorder.setAvailable(c.available);
    EXPECT_EQ(sim.recorder.available(), c.available) << c.name;
    std::vector<bool> ends;
    const std::string path = sim.temporaryDir + "/rec.wav";
    const bool started = sim.recorder.start(path, 20000, [&](bool ok) { ends.push_back(ok); });
    EXPECT_EQ(started, c.available) << c.name;
    if (started) {
      // Only one recording can run at a time, so a second start is refused.
      EXPECT_FALSE(sim.recorder.start(sim.temporaryDir + "/again.wav", 20000, nullptr));
    }
    if (c.stopAfterMs >= 0) {
      sim.clock.advance(c.stopAfterMs);
      sim.recorder.stop();
      EXPECT_TRUE(ends.empty()) << c.name << ": the end is reported later";
    }
    // Goes past the 20000 ms limit, which ends the case that is not stopped and also delivers an
    // end still waiting after stop.
    sim.clock.advance(30000);
    EXPECT_FALSE(sim.recorder.recording()) << c.name;
    // One report for a recording that started and none for a refused start, whose false return is
    // the whole answer.
    EXPECT_EQ(ends, started ? std::vector<bool>{c.ok} : std::vector<bool>{}) << c.name;
    const auto wav = sim.files.read(Folder::Temporary, "rec.wav");
    EXPECT_EQ(wav.has_value(), c.ok) << c.name;
    if (wav) {
      // The WAV header takes 44 bytes, and 8000 samples a second of 2 bytes each make 16 bytes per
      // millisecond, so 1500 ms give 24044 bytes.
      EXPECT_EQ(wav->size(), 44u + c.recordedMs * 16u) << c.name;  // 8 kHz, 16-bit
    }
  }
}

TEST(SimPush, RequestsWaitForIdsOrGetThemOnTheNextTurn) {
  SimPlatform sim;
  std::vector<std::string> got;
  sim.push.requestIds([&](const std::string& id, const std::string&) { got.push_back(id); });
  // Passing time alone does not answer the request; only reportIds does, and it calls the waiting
  // handler directly.
  sim.clock.advance(10000);
  EXPECT_TRUE(got.empty());
  sim.push.reportIds("reg-1");
  EXPECT_EQ(got, (std::vector<std::string>{"reg-1"}));
  // The id is known by now, so this request is answered through the clock. The added "b" tells its
  // answer from the first one.
  sim.push.requestIds([&](const std::string& id, const std::string&) { got.push_back(id + "b"); });
  sim.clock.runUntilIdle();
  EXPECT_EQ(got.back(), "reg-1b");
}

TEST(SimSystem, BackSuspendLinksAndMail) {
  SimPlatform sim;
  EXPECT_FALSE(sim.system.pressBack()) << "no handler yet";
  int suspended = 0;
  sim.system.onBackKey([] { return true; });
  sim.system.onSuspend([&] { ++suspended; });
  EXPECT_TRUE(sim.system.pressBack());
  sim.system.suspend();
  EXPECT_EQ(suspended, 1);
  EXPECT_TRUE(sim.system.openUrl("https://wa.me/123"));
  sim.system.setLinksOpenable(false);
  EXPECT_FALSE(sim.system.openUrl("https://store"));
  // The refused link is not recorded, so the list shows only what was really opened.
  EXPECT_EQ(sim.system.openedLinks(), (std::vector<std::string>{"https://wa.me/123"}));
  EXPECT_TRUE(sim.system.showMailForm("a@b", "s", "b"));
  EXPECT_EQ(sim.system.mailForms().at(0).to, "a@b");
}

// The group's only child is 200 x 100 and the group is scaled by 0.5, so the file must measure 100
// x 50.
TEST(SimRenderer, RenderWritesAJpegOfTheObjectsScaledSize) {
  SimPlatform sim;
  Group* g = newGroup(sim.stage.root());
  newRect(*g, 100, 100, 200, 100);
  g->setScale(0.5);
  std::string dest = sim.temporaryDir + "/client_1.jpg";
  ASSERT_TRUE(sim.renderer.renderToJpeg(*g, dest, 80));
  auto size = imageSizeOfFile(dest);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 100);
  EXPECT_EQ(size->height, 50);
  sim.renderer.setFailing(true);
  // The object and path worked a moment ago, so only the failure switch can cause this result.
  EXPECT_FALSE(sim.renderer.renderToJpeg(*g, dest, 80));
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST(SimPlatformFolders, FreshPerInstanceAndRemovedAfterwards) {
  std::string docs;
  {
    // The inner block ends both sims before the folder is checked, which is why the path is copied
    // out first.
    SimPlatform a;
    SimPlatform b;
    docs = a.documentsDir;
    EXPECT_NE(a.documentsDir, b.documentsDir);
    EXPECT_EQ(a.files.dir(Folder::Documents), a.documentsDir);
    EXPECT_TRUE(a.files.list(Folder::Documents).empty());
    ASSERT_TRUE(a.files.writeAtomic(Folder::Documents, "cred.velk", "42"));
    // The same file name in the other instance must not be found, so tests can run side by side
    // without sharing data.
    EXPECT_FALSE(b.files.exists(Folder::Documents, "cred.velk"));
  }
  std::error_code ec;
  // With the error code overload, a failed lookup is reported through ec instead of thrown.
  EXPECT_FALSE(std::filesystem::exists(docs, ec));
}

TEST(SimPlatformHelpers, FindAndTapByTextOrImage) {
  SimPlatform sim;
  int taps = 0;
  // Has the same text as the button, so a search that did not skip invisible objects would find
  // two matches.
  Text* hidden = newText(sim.stage.root(), {.text = "OK", .x = 100, .y = 100});
  hidden->setVisible(false);
  newImageButton(sim.stage.root(), {.defaultImage = "images/general/ok.png",
                                    .x = 540,
                                    .y = 960,
                                    .label = "OK",
                                    .onRelease = [&] { ++taps; }});
  ASSERT_NE(sim.find("OK"), nullptr);
  EXPECT_EQ(sim.find("OK")->kind(), Kind::Button) << "the hidden text is not found";
  EXPECT_EQ(sim.findAll("OK").size(), 1u);
  EXPECT_TRUE(sim.tap("OK"));
  // The same button is reached by its image path, which brings the count of taps to 2.
  EXPECT_TRUE(sim.tap("images/general/ok.png"));
  EXPECT_FALSE(sim.tap("Cancel"));
  EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace velk
