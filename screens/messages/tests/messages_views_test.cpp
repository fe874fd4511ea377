// The views of the messages screen and the device's back key through them (one handler for the
// whole run, shared with home), the profile from the chat, and one send at a time.
#include <gtest/gtest.h>

#include <functional>

#include "messages_fixture.h"
#include "platform/sim/sim_files.h"
#include "screens/home/back_key.h"
#include "screens/messages/conversations.h"
#include "screens/testkit/signed_in_app.h"

namespace velk::testing {
namespace {

constexpr const char* kProfile = "/getUserProfile";
const char* kOneText =
    R"([{"ID":40,"the_Msg":"hello","Sender_ID":12,"User_ID":42,"Sent_Date":"d1","Msg_Type":1}])";

// The lambdas in the table are not members of the fixture, so they can reach its helpers only
// where these are public. The using declarations open just the ones they need.
class MessagesViewsTest : public MessagesScreenTest {
 public:
  // For the table of views below.
  using MessagesScreenTest::open;
  using MessagesScreenTest::openThread12;
  using SimApp::service;
  using SimApp::shown;
  using SimApp::sim;
  using SimApp::tapId;

 protected:
  // The base set-up has to run first, because the handlers are installed on the context of the app
  // it creates. A profile is served by default, and a test that needs another reply serves the
  // same path again.
  void SetUp() override {
    MessagesScreenTest::SetUp();
    installAppWideHandlers(app->context());
    service.serve(kProfile, screenFixture("profile_12.txt"));
  }
  // The device's back key, then time past its one-second debounce.
  void back() {
    EXPECT_TRUE(sim.system.pressBack());
    sim.clock.advance(1100);
  }
  // The list, the thread and the other views share the scene name, so the scene alone cannot tell
  // them apart. The title and the list controls must be there and each other view must be gone.
  void expectList() {
    EXPECT_EQ(scene(), "messages");
    EXPECT_EQ(textOf("messages.title"), "9/1");
    EXPECT_TRUE(shown("messages.listButton"));
    EXPECT_TRUE(shown("messages.list"));
    for (const char* gone : {"messages.thread", "messages.picker", "messages.viewer",
                             "messages.emoteAnimation", "messages.profile", "messages.send"}) {
      EXPECT_FALSE(shown(gone)) << gone;
    }
  }
};

// Where a single press of the back key leads from a view.
enum class After { Home, List, Thread };

// One row of the table: enter starts from a fresh app and leaves the view open, so the next back
// key acts on it.
struct View {
  const char* name;
  std::function<void(MessagesViewsTest&)> enter;
  After after;
};

class BackKeyTest : public MessagesViewsTest, public ::testing::WithParamInterface<View> {};

// Each View becomes a test of its own, named by the last lambda. The names must be unique and hold
// only letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Messages, BackKeyTest,
    ::testing::Values(
        View{"List", [](MessagesViewsTest& t) { t.open(); }, After::Home},
        View{"Thread", [](MessagesViewsTest& t) { t.openThread12(kOneText); }, After::List},
        View{"ProfileFromList",
             [](MessagesViewsTest& t) {
               t.service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
               t.open();
               ASSERT_TRUE(t.tapId("messages.rowProfile.12"));
               t.sim.clock.advance(600);
             },
             After::List},
        View{"ProfileFromThread",
             [](MessagesViewsTest& t) {
               // The same profile page is reached here from a thread, and above from the list. The
               // two cases differ in After, so the page has to remember where it was opened.
               t.openThread12(kOneText);
               ASSERT_TRUE(t.tapId("messages.profileIcon"));
               t.sim.clock.advance(600);
             },
             After::Thread},
        View{"EmotePicker",
             [](MessagesViewsTest& t) {
               t.openThread12(kOneText);
               ASSERT_TRUE(t.tapId("messages.emoteButton"));
             },
             After::List},
        View{"EmotePlaying",
             [](MessagesViewsTest& t) {
               // The thread holds one emote row, and tapping it starts the animation. No time
               // passes afterwards, so the back key arrives while the emote is still playing.
               t.openThread12(R"([{"ID":41,"the_Msg":"18","Sender_ID":12,"User_ID":42,)"
                              R"("Msg_Type":4}])");
               ASSERT_TRUE(t.tapId("messages.emote.18"));
             },
             After::List},
        View{"PhotoViewer",
             [](MessagesViewsTest& t) {
               // The picture must be served before the thread opens, because the fetched row leads
               // to its download and the photo can be tapped only when it is there.
               t.service.serve("18083/upload/p1.jpg", flatJpeg(300, 200));
               t.openThread12(R"([{"ID":41,"the_Msg":"p1.jpg","Sender_ID":12,"User_ID":42,)"
                              R"("Msg_Type":2}])");
               ASSERT_TRUE(t.tapId("messages.photo.p1.jpg"));
               ASSERT_TRUE(t.shown("messages.viewer"));
             },
             After::List}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(BackKeyTest, WalksOutOfTheView) {
  GetParam().enter(*this);
  ASSERT_FALSE(HasFatalFailure());
  const double rowY = byId("messages.bubble") ? byId("messages.bubble")->visibleBounds().y : 0;
  const auto listRequests = requestsWith(kUnreadList).size();
  back();
  switch (GetParam().after) {
    case After::Home:
      EXPECT_EQ(scene(), "home");
      break;
    case After::List:
      expectList();
      EXPECT_EQ(requestsWith(kUnreadList).size(), listRequests + 1) << "the list is asked anew";
      break;
    case After::Thread:
      // The thread's title again: the name last kept (the unread list's, or the profile's).
      EXPECT_EQ(textOf("messages.title"), messages::conversationTitle(sim.files, "12"));
      EXPECT_FALSE(shown("messages.profile"));
      EXPECT_TRUE(shown("messages.thread"));
      EXPECT_TRUE(shown("messages.send"));
      EXPECT_TRUE(shown("messages.report"));
      EXPECT_EQ(byId("messages.bubble")->visibleBounds().y, rowY) << "rows where they were";
      back();
      expectList();
      break;
  }
}

TEST_F(MessagesViewsTest, ABackKeyWithinASecondIsIgnoredAndTheKeyStillWorksAfterTheChat) {
  openThread12(kOneText);
  // Both presses come with no time between them. If the second one counted, it would go on from
  // the list to home.
  EXPECT_TRUE(sim.system.pressBack());
  EXPECT_TRUE(sim.system.pressBack());
  sim.clock.advance(1100);
  expectList();
  EXPECT_EQ(scene(), "messages") << "the second press did not leave the list";
  back();
  ASSERT_EQ(scene(), "home");
  // The scene is changed directly, so the next back key tests the shared handler on a screen that
  // has nothing to do with the chat.
  sim.scenes.gotoScene("settings");
  sim.clock.advance(600);
  ASSERT_EQ(scene(), "settings");
  back();
  EXPECT_EQ(scene(), "home") << "the app-wide handler still serves other screens";
}

TEST_F(MessagesViewsTest, ProfileFromTheListUsesTheSharedPageWithThisScreensStyle) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  state().languageId = "229";
  open();
  ASSERT_TRUE(tapId("messages.rowProfile.12"));
  sim.clock.advance(600);
  auto asked = requestsWith(kProfile);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(valueOf(asked[0].body, "L_ID_ID2"), "229,@,12,@,42");
  EXPECT_TRUE(shown("messages.profile"));
  EXPECT_EQ(textOf("messages.title"), "ID. 12");
  EXPECT_FALSE(shown("messages.listButton"));
  EXPECT_FALSE(shown("messages.list"));
  EXPECT_FALSE(byId("messages.profile.joined")) << "no join-date line";
  EXPECT_EQ(byId("messages.profile.photo")->shownImage(), "images/general/user.png")
      << "gender 2 without a cached photo gets the neutral picture";
  EXPECT_EQ(state().viewed.name, "Sam");
  EXPECT_FALSE(requestsWith("18081/upload/client_12.jpg").empty()) << "the photo is refreshed";
}

TEST_F(MessagesViewsTest, UnreadableProfileLeavesTheThreadHiddenUntilTheBackAction) {
  // This replaces the readable profile from the set-up.
  service.serve(kProfile, "<html>500</html>");
  openThread12(kOneText);
  ASSERT_TRUE(tapId("messages.profileIcon"));
  sim.clock.advance(600);
  EXPECT_FALSE(shown("messages.profile"));
  EXPECT_FALSE(shown("messages.thread"));
  // The spinner must be gone as well: the failed load has ended, and nothing still running will
  // bring the thread back.
  EXPECT_FALSE(shown("messages.spinner"));
  // The back key treats the failed page like an open profile: it returns to the thread, not to the
  // list.
  back();
  EXPECT_TRUE(shown("messages.thread"));
  EXPECT_TRUE(shown("messages.send"));
}

// A profile from a list row whose reply has no row leaves a working list: the icons ask again,
// and a thread opened and left returns to the list.
TEST_F(MessagesViewsTest, ProfileWithoutARowFromTheListLeavesAWorkingList) {
  service.serve(kProfile, "[]");
  openThread12(kOneText);
  back();
  ASSERT_TRUE(tapId("messages.rowProfile.12"));
  sim.clock.advance(600);
  EXPECT_FALSE(shown("messages.profile"));
  EXPECT_FALSE(shown("messages.spinner"));
  expectList();
  ASSERT_TRUE(tapId("messages.rowProfile.12"));
  sim.clock.advance(600);
  EXPECT_EQ(requestsWith(kProfile).size(), 2u) << "the icon asks again";
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  back();
  expectList();
}

// A row's profile icon, then its photo before the profile came: the thread is what the member
// asked for last, and the profile's reply draws nothing over it.
TEST_F(MessagesViewsTest, ProfileAskedBeforeTheThreadOpenedIsNotDrawnOverIt) {
  auto& profile = sim.http.expectPost(kProfile).hold();
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, kOneText);
  service.serve(kMarkRead, "ok");
  open();
  ASSERT_TRUE(tapId("messages.rowProfile.12"));
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  profile.release(screenFixture("profile_12.txt"));
  sim.clock.advance(600);
  EXPECT_FALSE(shown("messages.profile"));
  EXPECT_TRUE(shown("messages.thread"));
  EXPECT_TRUE(shown("messages.send"));
  back();
  expectList();
}

// An emote ends while the member has opened the picker or a profile over the thread: the thread
// stays under them, and comes back with the back action.
class EmoteEndTest : public MessagesViewsTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Messages, EmoteEndTest,
                         ::testing::Values("messages.emoteButton", "messages.profileIcon"),
                         [](const auto& info) {
                           return std::string(info.param) == "messages.emoteButton" ? "Picker"
                                                                                    : "Profile";
                         });

