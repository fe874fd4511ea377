// The whole first start and a later start, through every screen of the start-up flow, with the
// bodies that reach the service.
#include <gtest/gtest.h>

#include "core/wire/statements.h"
#include "engine/text.h"
#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

class FirstRun : public SimApp {};

// Runs two starts over the same simulated files. The first finds none and passes through the
// language, disclaimer and gender screens; the second finds what the first one wrote, so those
// three drop out of the visited list.
TEST_F(FirstRun, WalksFromIntroToHomeAndTheNextStartSkipsTheFirstRunScreens) {
  serveUsual();
  start();
  ASSERT_TRUE(waitForScene("language"));
  sim.clock.advance(600);                // the list arrives and fades in
  ASSERT_TRUE(tapId("language.row.1"));  // English, symbol "gb"
  ASSERT_TRUE(waitForScene("disclaimer"));
  EXPECT_EQ(sim.find("Terms of use") != nullptr, true);
  ASSERT_TRUE(tapId("disclaimer.accept"));
  ASSERT_TRUE(waitForScene("gender"));
  // The gender screen drops taps during its first 1000 ms, so without this wait the tap below
  // would be swallowed and login would never come.
  sim.clock.advance(1000);
  ASSERT_TRUE(tapId("gender.female"));
  ASSERT_TRUE(waitForScene("home"));

  EXPECT_EQ(visited, (std::vector<std::string>{"intro", "language", "loadlanguages", "disclaimer",
                                               "gender", "login", "home"}));
  // The language id and its symbol, one per line, as picked by the tap on row 1.
  EXPECT_EQ(*readDoc("velk.ini"), "229\ngb");
  EXPECT_EQ(*readDoc("cred.velk"), "42");
  EXPECT_TRUE(readDoc("langs.lang"));
  EXPECT_EQ(state().user.name, "Sam's");

  // Bodies in the order they were sent (the unread counter joins once the id is known).
  std::vector<std::string> bodies;
  for (const auto& r : sim.http.requests()) bodies.push_back(r.body);
  // Stops the test before the indexing below could read past the end of a shorter list.
  ASSERT_GE(bodies.size(), 4u);
  EXPECT_EQ(bodies[0], "QueryValueS1=" + statements::globalSettings() + "Gl2Xc7MwN5f");
  EXPECT_EQ(bodies[1], "QueryValueS1=" + statements::languages() + "Gl2Xc7MwN5f");
  EXPECT_EQ(bodies[2],
            "QueryValueS1=Select Lua_ID, Phrase_Content, Phrase_ID from Captions where "
            "Country_ID=229 order by Lua_ID, Phrase_ID"
            "Cp6Vb3QzR8g");
  // The device's fields are joined by `@_#_@`. The 2 after the last separator is the code of the
  // female image tapped above; what follows it is the fixed ending of this body.
  EXPECT_EQ(bodies[3], "Phone_UDIDs=sim-device-0001@_#_@SimPhone@_#_@android@_#_@2Lg9Fs4JpT2e");

  // The next start: intro -> loadlanguages (from the cache) -> login (blocked check) -> home.
  app.reset();
  visited.clear();
  // The request log belongs to sim and outlives app.reset(), so the counts after the second start
  // include the first one's. The sum is 1 here; afterwards one caption fetch and one blocked check
  // mean that the second start added just the check.
  const std::size_t before =
      requestsWith(kBlockedSelect).size() + requestsWith(kCaptionsSelect).size();
  ASSERT_EQ(before, 1u);  // the first start's caption fetch
  start();
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(visited, (std::vector<std::string>{"intro", "loadlanguages", "login", "home"}));

  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 1u);  // still only the first start's
  ASSERT_EQ(requestsWith(kBlockedSelect).size(), 1u);
  EXPECT_EQ(state().languageId, "229");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

using namespace velk::testing;

// Starts the app at the disclaimer, so that the tests of the later screens need not walk through
// the language list.
class FirstRunScreens : public SimApp {
 protected:
  // cred.velk only: intro -> loadlanguages (captions) -> disclaimer, language screen skipped.
  void toDisclaimer() {
    writeDoc("cred.velk", "");
    serveUsual();
    start();
    // A failed ASSERT leaves this helper but not the test that called it, which then runs on from
    // whatever scene is showing.
    ASSERT_TRUE(waitForScene("disclaimer"));
  }
};

