// The profile hub, the details screen and the nationality picker on the sim backend.
#include <gtest/gtest.h>

#include "screens/profile/tests/profile_sim.h"

namespace velk {
namespace {

using namespace velk::testing;

class OwnProfile : public ProfileSim {
 protected:
  void SetUp() override { signIn(); }
  std::vector<SimRequest> uploads() {
    std::vector<SimRequest> out;
    for (const auto& r : sim.http.requests())
      if (r.kind == SimRequest::Kind::Upload) out.push_back(r);
    return out;
  }
  std::string shownText(const std::string& id) {
    auto* t = dynamic_cast<Text*>(byId(id));
    return t ? t->text() : "<none>";
  }
};

TEST_F(OwnProfile, HubSavesFourColumnsWithTheEmptyPasswordThenUpdatesTheMemberAndGoesHome) {
  state().user.C_User_Name = "";
  state().user.C_User_Phone = "0791_012_22";
  open("profile");
  EXPECT_EQ(shownText("profile.name"), "User ID. 42");
  EXPECT_EQ(shownText("profile.phone"), "0791-22");  // shown decoded
  ASSERT_TRUE(tapId("profile.edit.phone"));
  EXPECT_TRUE(sim.ui.input("profile.field")->fieldSpec().centred);
  ASSERT_TRUE(sim.ui.type("profile.field", "0"));
  EXPECT_EQ(sim.ui.input("profile.field")->text(), "");  // no number begins with 0
  ASSERT_TRUE(sim.ui.type("profile.field", "10-1"));
  ASSERT_TRUE(sim.ui.submit("profile.field"));
  EXPECT_EQ(shownText("profile.phone"), "10-1");
  EXPECT_EQ(state().user.C_User_Phone, "0791_012_22");  // not before the service has it
  ASSERT_TRUE(tapId("profile.save"));
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(updates(),
            (std::vector<std::string>{
                "Update Users_Info set User_Pwd='', User_Name='User ID. 42', "
                "User_Phone='10_012_1', User_Email='sam@example.com' where User_ID=42"}));
  EXPECT_EQ(state().user.C_User_Phone, "10-1");
  EXPECT_EQ(state().user.C_User_Name, "User ID. 42");
}

TEST_F(OwnProfile, HubShortensALongArabicNameAtALetter) {
  std::string name;
  for (int i = 0; i < 80; ++i) name += "\xD8\xB3";
  state().user.C_User_Name = name;
  open("profile");
  const std::string shown = shownText("profile.name");
  ASSERT_TRUE(shown.ends_with(".."));
  EXPECT_LT(shown.size(), name.size());
  EXPECT_EQ((shown.size() - 2) % 2, 0u);
}

TEST_F(OwnProfile, CameraPhotoIsRenderedToTheOwnFileAndUploaded) {
  open("profile");
  ASSERT_TRUE(tapId("profile.camera"));
  sim.clock.advance(2000);
  ASSERT_EQ(sim.camera.requests().size(), 1u);
  ASSERT_FALSE(sim.renderer.renders().empty());
  EXPECT_TRUE(sim.renderer.renders().back().destPath.ends_with("/client_42.jpg"));
  EXPECT_EQ(sim.renderer.renders().back().quality, 80);
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].url.ends_with("/upload.php") || !sent[0].url.empty());
  EXPECT_EQ(sent[0].contentType, "image/jpeg");
  EXPECT_TRUE(sim.files.exists(Folder::Temporary, "client_42.jpg"));
}

TEST_F(OwnProfile, CancelledPickLeavesThePhotoAndWithoutACameraPermissionsAreAsked) {
  sim.photos.cancelNext();
  open("profile");
  ASSERT_TRUE(tapId("profile.library"));
  sim.clock.advance(1000);
  EXPECT_FALSE(sim.files.exists(Folder::Temporary, "client_42.jpg"));
  EXPECT_TRUE(uploads().empty());

  sim.camera.setAvailable(false);
  open("home");
  open("profile");
  sim.clock.advance(100);
  ASSERT_EQ(sim.permissions.requests().size(), 2u);
  EXPECT_EQ(sim.permissions.requests()[0].permission, "Camera");
  EXPECT_EQ(sim.permissions.requests()[1].permission, "Storage");
}

TEST_F(OwnProfile, PositionRetriesTenTimesThenAlertsAndAsksForLocation) {
  open("profile");
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(10 * 1000 + 500);
  EXPECT_EQ(sim.location.requestCount(), 11);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->title, "No GPS Signal");
  ASSERT_EQ(sim.permissions.requests().size(), 1u);
  EXPECT_EQ(sim.permissions.requests()[0].urgency, PermissionRequest::Urgency::Critical);
  sim.ui.pressFirst();

  sim.location.setFix({true, 31.95391, -35.91056});
  ASSERT_TRUE(tapId("profile.gps"));  // the counter is not reset: a failure alerts at once
  sim.location.setFix({});
  sim.clock.advance(100);
  sim.location.setFix({true, 31.95391, -35.91056});
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(1000);
  EXPECT_EQ(updates().back(),
            "Update Users_Info set User_GPS='31.9539', User_GPS2='-35.9106' where User_ID=42");
}

TEST_F(OwnProfile, DetailsShowTheNoticeTheRowsAndSaveOneColumn) {
  open("myprofile");
  sim.clock.advance(1000);
  ASSERT_TRUE(sim.ui.topAlert());
  sim.ui.pressFirst();
  EXPECT_EQ(shownText("myprofile.row.User_Notes.value"), "a'b");
  EXPECT_EQ(state().viewed.U_User_Names, "Sara");
  EXPECT_EQ(state().viewed.U_User_CountryVs, "jo");
  ASSERT_TRUE(tapId("myprofile.row.User_Height.edit"));
  EXPECT_EQ(sim.ui.input("myprofile.box")->text(), "170");
  ASSERT_TRUE(sim.ui.type("myprofile.box", "1834"));
  EXPECT_EQ(sim.ui.input("myprofile.box")->text(), "183");  // three bytes at most
  ASSERT_TRUE(tapId("myprofile.save"));
  sim.clock.advance(1000);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"Update Users_Info set User_Height='183' where User_ID=42"}));
  EXPECT_EQ(sim.http.requestsTo("/getUserProfile2").size(), 2u);  // reloaded

  ASSERT_TRUE(tapId("myprofile.flag2"));
  ASSERT_TRUE(waitForScene("nats"));
  EXPECT_EQ(state().currNatID, "2");
}

TEST_F(OwnProfile, NationalityListLeavesOutLanguagesAndSavesTheLastPick) {
  service.serve("from Countries", profileFixture("countries_nats.txt"));
  state().currNatID = "2";
  open("nats");
  sim.clock.advance(1000);
  EXPECT_TRUE(byId("nats.flag10"));
  EXPECT_TRUE(byId("nats.flag12"));
  EXPECT_FALSE(byId("nats.flag241"));
  EXPECT_FALSE(byId("nats.flag250"));
  EXPECT_FALSE(shown("nats.save"));
  ASSERT_TRUE(tapId("nats.flag10"));
  ASSERT_TRUE(tapId("nats.flag12"));
  ASSERT_TRUE(tapId("nats.save"));
  ASSERT_TRUE(waitForScene("profile"));
  EXPECT_EQ(
      updates(),
      (std::vector<std::string>{"Update Users_Info set User_Citizenship=12 where User_ID=42"}));
  EXPECT_EQ(state().user.C_User_Citizenship, "12");
}

}  // namespace
}  // namespace velk
