// The home screen on the sim backend after a real sign-in: the list request and its cards, the
// profile page, the actions, the menu with sign-out, the back key and the push id.
#include <gtest/gtest.h>

#include "platform/sim/sim_files.h"
#include "screens/testkit/mirror_check.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

const char* kList = "/GeneralSQLSearch";
// The signed-in member, 42, is in the reply on purpose, to show that no card is made for them.
// Omar has gender 1 and Opp_Gender_Allow 0, which the same-gender test relies on.
const char* kThreeMembers =
    R"([{"User_ID":42,"User_Name":"Me"},{"User_ID":7,"User_Name":"Sara","User_Gender":2},)"
    R"({"User_ID":8,"User_Name":"Omar","User_Gender":1,"Opp_Gender_Allow":0}])";

class Home : public SignedInApp {
 protected:
  // Held requests and served replies for the first visit have to be set up before this call,
  // because home sends its requests during it. The 600 ms let the list arrive, so cards can be
  // tapped straight afterwards.
  void startAtHome(const char* list = kThreeMembers) {
    signIn({.memberId = "",
            .storedCaptions = fixture("captions_bare.txt"),
            .routes = {{kList, list}}});
    sim.clock.advance(600);
  }
  std::vector<SimRequest> listRequests() { return sim.http.requestsTo(kList); }
};

TEST_F(Home, SignedInListBodyAndCards) {
  startAtHome();
  auto sent = listRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18080/webservice1.asmx/GeneralSQLSearch");
  // The body is compared whole, so a change in field order, separators or number format fails
  // here. The empty field between the address and 40 is the place of the search filter.
  EXPECT_EQ(sent[0].body,
            "QueryValueMain=false,@,false,@, And a.User_Gender=1,@,31.95,@,35.93,@,"
            "sam@example.com,@,,@,40,@,229,@,42,@," +
                state().user.citizenship + ",@," + state().user.country + ",@,falseSv7Qk2LmP9x");
  EXPECT_FALSE(byId("home.card.42"));
  EXPECT_TRUE(shown("home.card.7"));
  EXPECT_TRUE(shown("home.card.8"));
  EXPECT_FALSE(shown("home.busy"));
  EXPECT_TRUE(shown("home.search"));
  EXPECT_TRUE(shown("home.option1"));
}

TEST_F(Home, SearchFilterIsSentOnceAndClearedByADecodedReply) {
  writeDoc("velk.ini", "229\ngb");
  writeDoc("langs.lang", fixture("captions_bare.txt"));
  serveUsual();
  // The first answer is a lost connection and the second a good list, so the test sees the filter
  // survive a retry and go only with a reply that decodes.
  service.serve(kList, std::vector<SimResponse>{SimResponse::noConnection(),
                                                SimResponse::text(kThreeMembers)});
  start();
  // Set before home is created, since the first list request is built then.
  state().searchFilter = " And a.User_Height>=170";
  ASSERT_TRUE(waitForScene("home"));
  sim.clock.advance(2000);
  auto sent = listRequests();
  ASSERT_GE(sent.size(), 2u);
  // The retry after no connection is built anew and still carries the filter.
  for (const auto& r : sent)
    EXPECT_NE(r.body.find(",@, And a.User_Height>=170,@,"), std::string::npos);
  EXPECT_EQ(state().searchFilter, "");
  tapId("home.refresh");
  sim.clock.advance(1000);
  // The same field is now empty: the refresh after the decoded reply no longer carries the filter.
  EXPECT_NE(listRequests().back().body.find(",@,,@,40,@,"), std::string::npos);
}

