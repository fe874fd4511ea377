// A save the member made goes on after the screen that made it closes: the member saves while
// the connection is gone and leaves before the reply, and the save still reaches the service
// and the record. A refused details save leaves the member's name as the service kept it.
#include <gtest/gtest.h>

#include <functional>

#include "screens/profile/tests/profile_sim.h"

namespace velk {
namespace {

using namespace velk::testing;

class SavesOutlive : public ProfileSim {
 protected:
  void SetUp() override { signIn(); }
  // The update route answers "no connection" twice, then succeeds.
  void offlineThenBack() {
    service.serve("/generalUpdate1", {SimResponse::noConnection(), SimResponse::noConnection(),
                                      SimResponse::text("ok")});
  }
  // Leaves for home as the back key does, lets the retries run, and gives the statements the
  // service received after the member left.
  std::vector<std::string> leaveAndWait() {
    const std::size_t before = updates().size();
    sim.scenes.gotoScene("home");
    sim.clock.advance(5000);
    auto all = updates();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
};

TEST_F(SavesOutlive, TheDetailsSaveGoesOnAfterTheScreenCloses) {
  open("myprofile");
  sim.ui.pressFirst();
  ASSERT_TRUE(tapId("myprofile.row.User_Height.edit"));
  ASSERT_TRUE(sim.ui.type("myprofile.box", "183"));
  offlineThenBack();
  ASSERT_TRUE(tapId("myprofile.save"));
  sim.clock.advance(100);
  // The spinner of the save stands in front of the rows built after it.
  sim.stage.settle();
  bool spinnerDrawn = false;
  for (const DisplayObject* o : shownObjects(sim.stage)) {
    if (o->id() == "myprofile.spinner") spinnerDrawn = true;
    if (o->id().rfind("myprofile.row.", 0) == 0) {
      EXPECT_FALSE(spinnerDrawn) << o->id();
    }
  }
  EXPECT_TRUE(spinnerDrawn);
  EXPECT_EQ(leaveAndWait(), std::vector<std::string>(
                                2, "Update Users_Info set User_Height='183' where User_ID=42"));
}

TEST_F(SavesOutlive, TheNationalitySaveGoesOnAndTheRecordTakesThePick) {
  service.serve("from Countries", screenFixture("countries_nats.txt"));
  state().editedNationality = "2";
  open("nats");
  ASSERT_TRUE(tapId("nats.flag12"));
  offlineThenBack();
  ASSERT_TRUE(tapId("nats.save"));
  sim.clock.advance(100);
  EXPECT_EQ(leaveAndWait(), std::vector<std::string>(
                                2, "Update Users_Info set User_Citizenship=12 where User_ID=42"));
  EXPECT_EQ(state().user.citizenship, "12");
}

TEST_F(SavesOutlive, TheAttributeEditorsSaveGoesOn) {
  open("updateprofile");
  ASSERT_TRUE(tapId("updateprofile.option1"));
  offlineThenBack();
  ASSERT_TRUE(tapId("updateprofile.save"));
  sim.clock.advance(100);
  auto after = leaveAndWait();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1], "Update Users_Info set User_Gender=1 where User_ID=42");
}

TEST_F(SavesOutlive, TheUnblockGoesOn) {
  service.serve("/generalUpdate2", {SimResponse::noConnection(), SimResponse::noConnection(),
                                    SimResponse::text("ok")});
  open("settings");
  ASSERT_TRUE(tapId("settings.unblock"));
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.advance(100);
  const std::size_t before = sim.http.requestsTo("/generalUpdate2").size();
  sim.scenes.gotoScene("home");
  sim.clock.advance(5000);
  EXPECT_EQ(sim.http.requestsTo("/generalUpdate2").size(), before + 2);
}

// The no-connection image shown while the position save was retried goes once it is saved.
TEST_F(SavesOutlive, ThePositionSavedAfterALostConnectionTakesAwayItsImage) {
  offlineThenBack();
  sim.location.setFix({true, 31.95391, 35.91056});
  open("profile");
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(600);
  EXPECT_TRUE(shown("profile.noconn"));
  sim.clock.advance(3000);
  ASSERT_TRUE(topAlert());
  EXPECT_FALSE(shown("profile.noconn"));
}

TEST_F(SavesOutlive, ARefusedNameSaveLeavesTheNameTheServiceKept) {
  const std::string kept = state().user.name;
  open("myprofile");
  sim.ui.pressFirst();
  ASSERT_TRUE(tapId("myprofile.row.User_Name.edit"));
  ASSERT_TRUE(sim.ui.type("myprofile.box", "Not saved"));
  service.serve("/generalUpdate1", {SimResponse::text("refused", 403)});
  ASSERT_TRUE(tapId("myprofile.save"));
  sim.clock.advance(1000);
  ASSERT_EQ(updates().size(), 1u);
  EXPECT_EQ(state().user.name, kept);
}

}  // namespace
}  // namespace velk
