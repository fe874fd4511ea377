// language: the list from Countries, the first tap only, and what the choice writes.
#include <gtest/gtest.h>

#include "screens/language/language.h"
#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Reduces the list to its ids, in order, so that one comparison catches missing, extra and
// reordered languages.
std::vector<std::string> languageIds(const AppState& state) {
  std::vector<std::string> ids;
  for (const auto& language : state.languages) ids.push_back(language.id);
  return ids;
}

class LanguageList : public SimApp {
 protected:
  // Reaches the language screen (neither velk.ini nor cred.velk) and lets the list arrive.
  void open() {
    // The settings reply has to arrive before the app moves on to its first real screen.
    service.serve(kGlobalSelect, fixture("global_settings.txt"));
    service.serve(kCaptionsSelect, std::vector<SimResponse>{});  // loadlanguages waits
    start();
    sim.clock.advance(500);
    ASSERT_EQ(scene(), "language");
    sim.clock.advance(1100);  // the list's reply and its fade-in
  }
};

TEST_F(LanguageList, ShowsOneRowPerLanguageWithItsLowerCaseFlag) {
  service.serve(kCountriesSelect, fixture("countries.txt"));
  open();
  auto sent = requestsWith(kCountriesSelect);
  ASSERT_EQ(sent.size(), 1u);
  // The whole body is compared, so a change to the column list, the ShowMe filter or the ordering
  // fails here.
  EXPECT_EQ(sent[0].body,
            "QueryValueS1=Select Country_ID, Country_NameA, Country_NameE, Country_Symbol, "
            "RightToLeft from Countries where ShowMe=1 order by Order_ByGl2Xc7MwN5f");
  EXPECT_TRUE(sim.find("Select Language"));
  EXPECT_EQ(state().currentScreen, "language");
  ASSERT_TRUE(shown("language.row.0"));
  EXPECT_EQ(byId("language.row.0")->shownText(), "العربية");
  // The service sends the symbol as "JO"; only the image path is put in lower case.
  EXPECT_EQ(byId("language.flag.0")->shownImage(), "images/flags/jo.png");
  EXPECT_EQ(byId("language.row.1")->shownText(), "English");
  EXPECT_EQ(byId("language.flag.1")->shownImage(), "images/flags/gb.png");
  // Rows start at alpha 0 and fade in over 500 ms, so this also shows that the transition has
  // finished.
  EXPECT_EQ(byId("language.row.1")->alpha(), 1);
  // The row whose id is not digits is not offered.
  EXPECT_FALSE(byId("language.row.2"));
  ASSERT_EQ(state().languages.size(), 2u);
  EXPECT_EQ(languageIds(state()), (std::vector<std::string>{"241", "229"}));
  EXPECT_EQ(state().languages[0].nameEnglish, "Arabic");
  EXPECT_EQ(state().languages[1].nameEnglish, "English");
  EXPECT_TRUE(state().languages[0].rightToLeft);
  EXPECT_FALSE(state().languages[1].rightToLeft);
}

TEST_F(LanguageList, FlagPathsAcceptOnlyPlainSymbols) {
  EXPECT_EQ(flagImagePath("JO"), "images/flags/jo.png");
  EXPECT_EQ(flagImagePath("ps-1_a"), "images/flags/ps-1_a.png");
  // One character outside letters, digits, '-' and '_' makes the whole path empty; nothing is
  // stripped out to rescue the symbol.
  for (const char* bad : {"", "../x", "a/b", "a.b", "a b"})
    EXPECT_EQ(flagImagePath(bad), "") << bad;
}

TEST_F(LanguageList, OnlyTheFirstTapCountsAndFirstStartWritesNoFile) {
  service.serve(kCountriesSelect, fixture("countries.txt"));
  open();
  ASSERT_TRUE(tapId("language.row.1"));
  // The screen is still up during its leave delay, so this tap is handled and returns true, but
  // choose() stops at chosen_. The values below must therefore still be those of row 1, English.
  ASSERT_TRUE(tapId("language.flag.0"));
  EXPECT_EQ(state().languageId, "229");
  EXPECT_EQ(state().languageSymbol, "gb");
  EXPECT_FALSE(state().rightToLeft);
  EXPECT_EQ(state().fontFamily, "calibrib");
  EXPECT_EQ(state().fontSize, 52);
  // The leave delay is 150 ms: after 149 the scene has not changed, and one more millisecond
  // changes it.
  sim.clock.advance(149);
  EXPECT_EQ(scene(), "language");
  sim.clock.advance(1);
  EXPECT_EQ(scene(), "loadlanguages");
  // choose() rewrites velk.ini only if it already exists and writes cred.velk only for a user with
  // an id. Neither holds on a first start.
  EXPECT_FALSE(readDoc("velk.ini"));
  EXPECT_FALSE(readDoc("cred.velk"));
}