TEST_P(EmoteEndTest, LeavesTheViewOverTheThreadAlone) {
  openThread12(R"([{"ID":41,"the_Msg":"18","Sender_ID":12,"User_ID":42,"Msg_Type":4}])");
  ASSERT_TRUE(tapId("messages.emote.18"));
  ASSERT_TRUE(shown("messages.emoteAnimation"));
  ASSERT_TRUE(tapId(GetParam()));
  sim.clock.advance(8000);  // the emote has ended
  EXPECT_FALSE(byId("messages.emoteAnimation"));
  EXPECT_FALSE(shown("messages.thread"));
  if (std::string(GetParam()) == "messages.emoteButton") {
    EXPECT_TRUE(shown("messages.picker"));
  } else {
    EXPECT_TRUE(shown("messages.profile"));
  }
  back();
  if (std::string(GetParam()) == "messages.profileIcon") {
    EXPECT_TRUE(shown("messages.thread"));
    EXPECT_TRUE(shown("messages.emoteButton"));
  } else {
    expectList();
  }
}

// Messages that arrive while the thread is covered end that turn of the poll cycle; once the
// thread shows again the cycle goes on.
TEST_F(MessagesViewsTest, PollCycleGoesOnOnceTheThreadShowsAgain) {
  openThread12(kOneText);
  ASSERT_TRUE(tapId("messages.profileIcon"));
  sim.clock.advance(600);
  state().unreadMessageCount = 1;
  sim.clock.advance(6000);  // a turn while the profile covers the thread
  const auto before = requestsWith(kThreadFetch).size();
  back();
  ASSERT_TRUE(shown("messages.thread"));
  sim.clock.advance(12000);
  EXPECT_GE(requestsWith(kThreadFetch).size(), before + 2);
}

