// loadlanguages: the cache, the fetch, its failures and the routing by disclaimerShown.
#include <gtest/gtest.h>

#include "screens/testkit/sim_app.h"

namespace velk {
namespace {

using namespace velk::testing;

class LoadLanguages : public SimApp {
 protected:
  // Reaches loadlanguages through intro: with velk.ini (terms accepted) or with cred.velk only.
  void startWith(bool termsAccepted, const std::string& langId = "229") {
    if (termsAccepted) {
      writeDoc("velk.ini", langId + "\ngb");
    } else {
      writeDoc("cred.velk", "42");
    }
    service.serve(kGlobalSelect, fixture("global_settings.txt"));
    service.serve(kBlockedSelect, std::vector<SimResponse>{});  // login waits there
    start();
    sim.clock.advance(500);
    ASSERT_GE(visited.size(), 2u);
    ASSERT_EQ(visited[1], "loadlanguages");
  }
};

TEST_F(LoadLanguages, FirstFetchWritesTheCacheAndTheNextStartUsesIt) {
  service.serve(kCaptionsSelect, fixture("captions.txt"));
  startWith(true);
  auto sent = requestsWith(kCaptionsSelect);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body,
            "QueryValueS1=Select Lua_ID, Phrase_Content, Phrase_ID from Captions where "
            "Country_ID=229 order by Lua_ID, Phrase_IDCp6Vb3QzR8g");
  sim.clock.advance(600);
  EXPECT_EQ(visited.back(), "login");
  // The cache holds the unwrapped reply text exactly.
  EXPECT_EQ(*readDoc("langs.lang"), fixture("captions_bare.txt"));
  EXPECT_EQ(state().caption(16, 1), "These are the terms\nRead them carefully'");

  // The simulated documents outlive the app, so langs.lang is still there for the second start.
  // The visited scenes are cleared because startWith() checks the second entry from the beginning
  // of a run.
  app.reset();
  visited.clear();
  startWith(true, "7");  // a cache is used whatever languageId now holds
  sim.clock.advance(100);
  EXPECT_EQ(visited.back(), "login");
  // The request log was not cleared, so the one request counted here is the first run's fetch, and
  // the second start added none.
  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 1u);
  EXPECT_EQ(state().caption(23, 2), "Man");
}

// Without velk.ini the terms do not count as accepted, so route() picks the disclaimer although
// the captions arrived normally.
TEST_F(LoadLanguages, RoutesToTheDisclaimerWhenTheTermsAreNotAccepted) {
  service.serve(kCaptionsSelect, fixture("captions.txt"));
  startWith(false);
  sim.clock.advance(600);
  EXPECT_EQ(visited.back(), "disclaimer");
  EXPECT_EQ(requestsWith("Country_ID=241").size(), 1u);  // cred.velk only: the start language
}

TEST_F(LoadLanguages, CorruptCacheIsFetchedAgainAndReplaced) {
  // Text that is not JSON, an empty list, an object instead of a list, an empty file and rows that
  // are not objects: each must make buildFromReply() fail, so that create() goes on to the fetch.
  for (const char* bad : {"garbage", "[]", "{\"Lua_ID\":1}", "", "[1,2]"}) {
    SimPlatform fresh;
    FakeService svc(fresh.http);
    fresh.files.writeAtomic(Folder::Documents, "velk.ini", "229\ngb");
    fresh.files.writeAtomic(Folder::Documents, "langs.lang", bad);
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    svc.serve(kCaptionsSelect, fixture("captions.txt"));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(1200);
    // The settings and one captions fetch; a count of 1 would mean the bad cache had been
    // accepted.
    EXPECT_EQ(fresh.http.requestsTo("/GeneralSQL").size(), 2u) << bad;
    EXPECT_EQ(*fresh.files.read(Folder::Documents, "langs.lang"), fixture("captions_bare.txt"));
    EXPECT_EQ(a.state().caption(16, 2), "I accept");
  }
}

// The rows run screen 3, then 5, then 3 again. When 3 comes back its first run is dropped, so
// phrase 1 reads as empty and only phrase 2 remains, while screen 5 in between keeps its phrase.
TEST_F(LoadLanguages, ScreenThatComesBackInTheCacheKeepsOnlyItsLastRun) {
  writeDoc("langs.lang", R"([{"Lua_ID":3,"Phrase_ID":1,"Phrase_Content":"a"},)"
                         R"({"Lua_ID":5,"Phrase_ID":1,"Phrase_Content":"b"},)"
                         R"({"Lua_ID":3,"Phrase_ID":2,"Phrase_Content":"c_010_"}])");
  startWith(true);
  sim.clock.advance(100);
  EXPECT_EQ(visited.back(), "login");
  EXPECT_EQ(state().caption(3, 1), "");
  // "_010_" is decoded to an apostrophe when the cache is read, because the file holds the reply
  // still encoded.
  EXPECT_EQ(state().caption(3, 2), "c'");
  EXPECT_EQ(state().caption(5, 1), "b");
}

