// The start-up sequence: device values, local files, the push client, the unread counter's
// first pass and the first screen.
#include <gtest/gtest.h>

#include "engine/shapes.h"
#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

class AppStart : public SimApp {};

// The clock is not advanced, so everything checked here must be done by the time start() returns,
// including opening the first screen.
TEST_F(AppStart, ReadsTheDeviceLowerCasesThePlatformAndOpensIntro) {
  sim.system.setPlatformName("Android");
  sim.system.setModelName("Pixel 7");
  sim.system.setDeviceId("A1B2");
  start();
  EXPECT_EQ(state().session.platform, "android");
  EXPECT_EQ(state().session.deviceModel, "Pixel 7");
  EXPECT_EQ(state().session.deviceId, "A1B2");
  EXPECT_FALSE(sim.system.idleTimerEnabled());
  EXPECT_TRUE(sim.system.lightTransparentStatusBar());
  EXPECT_EQ(scene(), "intro");
  EXPECT_EQ(state().currentScreen, "intro");
  EXPECT_EQ(state().languageId, "241");
  EXPECT_EQ(state().fontFamily, "calibrib");
  EXPECT_EQ(state().fontSize, 60);
  EXPECT_EQ(state().user.gender, "1");
  EXPECT_EQ(state().languageSymbol, "jj");
  EXPECT_EQ(state().captions.text(1, 1), "");
  EXPECT_TRUE(byId("rect2"));
}

// The canvas is 1080 by 1920, and only the bottom inset moves the rule: 1920 - 30 - 50 gives y =
// 1840.
TEST_F(AppStart, StatusBarSafeAreaAndBottomRuleFollowTheDevice) {
  sim.system.setStatusBarHeight(88);
  sim.system.setInsets(Insets{.top = 40, .left = 5, .bottom = 30, .right = 6});
  start();
  EXPECT_EQ(state().statusBarHeight, 88);
  EXPECT_EQ(state().bottomInset, 30);
  // 2 pixels, black, from 75 to the width less 75, 50 above the bottom of the visible area.
  auto* rule = dynamic_cast<Line*>(byId("rect2"));
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->x(), 75);
  EXPECT_EQ(rule->y(), 1920 - 30 - 50);
  // end() is relative to the line's own position, so the right end is x() + end().x: 75 + 930 =
  // 1005. For the same reason an end().y of 0 means a level line.
  EXPECT_EQ(rule->x() + rule->end().x, 1080 - 75);
  EXPECT_EQ(rule->end().y, 0);
  EXPECT_EQ(rule->strokeWidth(), 2);
  EXPECT_EQ(rule->strokeColor(), colors::black);
  EXPECT_EQ(state().bottomRuleY, 1920 - 30 - 50);
}

// Start-up has to assign its values rather than trust the defaults of a new AppState. Each
// leftover below differs from the start value, so a field that start() forgets shows up as a
// failed check.
TEST_F(AppStart, StartSetsTheSharedValuesAfreshWhateverTheyHeld) {
  // Built by hand because the state has to be filled between construction and start().
  app = std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerScreens);
  // The reference is used again after start(), so start() must reset this same object in place.
  AppState& s = app->state();
  // Leftovers that start-up must not rely on being absent.
  s.searchFilter = " And x=1";
  s.photoRefreshCount = 3;
  s.pushRegistrationId = "old";
  s.disclaimerShown = true;
  s.memberCountText = "9";
  s.unreadMessageCount = 5;
  s.pollIntervalMs = 1;
  s.latestAndroidVersion = 200;
  s.lastAnnouncementId = 8;
  s.languageId = "229";
  s.editedNationality = "2";
  s.appShareUrl = "x";
  s.fontFamily = "other";
  s.fontSize = 10;
  s.session.password = "p";
  s.session.email = "e";
  s.support = {.webLink = "c", .phone = "c", .email = "c"};
  s.user.id = "9";
  s.user.name = "n";
  s.user.gender = "2";
  s.viewed.name = "v";
  s.languages = {Language{.id = "1", .rightToLeft = true}};
  s.rightToLeft = true;
  s.languageSymbol = "FR";
  // Puts a phrase under screen 3, which the last check expects to be gone once the table is
  // rebuilt.
  s.captions.build(Json::parse(R"([{"Lua_ID":3,"Phrase_ID":1,"Phrase_Content":"x"}])"));
  app->start();

  EXPECT_EQ(s.searchFilter, "");
  EXPECT_EQ(s.photoRefreshCount, 0);
  EXPECT_FALSE(s.pushRegistrationId);
  EXPECT_FALSE(s.disclaimerShown);
  EXPECT_EQ(s.memberCountText, "0");
  EXPECT_EQ(s.unreadMessageCount, 0);
  EXPECT_EQ(s.pollIntervalMs, 500);
  EXPECT_EQ(s.appVersion, 104);
  // With 0 here and 104 as the app's version, no update is due until a settings row says
  // otherwise.
  EXPECT_EQ(s.latestAndroidVersion, 0);
  EXPECT_EQ(s.lastAnnouncementId, 0);
  EXPECT_EQ(s.languageId, "241");
  EXPECT_EQ(s.editedNationality, "");
  EXPECT_EQ(s.appShareUrl, "");
  // The start font is a fixed value, not derived from language 241. Choosing fonts by language
  // happens later, when intro routes to loadlanguages, and gives another family and size for that
  // id.
  EXPECT_EQ(s.fontFamily, "calibrib");
  EXPECT_EQ(s.fontSize, 60);
  EXPECT_EQ(s.session.password, "");
  EXPECT_EQ(s.session.email, "");
  EXPECT_EQ(s.support.webLink + s.support.phone + s.support.email, "");
  EXPECT_EQ(s.user.id, "");  // no cred.velk
  EXPECT_EQ(s.user.name, "");
  EXPECT_EQ(s.user.gender, "1");
  EXPECT_EQ(s.viewed.name, "");
  EXPECT_TRUE(s.languages.empty());
  EXPECT_FALSE(s.rightToLeft);
  EXPECT_EQ(s.languageSymbol, "jj");
  EXPECT_EQ(s.captions.screenCount(), 1u);
  EXPECT_EQ(s.captions.phraseCount(1), 1u);
  EXPECT_EQ(s.caption(3, 1), "");
}

