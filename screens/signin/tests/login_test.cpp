// login: the blocked check, the device sign-in and every outcome of its reply.
#include <gtest/gtest.h>

#include "screens/signin/login.h"
#include "screens/testkit/sim_app.h"
#include "shared/codec.h"

namespace velk {
namespace {

using namespace velk::testing;

// Starts the app on a device in a chosen state and stops at the login screen, where each test
// takes over.
class Login : public SimApp {
 protected:
  // A later start: velk.ini (terms accepted) and cached captions, so intro leads to login.
  void startAt(std::optional<std::string> cred) {
    // Files and replies must be in place before start(), which sets the app running. For the same
    // reason tests serve their own sign-in reply before they call startAt().
    writeDoc("velk.ini", "229\ngb");
    writeDoc("langs.lang", fixture("captions_bare.txt"));
    // Without a value no file is written at all, which is the device that has not signed in yet.
    if (cred) writeDoc("cred.velk", *cred);
    service.serve(kGlobalSelect, fixture("global_settings.txt"));
    service.serve(kCaptionsSelect, fixture("captions.txt"));
    start();
    // Returns once login is showing, so a test can look at the screen before the replies have been
    // dealt with.
    ASSERT_TRUE(waitForScene("login", 600));
  }
};

TEST_F(Login, WithoutStoredIdSignsInAtOnceFillsTheMemberAndWritesCred) {
  service.serve(kLogin, fixture("login_ok.txt"));
  startAt(std::nullopt);
  EXPECT_EQ(state().currentScreen, "login");
  EXPECT_TRUE(sim.find("Signing in, please wait"));  // caption 1/1
  // With no stored id there is no member to check, so the sign-in is the first request of this
  // screen.
  EXPECT_TRUE(requestsWith(kBlockedSelect).empty());
  auto sent = requestsWith(kLogin);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18080/webservice1.asmx/getLoginData2");
  // Device id, model, platform and gender, in the order loginValue() takes them.
  EXPECT_EQ(sent[0].body, "Phone_UDIDs=sim-device-0001@_#_@SimPhone@_#_@android@_#_@1Lg9Fs4JpT2e");
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(*readDoc("cred.velk"), "42");
  const CurrentUser& u = state().user;
  EXPECT_EQ(u.id, "42");
  // This name and the next two values hold an apostrophe, a line break and a colon, which must all
  // come through the reply unchanged.
  EXPECT_EQ(u.name, "Sam's");
  EXPECT_EQ(u.notes, "line1\nline2");
  EXPECT_EQ(u.madhhab, "a:b");
  EXPECT_EQ(u.latitude, "31.95");
  EXPECT_EQ(u.gender, "2");
  EXPECT_TRUE(u.searchOppositeGender);
  EXPECT_EQ(u.notificationLanguage, "229");
  EXPECT_EQ(u.height, "");  // missing in the reply
  EXPECT_EQ(state().session.email, "sam@example.com");
}

TEST_F(Login, MissingEmailLeavesItEmpty) {
  service.serve(kLogin, fixture("login_noemail.txt"));
  startAt(std::nullopt);
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(state().session.email, "");
}

// The reply to the block check, named by its fixture file, and whether it must stop the member.
struct BlockedCase {
  const char* name;
  const char* fixture;
  bool blocked;
};

class LoginBlocked : public Login, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(LoginBlocked, StoredIdRunsTheBlockedCheckFirst) {
  service.serve(kBlockedSelect, fixture(GetParam().fixture));
  service.serve(kLogin, fixture("login_ok.txt"));
  startAt("42");
  // Looked at before the clock moves on, while the check is still open and the caption has not
  // begun to fade.
  EXPECT_TRUE(shown("login.spinner"));
  EXPECT_TRUE(sim.find("Welcome back"));  // caption 1/8, fading out later
  auto check = requestsWith(kBlockedSelect);
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0].body,
            "QueryValueS1=Select Top 1 Is_Blocked from Users_Info where User_ID=42 or "
            "Phone_UDID='sim-device-0001'Us4Nm9KtY1h");
  // Long enough for the check and, when the member is not blocked, for the sign-in and the move to
  // home.
  sim.clock.advance(3000);
  if (GetParam().blocked) {
    EXPECT_TRUE(sim.find("You Are Blocked-تم حجبك"));
    EXPECT_TRUE(requestsWith(kLogin).empty());
    // A further wait shows that the block lasts: no later sign-in carries the member on.
    sim.clock.advance(10000);
    EXPECT_EQ(scene(), "login");
    // The screen's only way on: leaving the app.
    ASSERT_TRUE(tapId("login.exit"));
    EXPECT_TRUE(sim.system.exitRequested());
  } else {
    EXPECT_FALSE(sim.find("You Are Blocked-تم حجبك"));
    EXPECT_EQ(requestsWith(kLogin).size(), 1u);
    EXPECT_EQ(scene(), "home");
  }
}