TEST_F(FirstRunScreens, DisclaimerShowsTermsAndAcceptWritesTheStartLanguage) {
  toDisclaimer();
  EXPECT_EQ(state().currentScreen, "disclaimer");
  EXPECT_TRUE(sim.find("Terms of use"));
  ASSERT_TRUE(byId("disclaimer.terms"));
  EXPECT_EQ(byId("disclaimer.terms")->shownText(), "These are the terms\nRead them carefully'");
  EXPECT_EQ(static_cast<Text*>(byId("disclaimer.terms"))->fontSize(), 60);
  EXPECT_EQ(byId("disclaimer.accept")->shownText(), "I accept");
  EXPECT_EQ(byId("disclaimer.accept")->shownImage(), "images/basket/bt11.png");
  // Read before the tap, so that the file found afterwards can only come from accepting.
  EXPECT_FALSE(readDoc("velk.ini"));
  ASSERT_TRUE(tapId("disclaimer.accept"));
  // No language was picked on this path, so the file receives the one the state started with.
  EXPECT_EQ(*readDoc("velk.ini"), "241\njj");
  ASSERT_TRUE(waitForScene("gender"));
}

TEST_F(FirstRunScreens, GenderIgnoresTapsInTheFirstSecondThenSignsInWithTheChoice) {
  toDisclaimer();
  ASSERT_TRUE(tapId("disclaimer.accept"));
  sim.clock.advance(1);  // the scene change
  ASSERT_EQ(scene(), "gender");
  EXPECT_TRUE(sim.find("Woman"));
  EXPECT_TRUE(sim.find("Man"));
  EXPECT_TRUE(sim.find("Tap your gender"));
  EXPECT_EQ(byId("gender.female")->shownImage(), "images/general/f.png");
  // With the 1 ms of the scene change this makes 999 ms since the disclaimer was accepted, one
  // short of the limit. The next single millisecond makes it 1000, and the tap after it counts.
  sim.clock.advance(998);
  // The result goes unchecked because an ignored tap is reported as handled too; the scene and the
  // stored gender below tell whether it had an effect.
  tapId("gender.male");
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "gender");
  EXPECT_EQ(state().user.gender, "1");  // still the start value
  ASSERT_TRUE(tapId("gender.female"));
  EXPECT_EQ(state().user.gender, "2");
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "login");
  sim.clock.advance(500);
  auto login = requestsWith(kLogin);
  ASSERT_EQ(login.size(), 1u);
  EXPECT_EQ(valueOf(login[0].body, "Phone_UDIDs"),
            "sim-device-0001@_#_@SimPhone@_#_@android@_#_@2");
}

// Runs both images through the whole path. The member's gender starts as "1", the same as the male
// code, so for that image it is the move to login that shows the tap was taken.
TEST_F(FirstRunScreens, EachImageGivesItsGenderCodeOnceTheFirstSecondHasPassed) {
  struct Case {
    const char* image;
    std::string code;
  };
  for (const auto& c : std::vector<Case>{{"gender.female", "2"}, {"gender.male", "1"}}) {
    // Each case gets its own clock, files and request log, which is why exactly one login request
    // is expected per round. The App is declared after them and so destroyed before them, while
    // the objects it refers to still exist.
    SimPlatform fresh;
    FakeService svc(fresh.http);
    fresh.files.writeAtomic(Folder::Documents, "cred.velk", "");
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    svc.serve(kCaptionsSelect, fixture("captions.txt"));
    svc.serve(kLogin, std::vector<SimResponse>{});  // login waits
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(1500);
    ASSERT_EQ(fresh.scenes.currentName(), "disclaimer") << c.image;
    DisplayObject* accept = findId(fresh.stage.root(), "disclaimer.accept");
    ASSERT_TRUE(accept && accept->handleTap());
    fresh.clock.advance(1);
    ASSERT_EQ(fresh.scenes.currentName(), "gender") << c.image;
    DisplayObject* image = findId(fresh.stage.root(), c.image);
    ASSERT_TRUE(image);
    image->handleTap();  // too early: ignored
    fresh.clock.advance(1);
    EXPECT_EQ(fresh.scenes.currentName(), "gender") << c.image;
    // Together with the two single milliseconds before it, this puts the second tap 1001 ms after
    // the accept, past the limit.
    fresh.clock.advance(999);
    image->handleTap();
    EXPECT_EQ(a.state().user.gender, c.code) << c.image;
    fresh.clock.advance(1);
    EXPECT_EQ(fresh.scenes.currentName(), "login") << c.image;
    fresh.clock.advance(10);
    auto login = fresh.http.requestsTo("/getLoginData2");
    ASSERT_EQ(login.size(), 1u) << c.image;
    EXPECT_EQ(valueOf(login[0].body, "Phone_UDIDs"),
              "sim-device-0001@_#_@SimPhone@_#_@android@_#_@" + c.code);
  }
}