// A thread left before its opening fetch answered: the next thread still fetches, and the old
// reply draws nothing into it and is not stored (it stays unread on the service).
TEST_F(MessagesViewsTest, AFetchOfALeftThreadNeitherBlocksNorFillsTheNext) {
  auto& first = sim.http.expectPost("/GeneralSQL").bodyContains("Sender_ID=12 and").hold();
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1},)"
                             R"({"Sender_ID":13,"User_Name":"B","TheCount":1}])");
  service.serve(kThreadFetch, "[]");
  service.serve(kMarkRead, "ok");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(600);
  back();
  ASSERT_TRUE(tapId("messages.row.13"));
  sim.clock.advance(600);
  EXPECT_EQ(requestsWith("Sender_ID=13 and").size(), 1u) << "the opening fetch was skipped";
  first.release(kOneText);
  sim.clock.advance(1200);
  EXPECT_FALSE(byId("messages.bubble"));
  EXPECT_EQ(log("12"), "<none>");
  EXPECT_TRUE(requestsWith(kMarkRead).empty());
}

// One send at a time: the picker stays open beside the box, so a text can be sent from under
// it; while the text waits for its reply an emote picked is refused (nothing is sent or
// played, the picker stays open), and the record and camera controls are hidden.
TEST_F(MessagesViewsTest, NothingElseIsSentWhileAMessageIsOnItsWay) {
  openThread12(kOneText);
  service.serve("/insertMsg", std::vector<SimResponse>{});  // held: never answered
  // The picker is opened before the text is sent, since the point is an emote picked while that
  // send is pending.
  ASSERT_TRUE(tapId("messages.emoteButton"));
  ASSERT_TRUE(sim.ui.type("messages.box", "first"));
  ASSERT_TRUE(tapId("messages.send"));
  sim.clock.advance(600);
  ASSERT_EQ(requestsWith("/insertMsg").size(), 1u);
  // The tap itself succeeds because the picker is still on screen; the refusal shows in the
  // request count, which stays at 1.
  ASSERT_TRUE(tapId("messages.pick.3"));
  sim.clock.advance(600);
  EXPECT_EQ(requestsWith("/insertMsg").size(), 1u);
  EXPECT_TRUE(shown("messages.picker"));
  EXPECT_FALSE(byId("messages.emoteAnimation"));
  EXPECT_FALSE(shown("messages.record"));
  EXPECT_FALSE(shown("messages.camera"));
  EXPECT_TRUE(sim.camera.requests().empty());
}