// A number above zero blocks, also when it arrives as text, as the 7 does. Zero, an empty or
// missing value, no row, a reply that cannot be decoded and a row that is no object all let the
// sign-in go ahead.
INSTANTIATE_TEST_SUITE_P(Flags, LoginBlocked,
                         ::testing::Values(BlockedCase{"One", "blocked_1.txt", true},
                                           BlockedCase{"LargerAsText", "blocked_7.txt", true},
                                           BlockedCase{"Zero", "blocked_0.txt", false},
                                           BlockedCase{"Empty", "blocked_empty.txt", false},
                                           BlockedCase{"Missing", "blocked_missing.txt", false},
                                           BlockedCase{"NoRow", "no_rows.txt", false},
                                           BlockedCase{"FailedDecode", "error_500.html", false},
                                           BlockedCase{"RowNotAnObject", "rows_not_objects.txt",
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, BlockedCheckQuotesTheDeviceIdAsALiteral) {
  // Set before startAt(), because the check is sent as soon as login opens.
  sim.system.setDeviceId("dev'1");
  service.serve(kBlockedSelect, fixture("blocked_0.txt"));
  startAt("42");
  auto check = requestsWith(kBlockedSelect);
  ASSERT_EQ(check.size(), 1u);
  // An apostrophe inside an SQL literal is written twice, so dev'1 becomes 'dev''1' and the
  // literal does not end early.
  EXPECT_NE(check[0].body.find("Phone_UDID='dev''1'"), std::string::npos) << check[0].body;
}

// blockedCheck() builds no statement for an id with anything but digits, so no check is sent. The
// sign-in goes by the device, and the id in its reply replaces the stored text.
TEST_F(Login, StoredIdThatIsNotDigitsSkipsTheCheckAndSignsInByDevice) {
  service.serve(kLogin, fixture("login_ok.txt"));
  startAt("42 or 1=1");
  EXPECT_TRUE(requestsWith(kBlockedSelect).empty());
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(*readDoc("cred.velk"), "42");
}

struct LostCheckCase {
  const char* name;
  const char* fixture;  // the reply once the connection is back
  bool blocked;
};

// Runs the block check over a connection that fails twice. Unlike the sign-in, the check keeps its
// spinner and shows neither the image nor an alert.
class LoginBlockedOffline : public Login, public ::testing::WithParamInterface<LostCheckCase> {};

TEST_P(LoginBlockedOffline, CheckRetriesAtOnceKeepingTheSpinnerAndNoImage) {
  const SimResponse lost = SimResponse::noConnection();
  // The third attempt is the first to get a reply, so three requests are expected in all.
  service.serve(kBlockedSelect, {lost, lost, SimResponse::text(fixture(GetParam().fixture))});
  service.serve(kLogin, fixture("login_ok.txt"));
  startAt("42");
  sim.clock.advance(500);  // the first failure seen, sent again at once
  EXPECT_EQ(requestsWith(kBlockedSelect).size(), 2u);
  EXPECT_TRUE(shown("login.spinner"));
  EXPECT_FALSE(shown("login.noconn"));
  EXPECT_TRUE(sim.ui.alerts().empty());
  // The sign-in must wait for the check's answer, however many attempts that takes.
  EXPECT_TRUE(requestsWith(kLogin).empty());
  sim.clock.advance(500);
  EXPECT_EQ(requestsWith(kBlockedSelect).size(), 3u);
  EXPECT_FALSE(shown("login.noconn"));
  sim.clock.advance(2000);
  // Still three: a reply ends the retries, whether or not it holds a row.
  EXPECT_EQ(requestsWith(kBlockedSelect).size(), 3u);
  if (GetParam().blocked) {
    EXPECT_TRUE(sim.find(LoginScreen::kBlockedText));
    EXPECT_TRUE(requestsWith(kLogin).empty());
    EXPECT_EQ(scene(), "login");
  } else {
    EXPECT_EQ(requestsWith(kLogin).size(), 1u);
    EXPECT_EQ(scene(), "home");
  }
}

INSTANTIATE_TEST_SUITE_P(ThenReply, LoginBlockedOffline,
                         ::testing::Values(LostCheckCase{"NotBlocked", "blocked_0.txt", false},
                                           LostCheckCase{"Blocked", "blocked_1.txt", true},
                                           LostCheckCase{"NoRow", "no_rows.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, UnusableReplyAfterALostConnectionHidesTheImageAndShowsTheStatusAgain) {
  service.serve(kLogin, {SimResponse::noConnection(), SimResponse::text(fixture("not_json.txt"))});
  startAt(std::nullopt);
  sim.clock.advance(500);
  // The state that losing the connection leaves behind: image on, status off. loginFailed() has to
  // undo both, which the checks further down confirm.
  ASSERT_TRUE(shown("login.noconn"));
  ASSERT_FALSE(shown("login.status"));
  sim.clock.advance(500);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->message, "We could not sign you in");
  EXPECT_FALSE(shown("login.noconn"));
  EXPECT_FALSE(shown("login.spinner"));
  EXPECT_TRUE(shown("login.status"));  // shown briefly, then faded
  // The fade has been ordered but waits 2500 ms, so the status is still at full alpha here.
  EXPECT_EQ(byId("login.status")->alpha(), 1);
  // Past the 3000 ms that delay and fade take together.
  sim.clock.advance(5000);
  EXPECT_EQ(byId("login.status")->alpha(), 0);
  EXPECT_EQ(scene(), "login");
  // The lost attempt and its retry. The unusable reply is not followed by another request.
  EXPECT_EQ(requestsWith(kLogin).size(), 2u);
}

TEST_F(Login, CacheClearingLeavesAStoredIdAsItWas) {
  // The stored id differs from the one the service answers with: only a normal sign-in
  // rewrites cred.velk.
  service.serve(kBlockedSelect, fixture("blocked_0.txt"));
  // Asks for the caches to be cleared. A stored id is present, so the block check needs its reply
  // as well.
  service.serve(kLogin, {SimResponse::text(fixture("login_deletecache.txt"))});
  startAt("41");
  ASSERT_TRUE(waitForScene("loadlanguages", 2000));
  // The path through the caption loader leaves the file alone, so it holds 41 although the service
  // answered with another id.
  EXPECT_EQ(*readDoc("cred.velk"), "41");
  EXPECT_FALSE(readDoc("langs.lang"));
}

TEST_F(Login, NoConnectionDuringSignInShowsTheImageAndRetriesAtOnce) {
  service.serve(kLogin, {SimResponse::noConnection(), SimResponse::text(fixture("login_ok.txt"))});
  startAt(std::nullopt);
  sim.clock.advance(500);
  EXPECT_TRUE(shown("login.noconn"));
  EXPECT_FALSE(shown("login.status"));
  EXPECT_FALSE(shown("login.spinner"));
  // The second request is already out while the image is still showing; its reply then leads to
  // home.
  EXPECT_EQ(requestsWith(kLogin).size(), 2u);
  ASSERT_TRUE(waitForScene("home"));
}

TEST_F(Login, UnusableReplyShowsTheAlertAndStays) {
  for (const char* bad : {"not_json.txt", "no_rows.txt", "login_noid.txt", "login_emptyid.txt",
                          "login_badid.txt", "error_500.html", "rows_not_objects.txt"}) {
    // A platform of its own for each reply, so that files, alerts and request counts do not carry
    // over from the one before.
    SimPlatform fresh;
    FakeService svc(fresh.http);
    fresh.files.writeAtomic(Folder::Documents, "velk.ini", "229\ngb");
    fresh.files.writeAtomic(Folder::Documents, "langs.lang", fixture("captions_bare.txt"));
    svc.serve(kGlobalSelect, fixture("global_settings.txt"));
    svc.serve(kLogin, fixture(bad));
    App a(fresh.platform, fresh.stage, fresh.scenes, settings, registerScreens);
    a.start();
    // Runs from the start through the intro to login, with time to spare in which an unwanted
    // retry would show.
    fresh.clock.advance(8000);
    const SimAlert* alert = fresh.ui.topAlert();
    // The fixture's name is printed on failure, since the loop would otherwise not tell which
    // reply went wrong.
    ASSERT_TRUE(alert) << bad;
    EXPECT_EQ(alert->title, "Notice");
    EXPECT_EQ(alert->message, "We could not sign you in");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(fresh.scenes.currentName(), "login");
    EXPECT_FALSE(fresh.files.exists(Folder::Documents, "cred.velk")) << bad;
    // A reply that arrived but cannot be used is final, unlike a lost connection; another attempt
    // is up to the member.
    EXPECT_EQ(fresh.http.requestsTo("/getLoginData2").size(), 1u) << "nothing is retried";
  }
}

// A sign-in reply that cannot be used leaves a way on: the member tries the sign-in again.
TEST_F(Login, AnUnusableReplyLeavesTheRetry) {
  service.serve(kLogin, {SimResponse::text(fixture("not_json.txt")),
                         SimResponse::text(fixture("login_ok.txt"))});
  startAt(std::nullopt);
  sim.clock.advance(500);
  // Closes the alert, whose only button is at position 0. The retry button stands on the screen
  // behind it.
  ASSERT_TRUE(sim.ui.press(0));
  ASSERT_TRUE(tapId("login.retry"));
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(requestsWith(kLogin).size(), 2u);
}

TEST_F(Login, DeleteCacheClearsCachesAndPassesThroughTheCaptionLoader) {
  // Two pictures and a recording: the first carries the member's id in its name and has to
  // survive, the others have to go.
  for (const char* name : {"client_42.jpg", "client_7.jpg", "voice.wav"}) {
    ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, name, "x"));
  }
  writeDoc("lookup.vals1", "x");
  service.serve(kLogin, {SimResponse::text(fixture("login_deletecache.txt")),
                         SimResponse::text(fixture("login_ok.txt"))});
  // The second visit knows the id from the first reply, so it checks the block flag first.
  service.serve(kBlockedSelect, fixture("blocked_0.txt"));
  startAt(std::nullopt);
  sim.clock.advance(500);
  // Set by the reply and cleared by the screen on its way out.
  EXPECT_FALSE(state().user.deleteCache);
  EXPECT_EQ(sim.files.list(Folder::Temporary), std::vector<std::string>{"client_42.jpg"});
  EXPECT_FALSE(readDoc("lookup.vals1"));
  // Checked before the second sign-in, as that one writes the file.
  EXPECT_FALSE(readDoc("cred.velk"));
  // The captions are fetched again, then the sign-in comes round once more.
  ASSERT_TRUE(waitForScene("home"));
  // Only one fetch: the first pass used the cached langs.lang, which the clearing then removed.
  EXPECT_EQ(requestsWith(kCaptionsSelect).size(), 1u);
  // The whole round: login sends the app back to loadlanguages once, and the second login ends at
  // home.
  EXPECT_EQ(visited, (std::vector<std::string>{"intro", "loadlanguages", "login", "loadlanguages",
                                               "login", "home"}));
  EXPECT_EQ(*readDoc("cred.velk"), "42");
}

// A reply with both flags must not raise the reactivation alert yet. The caches are cleared first,
// and the deletion is met when the second sign-in reports it.
TEST_F(Login, BothFlagsClearTheCachesFirstAndMeetTheDeletedAccountNextTime) {
  service.serve(kLogin, {SimResponse::text(fixture("login_both.txt")),
                         SimResponse::text(fixture("login_deleted.txt"))});
  service.serve(kBlockedSelect, fixture("blocked_0.txt"));
  startAt(std::nullopt);
  sim.clock.advance(500);
  // No alert during the first visit, although its reply already said that the account is deleted.
  EXPECT_EQ(sim.ui.alerts().size(), 0u);
  ASSERT_TRUE(waitForScene("loadlanguages"));
  ASSERT_TRUE(waitForScene("login"));
  sim.clock.advance(1100);  // blocked check, then the sign-in
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->message, "Your account was deleted: reactivate it?");
}