// The four header boxes read in the language's direction: left to right in English, from the
// right edge in Arabic, each box on the side where its label begins.
class HomeDirection : public Home, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeDirection, HeaderBoxesFollowTheLanguagesDirection) {
  const bool rightToLeft = GetParam();
  // The direction comes from the stored file read at start, not from a change of state while home
  // is showing.
  writeDoc("velk.ini", rightToLeft ? "241\nsa" : "229\ngb");
  writeDoc("langs.lang", fixture("captions_bare.txt"));
  serveUsual();
  service.serve(kList, kThreeMembers);
  start();
  ASSERT_TRUE(waitForScene("home"));
  // Starts beyond either edge so that the first box passes the order check: in English its x is
  // not below -1e9, in Arabic it is below 1e9.
  double previous = rightToLeft ? 1e9 : -1e9;
  for (const char* id : {"home.option1", "home.option2", "home.option3", "home.allowmessages"}) {
    SCOPED_TRACE(id);
    DisplayObject* box = byId(id);
    DisplayObject* label = byId(std::string(id) + ".label");
    ASSERT_TRUE(box && label);
    // Where they are shown: a right-to-left screen is mirrored on the canvas.
    const auto shownX = [](const DisplayObject* o) {
      const CanvasRect b = o->canvasBounds();
      return b.x + b.w / 2;
    };
    // One comparison serves both directions: the box must be right of its label in Arabic, and
    // must not be in English.
    EXPECT_EQ(shownX(box) > shownX(label), rightToLeft) << "the box stands on the wrong side";
    EXPECT_EQ(shownX(box) < previous, rightToLeft) << "out of reading order";
    previous = shownX(box);
  }
}

// In Arabic home is the mirror image of the English one: the header's icons, the cards (photo
// at the right, actions at the left), and the menu, which slides in from the right.
TEST_F(Home, ArabicShowsTheMirrorImageOfTheListCardsAndMenu) {
  startAtHome();
  // The English layouts of the list and of the open menu are taken first, as the reference the
  // Arabic ones are mirrored against.
  const ShownLayout englishList = shownLayout(sim);
  ASSERT_TRUE(tapId("home.menu"));
  sim.clock.advance(1000);
  const ShownLayout englishMenu = shownLayout(sim);

  // Widgets take their direction when they are built, so home is entered again after the language
  // changes.
  state().languageId = kLangRightToLeft;
  sim.scenes.gotoScene("home");
  sim.clock.advance(600);
  expectMirrored(englishList, shownLayout(sim),
                 {"home.menu", "home.search", "home.option1", "home.card.7", "home.card.7.country",
                  "home.card.7.profile", "home.card.7.message", "home.card.8.name"});
  ASSERT_TRUE(tapId("home.menu"));
  // 100 ms is inside the 500 ms slide, so the panel must still reach past the right edge; after
  // 900 ms more it must end exactly there.
  sim.clock.advance(100);
  const CanvasRect sliding = byId("home.menu.panel")->canvasBounds();
  EXPECT_GT(sliding.x + sliding.w, Stage::kCanvasWidth) << "comes in from beyond the right edge";
  sim.clock.advance(900);
  const CanvasRect open = byId("home.menu.panel")->canvasBounds();
  EXPECT_NEAR(open.x + open.w, Stage::kCanvasWidth, 0.5);
  expectMirrored(englishMenu, shownLayout(sim),
                 {"home.menu.panel", "home.menu.entry1", "home.menu.text1"});
  // The overlay at the panel's left closes it, as the right one does in English.
  sim.stage.tap(80, 1500);
  sim.clock.advance(1000);
  // Closing only hides the overlay, so it may still exist; the check passes when it is gone or not
  // shown.
  EXPECT_FALSE(byId("home.menu.overlay") && shown("home.menu.overlay"));
}