// The two advances pin the delay from both sides: nothing is asked at 999 ms, and one request is
// made at 1000 ms. The answer arrives on a later tick, hence the extra millisecond before the id
// is read.
TEST_F(AppStart, PushClientIsSetUpAndAskedForItsIdsAfterOneSecond) {
  sim.push.setIds("push-id-1", "other");
  start();
  EXPECT_TRUE(sim.push.initialised());
  EXPECT_EQ(sim.push.applicationId(), "3f6c2a1e-9b4d-4e7a-8c21-5d0f9e6b7a13");
  EXPECT_EQ(sim.push.senderNumber(), "104385562917");
  sim.clock.advance(999);
  EXPECT_EQ(sim.push.requestCount(), 0);
  EXPECT_FALSE(state().pushRegistrationId);
  sim.clock.advance(1);
  EXPECT_EQ(sim.push.requestCount(), 1);
  sim.clock.advance(1);
  EXPECT_EQ(state().pushRegistrationId, "push-id-1");
}

// No ids are set on the simulated client. The value must stay unset, not become an empty text.
TEST_F(AppStart, PushClientThatNeverAnswersLeavesNoValue) {
  start();
  sim.clock.advance(20000);
  EXPECT_FALSE(state().pushRegistrationId);
}

TEST_F(AppStart, LocalFilesAtStart) {
  struct Case {
    std::optional<std::string> br, cred;
    std::int64_t lastBroadcast;
    std::string userId;
  };
  // std::nullopt means the file is not written at all, while "" writes an empty one. A line break
  // after the number is accepted ("17\n" gives 17), and only the first line of cred.velk counts
  // ("42\nextra" gives 42).
  const std::vector<Case> cases = {{std::nullopt, std::nullopt, 0, ""},
                                   {"17", "42", 17, "42"},
                                   {"17\n", "", 17, ""},
                                   // Decided: a br.br that is not a whole number reads as 0.
                                   {"seventeen", "42\nextra", 0, "42"},
                                   {"", std::nullopt, 0, ""}};
  for (const auto& c : cases) {
    // A new platform for each case keeps the files of one case from being seen by the next.
    SimPlatform fresh;
    if (c.br) fresh.files.writeAtomic(Folder::Documents, "br.br", *c.br);
    if (c.cred) fresh.files.writeAtomic(Folder::Documents, "cred.velk", *c.cred);
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    // Read straight after start(), without moving the clock: both files are read during start-up
    // itself.
    EXPECT_EQ(a.state().lastAnnouncementId, c.lastBroadcast) << c.br.value_or("<none>");
    EXPECT_EQ(a.state().user.id, c.userId) << c.cred.value_or("<none>");
  }
}

// The first select goes out at 4999 + 1 = 5000 ms, not before. The further 500 ms leave time for
// the reply, whose count of 3 then reaches the state.
TEST_F(AppStart, UnreadCounterStartsAfterFiveSecondsWithAStoredId) {
  writeDoc("cred.velk", "42");
  service.serve(kUnreadSelect, fixture("unread_3.txt"));
  start();
  sim.clock.advance(4999);
  EXPECT_TRUE(requestsWith(kUnreadSelect).empty());
  sim.clock.advance(1);
  ASSERT_EQ(requestsWith(kUnreadSelect).size(), 1u);
  sim.clock.advance(500);
  EXPECT_EQ(state().unreadMessageCount, 3);
}

TEST_F(AppStart, ScreensOutliveNothing) {
  // Destroying the app with a screen waiting for its reply must leave nothing to run.
  service.serve(kGlobalSelect, std::vector<SimResponse>{});
  // The empty reply list above keeps the settings select pending, so intro is still waiting when
  // the app is destroyed.
  start();
  app.reset();
  // Twenty seconds run past the push request due at 1 s and the unread counter due at 5 s, so a
  // timer that outlived the app would fire here.
  sim.clock.advance(20000);
  EXPECT_EQ(scene(), "");
}

}  // namespace
}  // namespace velk
