// intro: the settings row, the version test and the routing by the local files.
#include <gtest/gtest.h>

#include "core/wire/statements.h"
#include "engine/text.h"
#include "screens/testkit/sim_app.h"
#include "shared/codec.h"

namespace velk {
namespace {

using namespace velk::testing;

// The global settings fixture with one value replaced (as the service sends it: string form).
std::string globalWith(const std::string& from, const std::string& to) {
  // The fixture holds JSON inside a string, so its quotes are escaped. Callers must write `from`
  // with the backslashes, as in \"Andriod_V\":104; text that does not match leaves the fixture as
  // it was, and the test would then run on the usual values.
  return replaceAll(fixture("global_settings.txt"), from, to);
}

// Serves the replies that the screens after intro ask for, so that a test may let the flow run on.
// The settings reply is left to each test, which must serve it before start().
class Intro : public SimApp {
 protected:
  void SetUp() override {
    service.serve(kCaptionsSelect, fixture("captions.txt"));
    service.serve(kCountriesSelect, fixture("countries.txt"));
  }
};

TEST_F(Intro, ShowsTheLogoAndSendsTheSettingsSelect) {
  service.serve(kGlobalSelect, fixture("global_settings.txt"));
  start();
  EXPECT_EQ(state().currentScreen, "intro");
  ASSERT_TRUE(shown("intro.logo"));
  EXPECT_EQ(byId("intro.logo")->shownImage(), "images/intro/logo.png");
  // The select is sent while start() runs, so it is already recorded without advancing the clock.
  auto sent = requestsWith(kGlobalSelect);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18080/webservice1.asmx/GeneralSQL");
  // The whole body is compared, so a change to a column, a space or the ending fails here.
  EXPECT_EQ(sent[0].body,
            "QueryValueS1=Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) "
            "as TheHour, Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, "
            "Apple_V, admin_Google_ID, Is_System_Active, Admin_Message, user_Count from "
            "Global_VariablesGl2Xc7MwN5f");
}

TEST_F(Intro, StoresTheSettingsDecoded) {
  service.serve(kGlobalSelect, fixture("global_settings.txt"));
  start();
  // Leaves time for the reply. By then the flow has moved past intro, since version 104 needs no
  // update, and the stored values must still be there.
  sim.clock.advance(500);
  EXPECT_EQ(state().support.webLink, "https://velk.app/help");
  EXPECT_EQ(state().support.phone, "+972500000001");
  EXPECT_EQ(state().support.email, "help@velk.app");
  EXPECT_EQ(state().latestAndroidVersion, 104);
  EXPECT_EQ(state().memberCountText, "1234");
  EXPECT_EQ(state().serviceHourDifference, 3) << "the service's zone, for message times";
}

TEST_F(Intro, PhoneStartingWithDoubleZeroGetsAPlus) {
  struct Case {
    std::string stored, shown;
  };
  // A leading "00" becomes "+", but a single zero stays: "0790000000" is unchanged. A number that
  // already has its plus is not given a second one, and "eb_eb_1234" comes out as "+1234".
  for (const auto& c : std::vector<Case>{{"00972500000001", "+972500000001"},
                                         {"0790000000", "0790000000"},
                                         {"+962790000000", "+962790000000"},
                                         {"eb_eb_1234", "+1234"}}) {
    // Each case runs a whole app on its own platform and service. The replies set up in SetUp()
    // belong to the fixture's service and do not apply here.
    SimPlatform fresh;
    FakeService svc(fresh.http);
    svc.serve(kGlobalSelect, globalWith("00972500000001", c.stored));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(500);
    EXPECT_EQ(a.state().support.phone, c.shown) << c.stored;
  }
}

TEST_F(Intro, MemberCountIsStoredAsItArrives) {
  struct Case {
    const char* name;
    std::string replaced;  // what stands for the fixture's "user_Count":"1234"
    std::string count;
  };
  // The count is kept as text whichever JSON type carries it: the number 1234 and the text "1234"
  // both give "1234".
  const std::vector<Case> cases = {{"Text", "\\\"user_Count\\\":\\\"1234\\\"", "1234"},
                                   {"Number", "\\\"user_Count\\\":1234", "1234"},
                                   // Decided: a row without it keeps the start value.
                                   {"Missing", "\\\"Other\\\":1", "0"}};
  for (const auto& c : cases) {
    SimPlatform fresh;
    FakeService svc(fresh.http);
    svc.serve(kGlobalSelect, globalWith("\\\"user_Count\\\":\\\"1234\\\"", c.replaced));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(500);
    EXPECT_EQ(a.state().memberCountText, c.count) << c.name;
    // A missing or differently typed count must not stop the rest of the row from being stored.
    EXPECT_EQ(a.state().support.webLink, "https://velk.app/help") << c.name;
  }
}

TEST_F(Intro, UpdatePromptIsBlueTextThreeHundredBelowTheLogo) {
  // 105 is one above the app's version of 104, the smallest step that prompts.
  service.serve(kGlobalSelect, globalWith("\\\"Andriod_V\\\":104", "\\\"Andriod_V\\\":105"));
  start();
  sim.clock.advance(500);
  auto* prompt = dynamic_cast<Text*>(byId("intro.update"));
  ASSERT_TRUE(prompt);
  EXPECT_EQ(prompt->color(), (Color{0, 0, 1, 1}));
  EXPECT_EQ(prompt->fontSize(), 60);
  // The prompt is made before any routing, so it uses the start font and not one chosen by
  // language.
  EXPECT_EQ(prompt->font(), state().fontFamily);
  EXPECT_EQ(prompt->y(), byId("intro.logo")->y() + 300);
  // Neither the caption loader nor the language list is asked for.
  sim.clock.advance(6000);
  // Counts requests of every kind. The six seconds also pass the unread counter's first run at 5
  // s, which sends nothing without a stored id.
  EXPECT_EQ(sim.http.requests().size(), 1u);
}

struct VersionCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  // Replaces the key together with its number, which lets a case drop the key altogether or change
  // the value's type.
  std::string value;  // what replaces 104 in the reply
  bool prompt;
};

class IntroVersion : public Intro, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(IntroVersion, UpdatePromptOnlyForAHigherStoreVersion) {
  service.serve(kGlobalSelect, globalWith("\\\"Andriod_V\\\":104", GetParam().value));
  start();
  sim.clock.advance(2000);
  if (GetParam().prompt) {
    EXPECT_EQ(scene(), "intro");
    ASSERT_TRUE(shown("intro.update"));
    // Finding the object by its text and by its id must give the same one, so the visible words
    // are what can be tapped.
    EXPECT_EQ(sim.find("Tap me to update App"), byId("intro.update"));
    EXPECT_TRUE(sim.system.openedLinks().empty());
    ASSERT_TRUE(tapId("intro.update"));
    EXPECT_EQ(sim.system.openedLinks(), std::vector<std::string>{"https://velk.app/get"});
    sim.clock.advance(5000);
    EXPECT_EQ(scene(), "intro");  // no way on with this version
  } else {
    EXPECT_FALSE(byId("intro.update"));
    // Only leaving intro is checked here; IntroRouting covers which screen follows.
    EXPECT_NE(scene(), "intro");
  }
}

// Equal guards the strict comparison: 104 < 104 is false, so no prompt. HigherAsText shows that
// "105" is read as a number, while "v105" is not read as 105: it becomes 0, and 104 < 0 is false.
INSTANTIATE_TEST_SUITE_P(
    StoreVersions, IntroVersion,
    ::testing::Values(VersionCase{"Higher", "\\\"Andriod_V\\\":105", true},
                      VersionCase{"HigherAsText", "\\\"Andriod_V\\\":\\\"105\\\"", true},
                      VersionCase{"Equal", "\\\"Andriod_V\\\":104", false},
                      VersionCase{"Lower", "\\\"Andriod_V\\\":90", false},
                      // Decided: a missing or non-numeric store version counts as 0.
                      VersionCase{"Missing", "\\\"Other\\\":1", false},
                      VersionCase{"NotANumber", "\\\"Andriod_V\\\":\\\"v105\\\"", false},
                      VersionCase{"Null", "\\\"Andriod_V\\\":null", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt still appears and takes the tap, but the handler asks the system first and opens
// nothing when told it cannot.
TEST_F(Intro, UpdateLinkIsNotOpenedWhenTheSystemCannotOpenIt) {
  service.serve(kGlobalSelect, globalWith("\\\"Andriod_V\\\":104", "\\\"Andriod_V\\\":200"));
  sim.system.setLinksOpenable(false);
  start();
  sim.clock.advance(500);
  ASSERT_TRUE(tapId("intro.update"));
  EXPECT_TRUE(sim.system.openedLinks().empty());
}

TEST_F(Intro, FailedReplyShowsTheAlertAndStays) {
  // The bodies fail in different ways, but the screen shows one alert for a failed select and for
  // a reply without a usable row, so the expectations are the same for all four.
  for (const char* bad :
       {"not_json.txt", "no_rows.txt", "error_500.html", "rows_not_objects.txt"}) {
    SimPlatform fresh;
    FakeService svc(fresh.http);
    svc.serve(kGlobalSelect, fixture(bad));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    // Long enough for a second request to show up if a bad reply were retried.
    fresh.clock.advance(5000);
    const SimAlert* alert = fresh.ui.topAlert();
    ASSERT_TRUE(alert) << bad;
    EXPECT_EQ(alert->title, "Alert");
    EXPECT_EQ(alert->message, "Unknown Error Try Again Please");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Ok"});
    EXPECT_EQ(fresh.scenes.currentName(), "intro");
    EXPECT_EQ(fresh.http.requests().size(), 1u) << "nothing is retried";
  }
}

TEST_F(Intro, NoConnectionRetriesAtOnceShowingOnlyTheLogo) {
  // The replies are used in order: two lost connections, then the settings. A lost connection is
  // repeated below the screen, so the failure callback with its alert does not run.
  service.serve(kGlobalSelect, {SimResponse::noConnection(), SimResponse::noConnection(),
                                SimResponse::text(fixture("global_settings.txt"))});
  start();
  sim.clock.advance(900);
  EXPECT_EQ(requestsWith(kGlobalSelect).size(), 2u);
  EXPECT_EQ(scene(), "intro");
  EXPECT_TRUE(sim.ui.alerts().empty());
  // The clock now stands at 900 + 700 = 1600 ms. The third request has gone out and been answered,
  // and with no local files the flow goes to language.
  sim.clock.advance(700);
  EXPECT_EQ(requestsWith(kGlobalSelect).size(), 3u);
  EXPECT_EQ(scene(), "language");
}

struct RouteCase {
  const char* name;
  // std::nullopt means no such file, and "" means an empty one. The two route differently.
  std::optional<std::string> velkIni, cred;
  std::string next;
  bool disclaimerShown;
  std::string languageId, symbol, userId, font;
  double fontSize;
};

class IntroRouting : public Intro, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(IntroRouting, ByTheLocalFiles) {
  const RouteCase& c = GetParam();
  // The files must exist before start(): cred.velk is read during start-up and velk.ini when intro
  // routes.
  if (c.velkIni) writeDoc("velk.ini", *c.velkIni);
  if (c.cred) writeDoc("cred.velk", *c.cred);
  service.serve(kGlobalSelect, fixture("global_settings.txt"));
  // Hold the captions so that loadlanguages stays the current screen.
  service.serve(kCaptionsSelect, std::vector<SimResponse>{});
  start();
  sim.clock.advance(600);
  // visited[0] is intro, so visited[1] is the screen it chose. The assertion keeps the index in
  // range if the flow never left intro.
  ASSERT_GE(visited.size(), 2u);
  EXPECT_EQ(visited[1], c.next);
  EXPECT_EQ(state().disclaimerShown, c.disclaimerShown);
  EXPECT_EQ(state().languageId, c.languageId);
  EXPECT_EQ(state().languageSymbol, c.symbol);
  EXPECT_EQ(state().user.id, c.userId);
  EXPECT_EQ(state().fontFamily, c.font);
  EXPECT_EQ(state().fontSize, c.fontSize);
}

// Expected with size 52 once language 229 is chosen, and with size 60 as the untouched start
// value.
const char* kE = "calibrib";
// Expected with size 46 for the other ids used below, 7 and 241.
const char* kA = "GE_SS_Two_Medium";

// In OtherIni both files exist: velk.ini decides the route, yet the id 42 is present because
// start-up had already read it. NonDigitLanguage shows that the lines are judged separately, as
// the bad id is dropped but GB is kept. EmptyCred still goes to loadlanguages, since the file's
// presence decides and not its content. Neither keeps size 60, because no fonts are chosen on the
// way to language.
INSTANTIATE_TEST_SUITE_P(
    Files, IntroRouting,
    ::testing::Values(
        RouteCase{"EnglishIni", "229\ngb", std::nullopt, "loadlanguages", true, "229", "gb", "", kE,
                  52},
        RouteCase{"OtherIni", "7\nFR", "42", "loadlanguages", true, "7", "FR", "42", kA, 46},
        RouteCase{"ArabicIni", "241\nJO", std::nullopt, "loadlanguages", true, "241", "JO", "", kA,
                  46},
        // Decided: a short or damaged velk.ini still means the terms were accepted; the lines
        // it lacks (or a language id that is not digits) keep their start values.
        RouteCase{"OneLineIni", "229", std::nullopt, "loadlanguages", true, "229", "jj", "", kE,
                  52},
        RouteCase{"EmptyIni", "", std::nullopt, "loadlanguages", true, "241", "jj", "", kA, 46},
        RouteCase{"NonDigitLanguage", "1;drop\nGB", std::nullopt, "loadlanguages", true, "241",
                  "GB", "", kA, 46},
        RouteCase{"CredOnly", std::nullopt, "42", "loadlanguages", false, "241", "jj", "42", kA,
                  46},
        RouteCase{"EmptyCred", std::nullopt, "", "loadlanguages", false, "241", "jj", "", kA, 46},
        RouteCase{"Neither", std::nullopt, std::nullopt, "language", false, "241", "jj", "", kE,
                  60}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velk