// The sign-out arrow turns with a right-to-left menu; the pictures of the other entries read as
// drawn in both directions.
TEST_P(HomeDirection, OnlyTheSignOutArrowTurnsWithTheMenu) {
  const bool rightToLeft = GetParam();
  startAtHome();
  state().languageId = rightToLeft ? kLangRightToLeft : kLangEnglish;
  sim.scenes.gotoScene("home");
  sim.clock.advance(600);
  ASSERT_TRUE(tapId("home.menu"));
  sim.clock.advance(1000);
  // Entry 1 is left out because its icon can be the member's own photo instead of a fixed picture.
  for (int entry = 2; entry <= 7; ++entry) {
    const DisplayObject* icon = byId("home.menu.icon" + std::to_string(entry));
    ASSERT_TRUE(icon && shown("home.menu.icon" + std::to_string(entry))) << entry;
    // A negative a means the icon is drawn flipped left to right. On a mirrored screen the
    // pictures of entries 2 to 6 must be turned back, while the arrow of entry 7 stays flipped; in
    // English none is flipped.
    EXPECT_EQ(icon->canvasTransform().a < 0, rightToLeft && entry == 7) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeDirection, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Arabic" : "English";
                         });

TEST_F(Home, SameGenderGateRefusesTheProfile) {
  startAtHome();
  // Changed after the list has loaded, so the gate must read the gender at the tap. It now equals
  // Omar's, whose row does not allow it: an alert appears and no profile request goes out.
  state().user.gender = "1";
  ASSERT_TRUE(tapId("home.card.8.profile"));
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_TRUE(requestsWith("/getUserProfile").empty());
}

TEST_F(Home, ProfileOpensAndTheBackKeyClosesIt) {
  // U_Did_I_Like 1 marks Sara as already a favourite, so the page has to offer the remove button.
  service.serve("/getUserProfile",
                R"([{"U_User_Name":"Sara","U_User_Gender":2,"U_Did_I_Like":1}])");
  startAtHome();
  ASSERT_TRUE(tapId("home.card.7.profile"));
  sim.clock.advance(1000);
  auto sent = requestsWith("/getUserProfile");
  ASSERT_EQ(sent.size(), 1u);
  // The viewed member's id, 7, comes before the signed-in member's, 42.
  EXPECT_EQ(sent[0].body, "L_ID_ID2=229,@,7,@,42Sv7Qk2LmP9x");
  EXPECT_TRUE(shown("home.profile"));
  EXPECT_FALSE(shown("home.card.7"));
  EXPECT_TRUE(shown("home.profile.fav.remove"));
  EXPECT_EQ(state().viewed.name, "Sara");
  // True means the app consumed the key. The page is closed on the spot, without the clock moving,
  // and the cards are back.
  EXPECT_TRUE(sim.system.pressBack());
  EXPECT_FALSE(byId("home.profile"));
  EXPECT_TRUE(shown("home.card.7"));
  // On the list with nothing open, the key is the system's.
  sim.clock.advance(1500);
  EXPECT_FALSE(sim.system.pressBack());
}

// Two cards tapped before the first profile arrives: the page and its buttons are the second
// member's, whatever order the replies come in (parameter: the first one answers last).
class HomeProfileRace : public Home, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeProfileRace, ReplyForAMemberNoLongerAwaitedIsDropped) {
  // Each hold matches on the viewed id in the body, so the two replies can be released in either
  // order.
  auto& sara = sim.http.expectPost("/getUserProfile").bodyContains(",@,7,@,").hold();
  auto& omar = sim.http.expectPost("/getUserProfile").bodyContains(",@,8,@,").hold();
  startAtHome();
  ASSERT_TRUE(tapId("home.card.7.profile"));
  // The clock does not move between the taps, so both requests are under way at once and only the
  // later one is awaited.
  ASSERT_TRUE(tapId("home.card.8.profile"));
  const char* saraRow = R"([{"U_User_Name":"Sara","U_User_Gender":2,"U_Did_I_Like":0}])";
  const char* omarRow = R"([{"U_User_Name":"Omar","U_User_Gender":1,"U_Did_I_Like":0}])";
  if (GetParam()) {
    omar.release(omarRow);
    sim.clock.advance(1000);
    sara.release(saraRow);
  } else {
    sara.release(saraRow);
    sim.clock.advance(1000);
    EXPECT_FALSE(byId("home.profile")) << "no page for the member tapped first";
    omar.release(omarRow);
  }
  sim.clock.advance(1000);
  EXPECT_EQ(state().viewed.name, "Omar");
  // A dropped reply must not leave the spinner turning, whichever order the replies came in.
  EXPECT_FALSE(shown("home.busy"));
  ASSERT_TRUE(tapId("home.profile.fav.add"));
  sim.clock.advance(500);
  auto sent = requestsWith("/favUnFav");
  ASSERT_EQ(sent.size(), 1u);
  // The favourite request carries 8, Omar's id, so the buttons follow the member tapped last and
  // not the reply that came last.
  EXPECT_NE(sent[0].body.find("#8#1"), std::string::npos) << sent[0].body;
}