TEST_F(FirstRunScreens, Disclaimer2RewritesTheLanguageAndReturnsHome) {
  writeDoc("velk.ini", "229\ngb");
  serveUsual();
  start();
  ASSERT_TRUE(waitForScene("home"));
  // The state is changed behind the file's back: velk.ini still says 229 and gb, so finding 7 and
  // FR at the end shows that accepting writes the state's language.
  state().languageId = "7";
  state().languageSymbol = "FR";
  sim.scenes.gotoScene("disclaimer2");
  sim.clock.advance(1);
  ASSERT_EQ(state().currentScreen, "disclaimer2");
  EXPECT_EQ(static_cast<Text*>(byId("disclaimer2.terms"))->fontSize(), 50);
  ASSERT_TRUE(tapId("disclaimer2.accept"));
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "home");
  EXPECT_EQ(*readDoc("velk.ini"), "7\nFR");
}

TEST_F(FirstRunScreens, TermsReadFromTheMenuHaveAWayBackHome) {
  writeDoc("velk.ini", "229\ngb");
  serveUsual();
  start();
  ASSERT_TRUE(waitForScene("home"));
  sim.scenes.gotoScene("disclaimer2");
  sim.clock.advance(1);
  // Leaves by the back control instead of accepting; the file must still hold the language it was
  // given at the start.
  ASSERT_TRUE(tapId("disclaimer2.back"));
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "home");
  EXPECT_EQ(*readDoc("velk.ini"), "229\ngb");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

using namespace velk::testing;

class Home : public SimApp {};

TEST_F(Home, StandInShowsTheHeaderBandWithCountsAndMakesTheChatFolder) {
  writeDoc("velk.ini", "229\ngb");
  writeDoc("langs.lang", fixture("captions_bare.txt"));
  serveUsual();
  service.serve(kUnreadSelect, fixture("unread_3.txt"));
  service.serve("/GeneralSQLSearch", "[]");  // the counter refreshes once the list is drawn
  start();
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(state().currentScreen, "home");
  EXPECT_TRUE(shown("home.header"));
  EXPECT_TRUE(sim.find("1234 members"));
  EXPECT_TRUE(sim.files.isDirectory(Folder::Documents, "messages"));
  // The label is first drawn from the state's count, before any unread reply has changed it. Later
  // it follows the state by a timer, hence the long wait before 3 is expected.
  EXPECT_EQ(byId("home.unread")->shownText(), "0");
  sim.clock.advance(7000);  // the counter's first pass, and the screen's refresh after it
  EXPECT_EQ(state().unreadMessageCount, 3);
  EXPECT_EQ(byId("home.unread")->shownText(), "3");
}

TEST_F(Home, SignOutEmptiesTheMemberDeletesCredAndSignsInAgain) {
  writeDoc("velk.ini", "229\ngb");
  writeDoc("langs.lang", fixture("captions_bare.txt"));
  serveUsual();
  start();
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_FALSE(shown("home.menu.text7"));  // the menu starts closed
  ASSERT_TRUE(tapId("home.menu"));
  sim.clock.advance(600);  // slid in
  ASSERT_TRUE(tapId("home.menu.text7"));
  const SimAlert* alert = sim.ui.topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Velk");
  EXPECT_EQ(alert->message, "Sign out of Velk?");
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Yes", "No"}));
  // The number is an index into the buttons listed above: 0 is Yes, 1 is No.
  ASSERT_TRUE(sim.ui.press(1));  // declined: nothing changes
  EXPECT_EQ(state().user.id, "42");
  // Declining leaves the menu open, so the entry can be tapped again without opening it first.
  ASSERT_TRUE(tapId("home.menu.text7"));
  ASSERT_TRUE(sim.ui.press(0));
  EXPECT_EQ(state().user.id, "");
  EXPECT_EQ(state().user.gender, "");
  EXPECT_EQ(state().languageId, "229");
  EXPECT_FALSE(readDoc("cred.velk"));
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "login");
  // Signed out, the device signs in again, now with an empty gender.
  sim.clock.advance(500);
  auto login = requestsWith(kLogin);
  // The first request belongs to the start, the second to the sign-in after signing out. The
  // second ends right after the last separator because the gender was emptied with the rest of the
  // member.
  ASSERT_EQ(login.size(), 2u);
  EXPECT_EQ(valueOf(login[1].body, "Phone_UDIDs"), "sim-device-0001@_#_@SimPhone@_#_@android@_#_@");
}

}  // namespace
}  // namespace velk