// Brings each test to the point where the reactivation alert is open and no button has been
// pressed.
class LoginDeleted : public Login {
 protected:
  void SetUp() override {
    service.serve(kLogin, fixture("login_deleted.txt"));
    startAt(std::nullopt);
    sim.clock.advance(500);
    ASSERT_TRUE(sim.ui.topAlert());
  }
};

TEST_F(LoginDeleted, AlertOffersReactivation) {
  const SimAlert* alert = sim.ui.topAlert();
  EXPECT_EQ(alert->title, "Notice");
  EXPECT_EQ(alert->message, "Your account was deleted: reactivate it?");
  // The order matters to the tests below, which press by position: 0 reactivates and 1 declines.
  EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Not now"}));
}

TEST_F(LoginDeleted, FirstButtonReactivatesAndGoesHomeWithoutWritingCred) {
  // Deliberately not JSON: the transfer succeeding is what counts, and the text is searched for
  // nothing but a token.
  service.serve(kReactivate, "whatever the service says");
  ASSERT_TRUE(sim.ui.press(0));
  // The smallest step of the clock is enough, because the update goes out at once.
  sim.clock.advance(1);
  auto sent = requestsWith(kReactivate);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18080/webservice1.asmx/generalUpdate2");
  EXPECT_EQ(sent[0].body,
            "QueryValueU=Update Users_Info set Account_Deleted=0, Enable_Not=1 where "
            "User_ID=42Uq5Hy1BvK6d");
  ASSERT_TRUE(waitForScene("home", 100));
  // The outcome also lands in the shared status slot, as the screen asks for with
  // mirrorInStatusSlot.
  EXPECT_EQ(state().sharedStatus, "ok");
  EXPECT_TRUE(state().user.notificationsEnabled);
  EXPECT_FALSE(state().user.accountDeleted);
  // Home is reached here without cred.velk, which only the ordinary sign-in writes.
  EXPECT_FALSE(readDoc("cred.velk"));
}