INSTANTIATE_TEST_SUITE_P(Home, HomeProfileRace, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "FirstAnswersLast" : "FirstAnswersFirst";
                         });

// Sent, and home left before the reply: the accepted message still reaches the chat log.
TEST_F(Home, QuickMessageReachesTheChatLogWhenHomeWasLeftBeforeTheReply) {
  // Held so that the reply can be released after home has been destroyed; writing the log must
  // therefore not depend on the screen.
  auto& insert = sim.http.expectPost("/insertMsg").hold();
  startAtHome();
  ASSERT_TRUE(tapId("home.card.7.message"));
  ASSERT_TRUE(sim.ui.type("home.msgbox.text", "Hi, Sara"));
  ASSERT_TRUE(tapId("home.msgbox.ok"));
  sim.clock.advance(100);
  sim.scenes.gotoScene("settings");
  sim.clock.advance(600);
  ASSERT_EQ(scene(), "settings");
  insert.release(R"([{"F1":1}])");
  sim.clock.advance(1200);
  auto log = readDoc("messages/7.chat.velk");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // fields after User_ID are not compared. The comma of the typed text is stored as _022_.
  ASSERT_TRUE(log);
  EXPECT_EQ(log->rfind(R"([{"ID":"0","the_Msg":"Hi_022_ Sara","Sender_ID":"42","User_ID":"7",)", 0),
            0u);
}

TEST_F(Home, QuickMessageAcceptedGoesToTheChatLog) {
  service.serve("/insertMsg", R"([{"F1":1}])");
  startAtHome();
  ASSERT_TRUE(tapId("home.card.7.message"));
  // The menu button is away while the message box is open and returns with the cards once the
  // message is accepted.
  EXPECT_FALSE(shown("home.menu"));
  ASSERT_TRUE(sim.ui.type("home.msgbox.text", "Hi, Sara"));
  ASSERT_TRUE(tapId("home.msgbox.ok"));
  sim.clock.advance(1000);
  auto sent = requestsWith("/insertMsg");
  ASSERT_EQ(sent.size(), 1u);
  // Sender, recipient and text are joined with #, and the comma travels as _022_, the same form
  // the chat log keeps.
  EXPECT_EQ(sent[0].body, "I_U_C=42#7#Hi_022_ SaraSv7Qk2LmP9x");
  auto log = readDoc("messages/7.chat.velk");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->rfind(R"([{"ID":"0","the_Msg":"Hi_022_ Sara","Sender_ID":"42","User_ID":"7",)", 0),
            0u);
  EXPECT_FALSE(byId("home.msgbox"));
  EXPECT_TRUE(shown("home.menu"));
  EXPECT_TRUE(shown("home.card.7"));
}