TEST_F(MessagesViewsTest, ANewThreadJoinsTheRunningPollCycleAndFetchesOneAtATime) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1},)"
                             R"({"Sender_ID":13,"User_Name":"B","TheCount":1}])");
  service.serve(kThreadFetch, "[]");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  ASSERT_TRUE(tapId("messages.back"));
  sim.clock.advance(600);
  ASSERT_TRUE(tapId("messages.row.13"));
  sim.clock.advance(1200);
  state().unreadMessageCount = 1;
  const auto before = requestsWith(kThreadFetch).size();
  sim.clock.advance(11000);
  // One cycle: one fetch every 5.5 s, not two.
  EXPECT_EQ(requestsWith(kThreadFetch).size(), before + 2);
}

// The emote button and closing a thread cancel every running animation; a title still fading
// in must not stay half transparent.
TEST_F(MessagesViewsTest, TitleFadingInStaysReadableWhenAnimationsAreCancelled) {
  // Each way of cancelling gets its own round with a new fade, because the first round has already
  // ended its fade.
  for (const char* cancelBy : {"messages.emoteButton", "messages.back"}) {
    SCOPED_TRACE(cancelBy);
    service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
    service.serve(kThreadFetch, "[]");
    sim.scenes.gotoScene("messages");
    sim.clock.advance(600);
    // This guards the test: if the fade were over by now, the cancelling below would have nothing
    // to interrupt.
    ASSERT_LT(byId("messages.title")->alpha(), 1);
    ASSERT_TRUE(tapId("messages.row.12"));
    ASSERT_TRUE(tapId(cancelBy));
    // No time has passed since the tap, so the cancelling itself must have set the full alpha.
    EXPECT_EQ(byId("messages.title")->alpha(), 1);
    sim.scenes.gotoScene("home");
    sim.clock.advance(600);
  }
}

}  // namespace
}  // namespace velk::testing
