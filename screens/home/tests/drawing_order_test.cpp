// Home's drawing order and modal states: the spinner in front of whatever was built after it,
// announcements in front of a list that arrives after them, a profile reply that arrives
// while the quick-message box is open, the menu closed during an announcement's sound, and a
// first list reply that does not decode.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/sim/sim_files.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

const char* kList = "/GeneralSQLSearch";
const char* kTwoMembers = R"([{"User_ID":7,"User_Name":"Sara","User_Gender":2},)"
                          R"({"User_ID":8,"User_Name":"Omar","User_Gender":2}])";

class DrawingOrder : public SignedInApp {
 protected:
  void startAtHome(const char* list = kTwoMembers) {
    std::vector<std::pair<std::string, std::string>> routes;
    if (list) routes.emplace_back(kList, list);
    signIn({.memberId = "", .storedCaptions = fixture("captions_bare.txt"), .routes = routes});
  }
  void signInAndSettle(const char* list = kTwoMembers) {
    startAtHome(list);
    sim.clock.advance(600);
  }
  // Where the object stands in the draw order of what is shown; -1 when it is not shown.
  int drawIndex(const std::string& id) {
    sim.stage.settle();
    const auto objects = shownObjects(sim.stage);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->id() == id) return static_cast<int>(i);
    }
    return -1;
  }
  // Whether `front` is shown and drawn after every shown object whose id starts with `prefix`.
  bool inFrontOfAll(const std::string& front, const std::string& prefix) {
    const int at = drawIndex(front);
    if (at < 0) return false;
    const auto objects = shownObjects(sim.stage);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->id().rfind(prefix, 0) == 0 && static_cast<int>(i) > at) return false;
    }
    return true;
  }
};

TEST_F(DrawingOrder, TheSpinnerIsInFrontOfTheCardsAndTheBox) {
  sim.http.expectPost("/getUserProfile").hold();
  sim.http.expectPost("/insertMsg").hold();
  signInAndSettle();
  ASSERT_TRUE(tapId("home.card.7.profile"));
  EXPECT_TRUE(inFrontOfAll("home.busy", "home.card"));
  ASSERT_TRUE(tapId("home.card.8.message"));
  ASSERT_TRUE(sim.ui.type("home.msgbox.text", "Hi"));
  ASSERT_TRUE(tapId("home.msgbox.ok"));
  EXPECT_TRUE(inFrontOfAll("home.busy", "home.msgbox"));
}

TEST_F(DrawingOrder, AnAnnouncementImageShownBeforeTheListStaysInFront) {
  auto& list = sim.http.expectPost(kList).hold();
  service.serve("from AnnV", R"([{"ID":6,"URL":"ann6.png","Ann_Type":2}])");
  sim.http.expectDownload("/anns/ann6.png").reply(blankPng(400, 300));
  startAtHome(nullptr);
  sim.clock.advance(1000);
  ASSERT_TRUE(shown("home.announcement"));
  list.release(kTwoMembers);
  sim.clock.advance(600);
  ASSERT_TRUE(shown("home.card.7"));
  EXPECT_TRUE(inFrontOfAll("home.announcement", "home.card"));
  // The modal image takes the tap; the cards answer once it is gone.
  ASSERT_TRUE(tapId("home.announcement"));
  EXPECT_FALSE(byId("home.announcement"));
}

TEST_F(DrawingOrder, AProfileReplyAfterTheBoxOpenedWaitsBehindIt) {
  auto& profile = sim.http.expectPost("/getUserProfile").hold();
  signInAndSettle();
  ASSERT_TRUE(tapId("home.card.7.profile"));
  ASSERT_TRUE(tapId("home.card.8.message"));
  ASSERT_TRUE(shown("home.msgbox"));
  profile.release(R"([{"U_User_Name":"Sara","U_User_Gender":2}])");
  sim.clock.advance(1000);
  EXPECT_TRUE(shown("home.msgbox"));
  EXPECT_FALSE(shown("home.profile"));
  EXPECT_FALSE(shown("home.back"));
  // Closing the box shows the page that arrived meanwhile.
  ASSERT_TRUE(tapId("home.msgbox.cancel"));
  EXPECT_FALSE(byId("home.msgbox"));
  EXPECT_TRUE(shown("home.profile"));
}

TEST_F(DrawingOrder, ClosingTheMenuDuringAnAnnouncementSoundKeepsItModal) {
  service.serve("from AnnV", R"([{"ID":7,"URL":"ann7.mp3","Ann_Type":3}])");
  auto& sound = sim.http.expectDownload("/anns/ann7.mp3").hold();
  signInAndSettle();
  ASSERT_TRUE(tapId("home.menu"));
  sim.clock.advance(600);
  sound.release("ID3 sound");
  sim.clock.advance(100);
  ASSERT_TRUE(shown("home.announcement.sound"));
  ASSERT_TRUE(byId("home.menu.overlay")->handleTap());  // the menu closes behind the sound
  sim.clock.advance(1000);
  EXPECT_FALSE(shown("home.menu"));
  ASSERT_TRUE(byId("home.card.7.profile")->handleTap());
  EXPECT_TRUE(requestsWith("/getUserProfile").empty()) << "the cards wait for the sound";
  ASSERT_EQ(sim.audio.playing().size(), 1u);
  sim.audio.finish(sim.audio.playing().front().handle);
  EXPECT_TRUE(shown("home.menu"));
  EXPECT_FALSE(shown("home.announcement.sound"));
}

TEST_F(DrawingOrder, AFirstListReplyThatDoesNotDecodeLeavesTheRefreshControl) {
  for (const char* reply :
       {"<html><body>500 Internal Server Error</body></html>", R"([{"User_ID":1e400}])"}) {
    signInAndSettle(reply);
    ASSERT_TRUE(shown("home.refresh")) << reply;
    const std::size_t asked = sim.http.requestsTo(kList).size();
    service.serve(kList, kTwoMembers);
    ASSERT_TRUE(tapId("home.refresh"));
    sim.clock.advance(1000);
    EXPECT_EQ(sim.http.requestsTo(kList).size(), asked + 1) << reply;
    EXPECT_TRUE(shown("home.card.7")) << reply;
    app.reset();
  }
}

}  // namespace
}  // namespace velk