TEST_F(Home, RefusedQuickMessageReloadsTheList) {
  // F1 is the service's answer: 1 in the tests above means accepted, and 3 here is a refusal,
  // which writes no chat log and asks for the list a second time.
  service.serve("/insertMsg", R"([{"F1":3}])");
  startAtHome();
  tapId("home.card.7.message");
  sim.ui.type("home.msgbox.text", "Hi");
  tapId("home.msgbox.ok");
  sim.clock.advance(1000);
  EXPECT_FALSE(readDoc("messages/7.chat.velk"));
  EXPECT_EQ(listRequests().size(), 2u);
}

TEST_F(Home, BlockAsksSendsDeletesTheLogAndReloads) {
  startAtHome();
  // The log is created by hand so that its deletion can be seen after the block.
  writeDoc("messages/7.chat.velk", "[]");
  ASSERT_TRUE(tapId("home.card.7.block"));
  // Button 0 is the confirming one; the block request goes out only after it.
  ASSERT_TRUE(sim.ui.press(0));
  auto sent = requestsWith("/blockUserByUser");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, "U1_U2=42#7Sv7Qk2LmP9x");
  EXPECT_FALSE(readDoc("messages/7.chat.velk"));
  // The cards disappear at once, but the reload waits: 1999 ms after the answer there is still
  // only the first list request, and by 2599 ms there is exactly one more.
  EXPECT_FALSE(shown("home.cards"));
  sim.clock.advance(1999);
  EXPECT_EQ(listRequests().size(), 1u);
  sim.clock.advance(600);
  EXPECT_EQ(listRequests().size(), 2u);
}

TEST_F(Home, SignOutEmptiesTheMemberAndOpensLogin) {
  startAtHome();
  ASSERT_TRUE(tapId("home.menu"));
  sim.clock.advance(600);
  // This id is the header's menu button, which openMenu() hides while the panel is out.
  EXPECT_FALSE(shown("home.menu"));
  ASSERT_TRUE(tapId("home.menu.text7"));
  // Only button 0 signs out; the handler returns without doing anything for another answer.
  ASSERT_TRUE(sim.ui.press(0));
  EXPECT_TRUE(waitForScene("login", 1000));
  EXPECT_FALSE(readDoc("cred.velk"));
}

TEST_F(Home, MenuEntriesLeadToTheirScreens) {
  startAtHome();
  // Entry 2 goes to the language screen after clearing caches, and 6 and 7 ask a question first,
  // so they are not part of this round trip.
  for (const auto& [entry, target] : std::vector<std::pair<int, std::string>>{
           {1, "profile"}, {3, "settings"}, {4, "fav"}, {5, "contactus"}}) {
    ASSERT_TRUE(tapId("home.menu"));
    // Covers the 500 ms slide, so the rows stand at their final place when tapped.
    sim.clock.advance(600);
    ASSERT_TRUE(tapId("home.menu.text" + std::to_string(entry))) << entry;
    ASSERT_TRUE(waitForScene(target, 1000)) << entry;
    sim.clock.advance(300);
    ASSERT_TRUE(tapId(target + ".back")) << target;
    ASSERT_TRUE(waitForScene("home", 1000));
    // Home is built anew on each return; this lets it settle before the next round opens its menu.
    sim.clock.advance(600);
  }
}

TEST_F(Home, PushIdIsRegisteredOnceItIsKnown) {
  startAtHome();
  // The id becomes known only after home is up. While it is missing the check repeats every 5000
  // ms, so 6000 ms leave room for the next one, and sending ends the repetition: exactly one
  // request.
  state().pushRegistrationId = "fcm:A-1";
  sim.clock.advance(6000);
  auto sent = requestsWith("/generalUpdate3");
  ASSERT_EQ(sent.size(), 1u);
  // The id is sent encoded: the colon of fcm:A-1 becomes _016_ and the hyphen _012_.
  EXPECT_EQ(sent[0].body, "UID_NotID=42@_#_@fcm_016_A_012_1Uq5Hy1BvK6d");
}