TEST_F(LoadLanguages, NoConnectionShowsTheImageAndRetriesAtOnce) {
  service.serve(kCaptionsSelect, {SimResponse::noConnection(), SimResponse::noConnection(),
                                  SimResponse::text(fixture("captions.txt"))});
  startWith(true);
  EXPECT_TRUE(shown("loadlanguages.spinner"));
  EXPECT_TRUE(shown("loadlanguages.text"));
  EXPECT_FALSE(shown("loadlanguages.noconn"));
  sim.clock.advance(500);  // first failure seen
  EXPECT_TRUE(shown("loadlanguages.noconn"));
  EXPECT_FALSE(shown("loadlanguages.text"));
  EXPECT_FALSE(shown("loadlanguages.spinner"));
  // The second request is already out when the first failure has been seen: no tap and no long
  // wait comes between them.
  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 2u);
  sim.clock.advance(1000);
  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 3u);
  EXPECT_EQ(visited.back(), "login");
}

// The lost connection hides the label and shows the image. The failed reply then has to reverse
// both, or the error text would be set on a label nobody can see.
TEST_F(LoadLanguages, FailedReplyAfterALostConnectionHidesTheImageAndShowsTheError) {
  service.serve(kCaptionsSelect,
                {SimResponse::noConnection(), SimResponse::text(fixture("not_json.txt"))});
  startWith(true);
  sim.clock.advance(500);
  ASSERT_TRUE(shown("loadlanguages.noconn"));
  sim.clock.advance(500);
  EXPECT_FALSE(shown("loadlanguages.noconn"));
  EXPECT_FALSE(shown("loadlanguages.spinner"));
  ASSERT_TRUE(shown("loadlanguages.text"));
  EXPECT_EQ(byId("loadlanguages.text")->shownText(), "Error Accessing Database");
  // Only a lost connection is retried. After a reply that failed, ten more seconds bring no third
  // request.
  sim.clock.advance(10000);
  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 2u);
  EXPECT_EQ(scene(), "loadlanguages");
}

// Two paths lead to the same error: the failure callback of select(), and onCaptions() when
// build() refuses the rows. Neither reaches the cache write, so langs.lang must not exist
// afterwards.
TEST_F(LoadLanguages, FailedReplyShowsTheErrorAndStays) {
  for (const char* bad :
       {"not_json.txt", "no_rows.txt", "error_500.html", "rows_not_objects.txt"}) {
    SimPlatform fresh;
    FakeService svc(fresh.http);
    fresh.files.writeAtomic(Folder::Documents, "velk.ini", "229\ngb");
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    svc.serve(kCaptionsSelect, fixture(bad));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(10000);
    EXPECT_EQ(fresh.scenes.currentName(), "loadlanguages") << bad;
    EXPECT_TRUE(fresh.find("Error Accessing Database")) << bad;
    EXPECT_FALSE(fresh.files.exists(Folder::Documents, "langs.lang"));
    EXPECT_EQ(fresh.http.requestsTo("/GeneralSQL").size(), 2u) << "settings and one fetch";
  }
}

TEST_F(LoadLanguages, LanguageIdThatIsNotDigitsIsNeverSent) {
  // The settings request gets no reply, so the test can set languageId itself and open the screen
  // by hand.
  service.serve(kGlobalSelect, std::vector<SimResponse>{});
  start();
  // It begins with a valid id, so a check of the leading digits alone would let it through. The id
  // goes into the select unquoted, and the whole string has to be digits.
  state().languageId = "229 or 1=1";
  sim.scenes.gotoScene("loadlanguages");
  sim.clock.advance(5000);
  // statements::captions() yields no statement, so fetchCaptions() shows the error without sending
  // anything.
  EXPECT_TRUE(requestsWith(kCaptionsSelect).empty());
  EXPECT_TRUE(sim.find("Error Accessing Database"));
  EXPECT_EQ(scene(), "loadlanguages");
}

TEST_F(LoadLanguages, LoadingTextFollowsTheLanguage) {
  struct Case {
    std::string langId, text;
  };
  // Only the English id gets the English text. The unknown id 7 shows the Arabic one, as 241 does.
  for (const auto& c : std::vector<Case>{
           {"229", "Loading...."}, {"241", "جاري التحميل...."}, {"7", "جاري التحميل...."}}) {
    SimPlatform fresh;
    FakeService svc(fresh.http);
    fresh.files.writeAtomic(Folder::Documents, "velk.ini", c.langId + "\nxx");
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    // With no captions reply the screen stays in its loading state; a reply would replace the text
    // or leave the screen before the check.
    svc.serve(kCaptionsSelect, std::vector<SimResponse>{});
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    fresh.clock.advance(600);
    EXPECT_TRUE(fresh.find(c.text)) << c.langId;
  }
}

}  // namespace
}  // namespace velk