TEST_F(LoginDeleted, SecondButtonStays) {
  ASSERT_TRUE(sim.ui.press(1));
  sim.clock.advance(5000);
  EXPECT_EQ(scene(), "login");
  // Declining sends nothing, even after a long wait.
  EXPECT_TRUE(requestsWith(kReactivate).empty());
}

TEST_F(LoginDeleted, FailedReactivationStaysWithoutRetry) {
  service.serve(kReactivate, {SimResponse::noConnection()});
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.advance(5000);
  EXPECT_EQ(scene(), "login");
  // A failed transfer is written to the shared slot too.
  EXPECT_EQ(state().sharedStatus, "no internet");
  // The reactivation is sent once and not repeated; trying again is left to the button on the
  // screen.
  EXPECT_EQ(requestsWith(kReactivate).size(), 1u);
  // The flag is cleared only after a successful update, so the account still counts as deleted.
  EXPECT_TRUE(state().user.accountDeleted);
}

// The sign-in token: kept from the sign-in and the reactivation replies, sent by every later
// request; a service that hands out none leaves the requests as they were.
std::optional<std::string> authorizationOf(const SimRequest& r) {
  // Gives the first header of exactly this name. Having no such header is told apart from having
  // an empty one.
  for (const auto& [name, value] : r.headers)
    if (name == "Authorization") return value;
  return std::nullopt;
}