TEST_F(LanguageList, ExistingFilesAreRewrittenWithTheSymbolAsReceived) {
  service.serve(kCountriesSelect, fixture("countries.txt"));
  open();
  // As when the home menu opens this screen: velk.ini exists and a member is signed in.
  writeDoc("velk.ini", "229\ngb");
  // A non-empty id is what makes choose() write cred.velk.
  state().user.id = "42";
  ASSERT_TRUE(tapId("language.flag.0"));
  // The clock has not moved since the tap: the files are written within choose() itself, before
  // the delayed scene change.
  EXPECT_EQ(*readDoc("velk.ini"), "241\nJO");
  EXPECT_EQ(*readDoc("cred.velk"), "42");
  // A right-to-left language gets the Arabic font.
  EXPECT_EQ(state().fontFamily, "GE_SS_Two_Medium");
  EXPECT_EQ(state().fontSize, 46);
}

TEST_F(LanguageList, NoConnectionRetriesAndAFailedReplyLeavesTheListEmpty) {
  // The lost connection leads to a second request. "Server busy" is a reply that does not decode,
  // and it ends the attempts, which gives two requests in all.
  service.serve(kCountriesSelect, {SimResponse::noConnection(), SimResponse::text("Server busy")});
  open();
  // Long enough for a third request to show up if the failed reply were retried as well.
  sim.clock.advance(5000);
  EXPECT_EQ(requestsWith(kCountriesSelect).size(), 2u);
  EXPECT_FALSE(byId("language.row.0"));
  EXPECT_EQ(scene(), "language");
}

TEST_F(LanguageList, AfterALostConnectionTheNextReplyDecides) {
  struct Case {
    const char* name;
    std::vector<SimResponse> replies;
    std::size_t requests;
    std::vector<std::string> ids;
  };
  const SimResponse lost = SimResponse::noConnection();
  const std::vector<Case> cases = {
      {"list", {lost, SimResponse::text(fixture("countries.txt"))}, 2, {"241", "229"}},
      {"twoLost", {lost, lost, SimResponse::text(fixture("countries.txt"))}, 3, {"241", "229"}},
      {"emptyList", {lost, SimResponse::text("[]")}, 2, {}},
  };
  for (const auto& c : cases) {
    // Each case gets its own platform, so requests and files do not carry over. The App is
    // declared last and so is destroyed first, before the platform and service it was built on.
    SimPlatform fresh;
    FakeService svc(fresh.http);
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    svc.serve(kCountriesSelect, c.replies);
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(4000);
    // The added 1 is the settings request, which goes to the same address. In "twoLost" that makes
    // 1 + 3 = 4.
    EXPECT_EQ(fresh.http.requestsTo("/GeneralSQL").size(), 1 + c.requests) << c.name;
    EXPECT_EQ(languageIds(a.state()), c.ids) << c.name;
    EXPECT_EQ(findId(fresh.stage.root(), "language.row.0") != nullptr, !c.ids.empty()) << c.name;
    EXPECT_EQ(fresh.scenes.currentName(), "language") << c.name;
  }
}

// The list lives in the app state, not in the screen, so a second visit finds the first visit's
// entries there. showLanguages() has to clear them, or the two languages would become four.
TEST_F(LanguageList, ALaterVisitReplacesTheListsInsteadOfAddingToThem) {
  service.serve(kCountriesSelect, fixture("countries.txt"));
  open();
  ASSERT_EQ(state().languages.size(), 2u);
  // As from the home menu: the screen opens again in the same run.
  sim.scenes.gotoScene("loadlanguages");
  sim.clock.advance(1);
  sim.scenes.gotoScene("language");
  sim.clock.advance(1100);
  // Each visit asks the service again; the list kept in the state is not reused.
  EXPECT_EQ(requestsWith(kCountriesSelect).size(), 2u);
  EXPECT_EQ(languageIds(state()), (std::vector<std::string>{"241", "229"}));
  EXPECT_EQ(state().languages[0].symbol, "JO");
  EXPECT_EQ(state().languages[1].symbol, "gb");
  EXPECT_TRUE(shown("language.row.1"));
  // Row ids are built from the index in the list, so appended duplicates would appear here as row
  // 2.
  EXPECT_FALSE(byId("language.row.2"));
}

TEST_F(LanguageList, ChoosingDropsCaptionsCachedForAnEarlierChoice) {
  // A first start left before the terms were accepted: English captions are cached, but
  // neither velk.ini nor cred.velk exists, so the language is asked for again.
  writeDoc("langs.lang", fixture("captions_bare.txt"));
  service.serve(kCountriesSelect, fixture("countries.txt"));
  open();
  ASSERT_TRUE(tapId("language.row.0"));  // Arabic, 241
  sim.clock.advance(150);
  ASSERT_EQ(scene(), "loadlanguages");
  // With the file gone, loadlanguages cannot route from the English captions and has to fetch. No
  // captions reply is served, so nothing writes the file again before this check.
  EXPECT_FALSE(readDoc("langs.lang"));
  // A moment for the new screen to send its request.
  sim.clock.advance(10);
  auto sent = requestsWith(kCaptionsSelect);
  ASSERT_EQ(sent.size(), 1u);
  // The space after 241 makes the id end there; without it, an id such as 2410 would match too.
  EXPECT_NE(sent[0].body.find("Country_ID=241 "), std::string::npos) << sent[0].body;
}

}  // namespace
}  // namespace velk