TEST_F(Home, TextAnnouncementShowsOnceOpensItsWebLinkAfterTheAlertAndIsRecorded) {
  // The reply uses the same encoding: _001_ is the exclamation mark of the alert text, _016_ and
  // _008_ are the colon and slashes of the link.
  service.serve("from AnnV", R"([{"ID":12,"Title":"News","Ann_Content":"Hello_001_",)"
                             R"("URL":"https_016__008__008_velk.app_008_n","Ann_Type":1}])");
  startAtHome();
  auto sent = requestsWith("from AnnV");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body,
            "QueryValueS1=Select Top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type "
            "from AnnV where ID>0 and Status=1 and Country_ID=229 order by IDGl2Xc7MwN5f");
  const SimAlert* alert = sim.ui.topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "News");
  EXPECT_EQ(alert->message, "Hello!");
  EXPECT_EQ(alert->buttons, std::vector<std::string>{"Ok"});
  // Showing the alert must not open the link; that waits for the button.
  EXPECT_TRUE(sim.system.openedLinks().empty());
  ASSERT_TRUE(sim.ui.press(0));
  EXPECT_EQ(sim.system.openedLinks(), std::vector<std::string>{"https://velk.app/n"});
  // The id is kept both in the file and in the state, so the next poll starts after 12 and does
  // not show this one again.
  EXPECT_EQ(*readDoc("br.br"), "12");
  EXPECT_EQ(state().lastAnnouncementId, 12);
}

// The announcement's button is a caption of our own, so an Arabic member reads it in Arabic.
TEST_F(Home, TextAnnouncementsButtonIsInTheMembersLanguage) {
  service.serve("from AnnV", R"([{"ID":13,"Title":"T","Ann_Content":"C","URL":"","Ann_Type":1}])");
  std::string captions = fixture("captions_bare.txt");
  // Adds one row before the list's closing bracket. Screen 3, phrase 110 is the caption the alert
  // asks for; without the row the button falls back to "Ok", as in the test before.
  captions.insert(captions.rfind(']'), R"(,{"Lua_ID":3,"Phrase_Content":"حسنًا","Phrase_ID":110})");
  signIn({.langId = kLangRightToLeft,
          .memberId = "",
          .storedCaptions = captions,
          .routes = {{kList, kThreeMembers}}});
  sim.clock.advance(600);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->buttons, std::vector<std::string>{"حسنًا"});
}

TEST_F(Home, AnnouncementMediaWithAPathIsNotFetchedButRecorded) {
  // The name decodes to one with slashes, which is not a plain file name, so no download starts.
  // The id is recorded before that check, so the same announcement is not taken up again.
  service.serve("from AnnV", R"([{"ID":5,"URL":"_008__008_etc_008_x.png","Ann_Type":2}])");
  startAtHome();
  for (const auto& r : sim.http.requests()) {
    EXPECT_EQ(r.url.find("/anns/"), std::string::npos) << r.url;
  }
  EXPECT_FALSE(byId("home.announcement"));
  EXPECT_EQ(*readDoc("br.br"), "5");
}

TEST_F(Home, ImageAnnouncementIsModalUntilTapped) {
  service.serve("from AnnV", R"([{"ID":6,"URL":"ann6.png","Ann_Type":2}])");
  sim.http.expectDownload("/anns/ann6.png").reply(blankPng(400, 300));
  startAtHome();
  sim.clock.advance(500);
  ASSERT_TRUE(shown("home.announcement"));
  // The result of this tap is not checked; what counts is that no profile is requested while the
  // image is up.
  tapId("home.card.7.profile");
  EXPECT_TRUE(requestsWith("/getUserProfile").empty());
  ASSERT_TRUE(tapId("home.announcement"));
  EXPECT_FALSE(byId("home.announcement"));
  // The same tap as before now gets through, because removing the image also cleared its modal
  // reason.
  tapId("home.card.7.profile");
  EXPECT_EQ(requestsWith("/getUserProfile").size(), 1u);
}

}  // namespace
}  // namespace velk