TEST_F(Login, TheSignInTokenIsKeptAndSentWithLaterRequests) {
  service.serve(kLogin, fixture("login_token.txt"));
  startAt(std::nullopt);
  ASSERT_TRUE(waitForScene("home"));
  const std::string token = "dG9rZW4tb2YtdGhlLW1lbWJlci0xMjM0NTY3ODkwYWI";
  // readDoc() gives an optional, so this fails both for a missing file and for other content.
  EXPECT_EQ(readDoc("token.velk"), token);
  // The sign-in itself goes without a token, since the device had none before this reply.
  EXPECT_FALSE(authorizationOf(requestsWith(kLogin).at(0)));
  sim.clock.advance(6000);  // the unread counter asks
  const auto unread = requestsWith(kUnreadSelect);
  ASSERT_FALSE(unread.empty());
  // The newest request is looked at, sent well after the token was stored.
  EXPECT_EQ(authorizationOf(unread.back()), "Bearer " + token);
}

TEST_F(Login, AnOlderServiceWithoutTokensLeavesTheRequestsAsTheyWere) {
  service.serve(kLogin, fixture("login_ok.txt"));
  startAt(std::nullopt);
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_FALSE(readDoc("token.velk"));
  sim.clock.advance(6000);
  // Goes through every request of the run, so a header with an empty token would be caught as
  // well.
  for (const auto& r : sim.http.requests()) EXPECT_FALSE(authorizationOf(r)) << r.url;
}

TEST_F(Login, TheReactivationsTokenReplacesTheSignInsToken) {
  // Both replies carry a token, and they differ, which is how the test can tell which one is in
  // use.
  service.serve(kLogin, fixture("login_deleted_token.txt"));
  service.serve(kReactivate, fixture("reactivated_token.txt"));
  startAt(std::nullopt);
  sim.clock.advance(500);
  ASSERT_TRUE(sim.ui.press(0));
  ASSERT_TRUE(waitForScene("home", 100));
  // The reactivation itself goes with the sign-in's token.
  EXPECT_EQ(authorizationOf(requestsWith(kReactivate).at(0)),
            "Bearer dG9rZW4tb2YtdGhlLW1lbWJlci0xMjM0NTY3ODkwYWI");
  // The file now holds the token from the reactivation's reply; the one from the sign-in has been
  // overwritten.
  EXPECT_EQ(readDoc("token.velk"), "cmVhY3RpdmF0ZWQtdG9rZW4tb2YtbWVtYmVyLTQyLXh5");
  EXPECT_FALSE(readDoc("cred.velk"));
}

}  // namespace
}  // namespace velk
