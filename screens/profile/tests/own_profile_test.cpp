// The profile hub, the details screen and the nationality picker on the sim backend.
#include <gtest/gtest.h>

#include <map>

#include "screens/profile/tests/profile_sim.h"
#include "screens/testkit/mirror_check.h"

namespace velk {
namespace {

using namespace velk::testing;

// Signs the member in before each test; the tests then open the screen they need, often after
// changing the member's state first.
class OwnProfile : public ProfileSim {
 protected:
  void SetUp() override { signIn(); }
  // The simulated HTTP layer records all requests in one list, so the photo uploads are picked out
  // by kind.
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

// Follows one edit from the label through the field to the statement. The empty name is shown as
// "User ID. 42", and that shown text is also what gets saved. The phone is kept coded in the
// member record, where "_012_" stands for "-", and the "10-1" typed here goes out as "10_012_1".
TEST_F(OwnProfile, HubSavesFourColumnsWithTheEmptyPasswordThenUpdatesTheMemberAndGoesHome) {
  state().user.name = "";
  state().user.phone = "0791_012_22";
  open("profile");
  EXPECT_EQ(shownText("profile.name"), "User ID. 42");
  EXPECT_EQ(shownText("profile.phone"), "0791-22");  // shown decoded
  ASSERT_TRUE(tapId("profile.edit.phone"));
  EXPECT_TRUE(sim.ui.input("profile.field")->fieldSetup().centred);
  ASSERT_TRUE(sim.ui.type("profile.field", "0"));
  EXPECT_EQ(sim.ui.input("profile.field")->text(), "");  // no number begins with 0
  ASSERT_TRUE(sim.ui.type("profile.field", "10-1"));
  ASSERT_TRUE(sim.ui.submit("profile.field"));
  EXPECT_EQ(shownText("profile.phone"), "10-1");
  EXPECT_EQ(state().user.phone, "0791_012_22");  // not before the service has it
  ASSERT_TRUE(tapId("profile.save"));
  ASSERT_TRUE(waitForScene("home"));
  // The whole statement is compared, so the order of the columns and the quotes count as well.
  EXPECT_EQ(updates(),
            (std::vector<std::string>{
                "Update Users_Info set User_Pwd='', User_Name='User ID. 42', "
                "User_Phone='10_012_1', User_Email='sam@example.com' where User_ID=42"}));
  EXPECT_EQ(state().user.phone, "10-1");
  EXPECT_EQ(state().user.name, "User ID. 42");
}

// The unit may be several bytes long, as the Arabic letters below are, so times counts units and
// not bytes.
std::string repeat(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

// Name and e-mail wider than 500 units are shortened, never inside a letter; the phone never.
TEST_F(OwnProfile, HubShortensLongNamesAndAddressesAtALetter) {
  const std::string seen = "\xD8\xB3";  // an Arabic letter, lead byte 216
  const std::string laam = "\xD9\x84";  // lead byte 217
  struct Case {
    std::string text;
    bool shortened;
  } cases[] = {
      {"Sara", false},
      {repeat(seen, 80), true},
      {"a" + repeat(seen + laam, 40), true},  // the letters begin at odd bytes
      {"ab" + repeat(laam, 60), true},
      {repeat("x", 60) + "@example.com", true},
  };
  // The shown text is measured with the member's own font and size, which the 500 unit limit is
  // checked against.
  const TextMetrics& metrics = sim.textMetrics;
  for (const Case& c : cases) {
    for (const char* row : {"name", "email"}) {
      // The two rows read different records, the name from the user and the address from the
      // session, so each case is run once for each.
      if (std::string(row) == "name") {
        state().user.name = c.text;
      } else {
        state().session.email = c.text;
      }
      // The hub is left and opened again in each round, so its labels come from the text just set.
      open("home");
      open("profile");
      const std::string shown = shownText(std::string("profile.") + row);
      const double width = metrics.measure(shown, state().fontFamily, state().fontSize, 0).width;
      if (!c.shortened) {
        EXPECT_EQ(shown, c.text) << row;
        continue;
      }
      // Must stop the test on failure, because the next line takes two bytes off the length.
      ASSERT_TRUE(shown.ends_with("..")) << row << " " << shown;
      const std::string kept = shown.substr(0, shown.size() - 2);
      EXPECT_TRUE(c.text.starts_with(kept)) << row;
      EXPECT_LT(width, 500) << row;
      // Ends at a letter: the next byte of the text begins a letter of its own.
      ASSERT_LT(kept.size(), c.text.size());
      // In UTF-8 a byte that continues a letter has 10 as its top bits: 0x84 masked with 0xC0
      // gives 0x80, while the lead byte 0xD9 gives 0xC0. The size check before this keeps the
      // index inside the text.
      EXPECT_NE(static_cast<unsigned char>(c.text[kept.size()]) & 0xC0, 0x80)
          << row << " " << shown;
      // And keeps as much as fits: one letter more would not.
      std::size_t next = kept.size() + 1;
      // Moves to the end of the next whole letter: for a two-byte letter next goes from kept + 1
      // to kept + 2, for "x" it stays at kept + 1.
      while (next < c.text.size() && (static_cast<unsigned char>(c.text[next]) & 0xC0) == 0x80)
        ++next;
      // The dots are measured too, since they are part of what has to fit. Together with the check
      // for less than 500 above, this allows just one correct cut for each text.
      EXPECT_GE(
          metrics.measure(c.text.substr(0, next) + "..", state().fontFamily, state().fontSize, 0)
              .width,
          500)
          << row;
    }
  }
  state().user.phone = repeat("7", 60);
  open("home");
  open("profile");
  EXPECT_EQ(shownText("profile.phone"), repeat("7", 60));
}

// The save's status request: retried on a lost connection at once, on a server error after
// 5 s, and not at all once velk-service refuses it; only a saved change reaches the member
// record.
struct SaveCase {
  // Becomes the last part of the test name, so it may hold only letters and digits.
  const char* name;
  // Served in this order, one for each attempt.
  std::vector<SimResponse> replies;
  std::int64_t gapAtLeast, gapBelow;  // between the two attempts; both 0: one attempt only
};

// Derives from ProfileSim and not from OwnProfile, so the test body has to sign in itself.
class HubSave : public ProfileSim, public ::testing::WithParamInterface<SaveCase> {};

// Runs one save against each row of replies. Where a retry succeeds, the hub must end on home with
// the new name; where the service refuses, it must stay open with the old name and an alert, and a
// later save must work.
TEST_P(HubSave, OnlyASavedChangeReachesTheMemberRecord) {
  const SaveCase& c = GetParam();
  signIn();
  service.serve("/generalUpdate1", c.replies);
  state().user.name = "Sara";
  open("profile");
  ASSERT_TRUE(tapId("profile.edit.name"));
  ASSERT_TRUE(sim.ui.type("profile.field", "Sam"));
  ASSERT_TRUE(sim.ui.submit("profile.field"));
  ASSERT_TRUE(tapId("profile.save"));
  // Long enough for the immediate retry and far too short for the one after 5 s, yet the notice
  // must be up in both cases.
  sim.clock.advance(600);
  const bool retried = c.gapAtLeast > 0;
  if (retried) {
    EXPECT_TRUE(shown("profile.noconn"));  // the member sees it is retrying
  }
  // Brings the total to 6.6 s, past the wait of 5 s, so a retry that is going to happen has
  // happened by now.
  sim.clock.advance(6000);
  const auto sent = sim.http.requestsTo("/generalUpdate1");
  ASSERT_EQ(sent.size(), retried ? 2u : 1u);
  if (retried) {
    // The retry must repeat the same change and not build a new one.
    EXPECT_EQ(sent[0].body, sent[1].body);
    // The gap is checked from both sides: for the server error it must be at least 5000 ms and
    // less than 5600 ms.
    EXPECT_GE(sent[1].atMs - sent[0].atMs, c.gapAtLeast);
    EXPECT_LT(sent[1].atMs - sent[0].atMs, c.gapBelow);
    EXPECT_EQ(scene(), "home");
    EXPECT_EQ(state().user.name, "Sam");
    return;
  }
  EXPECT_EQ(scene(), "profile");
  // Stops the test when there is no alert, since the next line reads through the pointer.
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->title, "Not saved");
  EXPECT_EQ(state().user.name, "Sara");
  EXPECT_FALSE(shown("profile.saveSpinner"));
  sim.ui.pressFirst();
  // Nothing is stuck: the member can save again.
  service.serve("/generalUpdate1", "");
  ASSERT_TRUE(tapId("profile.save"));
  ASSERT_TRUE(waitForScene("home"));
  // The refused request and this one; the refused one was not sent again in between.
  EXPECT_EQ(sim.http.requestsTo("/generalUpdate1").size(), 2u);
  EXPECT_EQ(state().user.name, "Sam");
}

// A lost connection and a 503 are both retried but after different waits, while a 400 ends the
// save after a single attempt.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HubSave,
    ::testing::Values(
        SaveCase{"NoConnection", {SimResponse::noConnection(), SimResponse::text("")}, 1, 600},
        SaveCase{"ServerError", {SimResponse::text("", 503), SimResponse::text("")}, 5000, 5600},
        SaveCase{"Refused", {SimResponse::text("", 400)}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The position label and the refused-change alert are captions of our own: an Arabic member
// reads them in Arabic (without captions the English texts stand in, as the tests above show).
TEST_F(OwnProfile, PositionLabelAndRefusedChangeAlertAreInTheMembersLanguage) {
  state().languageId = kLangRightToLeft;
  // A caption is found by Lua_ID and Phrase_ID together: the alert's title, text and button come
  // from phrases 30 to 32 of Lua_ID 1, the label from phrase 24 of Lua_ID 6.
  state().captions.build(Json::parse(R"([
      {"Lua_ID":1,"Phrase_ID":30,"Phrase_Content":"لم يتم الحفظ"},
      {"Lua_ID":1,"Phrase_ID":31,"Phrase_Content":"لم يتم حفظ التغيير."},
      {"Lua_ID":1,"Phrase_ID":32,"Phrase_Content":"موافق"},
      {"Lua_ID":6,"Phrase_ID":24,"Phrase_Content":"الموقع"}])"));
  service.serve("/generalUpdate1", std::vector<SimResponse>{SimResponse::text("", 400)});
  // With a fix at hand the position goes to the service without the GPS retries, so the alert seen
  // here is the one for the refused change.
  sim.location.setFix({true, 31.95391, 35.91056});
  open("profile");
  EXPECT_EQ(shownText("profile.gpsLabel"), "الموقع");
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(1000);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->title, "لم يتم الحفظ");
  EXPECT_EQ(sim.ui.topAlert()->message, "لم يتم حفظ التغيير.");
  EXPECT_EQ(sim.ui.topAlert()->buttons, std::vector<std::string>{"موافق"});
}

TEST_F(OwnProfile, RefusedPositionClosesTheMapAndAllowsAnotherTry) {
  service.serve("/generalUpdate1", std::vector<SimResponse>{SimResponse::text("", 400)});
  sim.location.setFix({true, 31.95391, 35.91056});
  open("profile");
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(1000);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->title, "Not saved");
  sim.ui.pressFirst();
  // The map must be gone once the alert is answered, otherwise it would still cover the control
  // tapped next.
  EXPECT_FALSE(shown("profile.map"));
  service.serve("/generalUpdate1", "");
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(1000);
  // Counts both attempts, the refused one included, which shows that the second tap did send
  // again.
  EXPECT_EQ(updates().size(), 2u);
}

// Camera and library: what is rendered (size, quality, file), the upload with its two headers,
// and the photo shown from the new file.
struct PhotoCase {
  const char* name;
  const char* control;
  // The size of the source photo, before it is rendered.
  int photoW, photoH;
  int renderedW, renderedH;  // the camera's photo is only shrunk; the library's is fitted
};

class OwnPhoto : public OwnProfile, public ::testing::WithParamInterface<PhotoCase> {};

// Covers the whole path of a photo: taken or picked, rendered to client_42.jpg in the temporary
// folder, uploaded from that file and then shown from it. Both sources share this body, and the
// row decides which control is tapped.
TEST_P(OwnPhoto, IsRenderedToTheOwnFileUploadedAndShown) {
  const PhotoCase& c = GetParam();
  // Both sources are given the size, so the body need not know which one the tapped control uses.
  sim.camera.setPhotoSize(c.photoW, c.photoH);
  sim.photos.setPhotoSize(c.photoW, c.photoH);
  service.serve("upload.php", "");
  open("profile");
  ASSERT_TRUE(tapId(c.control));
  sim.clock.advance(2000);
  // A single render is expected: the file that is uploaded is also the one shown, with no second
  // version for the screen.
  ASSERT_EQ(sim.renderer.renders().size(), 1u);
  const SimRender& r = sim.renderer.renders().back();
  EXPECT_EQ(r.destPath, sim.files.path(Folder::Temporary, "client_42.jpg"));
  EXPECT_EQ(r.quality, 80);
  EXPECT_EQ(r.width, c.renderedW);
  EXPECT_EQ(r.height, c.renderedH);
  const auto sent = uploads();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, settings.service("phpURL"));
  EXPECT_EQ(sent[0].contentType, "image/jpeg");
  EXPECT_EQ(sent[0].header("filename"), "client_42.jpg");
  // The upload is given a full minute.
  EXPECT_EQ(sent[0].timeoutMs, 60000);
  EXPECT_EQ(sent[0].filePath, sim.files.path(Folder::Temporary, "client_42.jpg"));
  auto* photo = dynamic_cast<Image*>(byId("profile.photo"));
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->path().ends_with("client_42.jpg")) << photo->path();
  EXPECT_FALSE(shown("profile.photoSpinner"));
}

// The large camera photo is scaled by 1080/3000 = 0.36, which turns 4000 into 1440. The small one
// keeps its size from the camera, but from the library it is enlarged by 1080/640 = 1.6875, which
// turns 480 into 810.
INSTANTIATE_TEST_SUITE_P(
    Sources, OwnPhoto,
    ::testing::Values(PhotoCase{"CameraLarge", "profile.camera", 3000, 4000, 1080, 1440},
                      PhotoCase{"CameraSmall", "profile.camera", 640, 480, 640, 480},
                      PhotoCase{"LibrarySmall", "profile.library", 640, 480, 1080, 810}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnProfile, WithoutAPhotoLibraryTheMemberIsTold) {
  // A platform without a library is a null pointer, which the control has to check before use.
  sim.platform.photos = nullptr;
  open("profile");
  ASSERT_TRUE(tapId("profile.library"));
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->message, "This device does not have a photo library.");
  EXPECT_TRUE(uploads().empty());
}

// Opening the hub without a camera already asks for two permissions, and tapping the camera
// control asks for the same kind of pair again. The texts are checked on the second pair.
TEST_F(OwnProfile, WithoutACameraTheCameraControlAsksForCameraThenStorage) {
  sim.camera.setAvailable(false);
  open("profile");
  sim.clock.advance(100);
  // The later requests are found by their position after this count, so it has to be taken before
  // the tap.
  const std::size_t atOpening = sim.permissions.requests().size();
  EXPECT_EQ(atOpening, 2u);
  ASSERT_TRUE(tapId("profile.camera"));
  sim.clock.advance(100);
  ASSERT_EQ(sim.permissions.requests().size(), atOpening + 2);
  const PermissionRequest& camera = sim.permissions.requests()[atOpening];
  const PermissionRequest& storage = sim.permissions.requests()[atOpening + 1];
  EXPECT_EQ(camera.permission, "Camera");
  EXPECT_EQ(camera.rationaleTitle, "Camera access required");
  EXPECT_EQ(camera.rationaleText, "Camera access is required to take photos. Re-request now?");
  EXPECT_EQ(camera.settingsTitle, "Alert");
  EXPECT_EQ(camera.settingsText,
            "Without the ability to use Camera, this app cannot properly function. Please grant "
            "camera access within Settings.");
  EXPECT_EQ(storage.permission, "Storage");
  EXPECT_EQ(storage.rationaleText, "Storage access is required to take photos. Re-request now?");
  EXPECT_EQ(storage.settingsText,
            "Without the ability to use Storage, this app cannot properly function. Please grant "
            "storage access within Settings.");
  // The pointers reach both requests without copying them. Normal sets these apart from the
  // request for the location, which is Critical.
  for (const auto* r : {&camera, &storage})
    EXPECT_EQ(r->urgency, PermissionRequest::Urgency::Normal);
  // Without a camera the tap must end with the permissions and not try to take a photo.
  EXPECT_TRUE(sim.camera.requests().empty());
}

TEST_F(OwnProfile, CancelledPickLeavesThePhotoAndWithoutACameraPermissionsAreAsked) {
  // Has to be set before the tap, because it applies to the next pick.
  sim.photos.cancelNext();
  open("profile");
  ASSERT_TRUE(tapId("profile.library"));
  sim.clock.advance(1000);
  // A cancelled pick must stop before rendering, so no file appears and nothing is uploaded.
  EXPECT_FALSE(sim.files.exists(Folder::Temporary, "client_42.jpg"));
  EXPECT_TRUE(uploads().empty());

  sim.camera.setAvailable(false);
  open("home");
  open("profile");
  sim.clock.advance(100);
  // Exactly two requests in total also means that the first opening, with a camera present, asked
  // for none.
  ASSERT_EQ(sim.permissions.requests().size(), 2u);
  EXPECT_EQ(sim.permissions.requests()[0].permission, "Camera");
  EXPECT_EQ(sim.permissions.requests()[1].permission, "Storage");
}

// No fix is set at first, so the tap fails and is tried again once a second. The first request and
// ten retries make 11, and only then do the alert and the permission request come.
TEST_F(OwnProfile, PositionRetriesTenTimesThenAlertsAndAsksForLocation) {
  open("profile");
  ASSERT_TRUE(tapId("profile.gps"));
  // Half a second beyond the tenth retry, so that its answer is in, but short of an eleventh.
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
  // The fix is set again before the last tap, and the check below looks at the last statement
  // only.
  sim.location.setFix({true, 31.95391, -35.91056});
  ASSERT_TRUE(tapId("profile.gps"));
  sim.clock.advance(1000);
  // Positions are sent with four decimals, rounded and with their sign: 31.95391 becomes 31.9539
  // and -35.91056 becomes -35.9106.
  EXPECT_EQ(updates().back(),
            "Update Users_Info set User_GPS='31.9539', User_GPS2='-35.9106' where User_ID=42");
}

// Opening the screen brings up a notice that must be answered first. The values on the rows are
// decoded, and loading also fills the viewed member's record. Saving a box writes that one column
// and loads the profile again.
TEST_F(OwnProfile, DetailsShowTheNoticeTheRowsAndSaveOneColumn) {
  open("myprofile");
  sim.clock.advance(1000);
  ASSERT_TRUE(sim.ui.topAlert());
  sim.ui.pressFirst();
  EXPECT_EQ(shownText("myprofile.row.User_Notes.value"), "a'b");
  EXPECT_EQ(state().viewed.name, "Sara");
  EXPECT_EQ(state().viewed.countryText, "jo");
  ASSERT_TRUE(tapId("myprofile.row.User_Height.edit"));
  EXPECT_EQ(sim.ui.input("myprofile.box")->text(), "170");
  // Typing goes through the row's byte limit, so the fourth digit is dropped and 183 is what gets
  // saved.
  ASSERT_TRUE(sim.ui.type("myprofile.box", "1834"));
  EXPECT_EQ(sim.ui.input("myprofile.box")->text(), "183");  // three bytes at most
  ASSERT_TRUE(tapId("myprofile.save"));
  sim.clock.advance(1000);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"Update Users_Info set User_Height='183' where User_ID=42"}));
  EXPECT_EQ(sim.http.requestsTo("/getUserProfile2").size(), 2u);  // reloaded
}

// Right to left the details screen is the English one mirrored: each value stays inside its
// band, the edit icon beside it, and the edit box where the band was.
TEST_F(OwnProfile, DetailsInArabicAreMirroredWithEachValueInsideItsBand) {
  // Keyed by language id, with ".box" added for the layout with the edit box open.
  std::map<std::string, ShownLayout> layouts;
  for (const char* langId : {"229", kLangRightToLeft}) {
    state().languageId = langId;
    open("myprofile");
    sim.ui.pressFirst();
    // Taken before the edit icon is tapped, since the open box changes what is shown.
    layouts[langId] = shownLayout(sim);
    ASSERT_TRUE(tapId("myprofile.row.User_Height.edit"));
    layouts[std::string(langId) + ".box"] = shownLayout(sim);
    for (const char* column : {"User_Height", "User_Name", "User_Notes"}) {
      const std::string row = std::string("myprofile.row.") + column;
      ASSERT_TRUE(byId(row + ".value") && byId(row + ".band")) << row;
      const CanvasRect value = byId(row + ".value")->canvasBounds();
      const CanvasRect band = byId(row + ".band")->canvasBounds();
      // Both edges are checked in each language, as a wrong anchor in a mirrored layout pushes a
      // text out on one side only.
      EXPECT_GE(value.x, band.x) << row << " in " << langId;
      EXPECT_LE(value.x + value.w, band.x + band.w) << row << " in " << langId;
    }
  }
  // The ids listed are the controls compared between the two layouts; the second call does the
  // same for the open box and its Save.
  expectMirrored(
      layouts["229"], layouts[kLangRightToLeft],
      {"myprofile.back", "myprofile.row.User_Name.label", "myprofile.row.User_Name.value",
       "myprofile.row.User_Name.band", "myprofile.row.User_Name.edit"});
  expectMirrored(layouts["229.box"], layouts[std::string(kLangRightToLeft) + ".box"],
                 {"myprofile.save", "field:myprofile.box"});
}

// A box saved as it opened changes nothing, though it opens cleaned: the unit dropped from a
// height, the spaces around a note trimmed. Nothing is rewritten.
TEST_F(OwnProfile, AnUntouchedBoxSavesNothing) {
  // The values are chosen so that the box text differs from the stored one: 170 is shown with its
  // unit and opens without it, and the note loses its outer spaces. The name is the plain case.
  service.serve("/getUserProfile2",
                R"([{"U_User_Name":"Sara","U_User_Notes":"  two words ","U_User_Height":170}])");
  for (const char* column : {"User_Notes", "User_Height", "User_Name"}) {
    open("myprofile");
    sim.ui.pressFirst();
    ASSERT_TRUE(tapId(std::string("myprofile.row.") + column + ".edit")) << column;
    ASSERT_TRUE(tapId("myprofile.save")) << column;
    sim.clock.advance(1000);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(updates().empty()) << column << ": " << updates().front();
  }
  // A real change is still saved.
  ASSERT_TRUE(tapId("myprofile.row.User_Notes.edit"));
  ASSERT_TRUE(sim.ui.type("myprofile.box", "three words here"));
  ASSERT_TRUE(tapId("myprofile.save"));
  sim.clock.advance(1000);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{
                "Update Users_Info set User_Notes='three words here' where User_ID=42"}));
}

// The birth-year row holds a year: an age or any other number that no member can have been
// born in is refused with an alert, and a plausible year is saved (the sim's year is 2026).
TEST_F(OwnProfile, TheBirthYearRowTakesOnlyAPlausibleYear) {
  struct Case {
    const char* typed;
    bool saved;
  } cases[] = {{"33", false},  {"0033", false}, {"1925", false}, {"1926", true},
               {"2008", true}, {"2009", false}, {"19a4", false}, {"1994", true}};
  // Updates add up over the rounds, so the expected total is carried along and grows only with an
  // accepted year.
  std::size_t sent = 0;
  for (const Case& c : cases) {
    open("myprofile");
    sim.ui.pressFirst();
    ASSERT_TRUE(tapId("myprofile.row.User_Birth_Year.edit"));
    ASSERT_TRUE(sim.ui.type("myprofile.box", c.typed));
    // The notice on opening is in this list too, so a refusal is seen by the list growing, not by
    // its size.
    const std::size_t alertsBefore = sim.ui.alerts().size();
    ASSERT_TRUE(tapId("myprofile.save"));
    sim.clock.advance(1000);
    if (c.saved) {
      ASSERT_EQ(updates().size(), ++sent) << c.typed;
      // rfind with position 0 can match only at the very start, which makes this a test for the
      // prefix.
      EXPECT_EQ(updates().back().rfind("Update Users_Info set User_Birth_Year='", 0), 0u);
    } else {
      EXPECT_EQ(updates().size(), sent) << c.typed << " was saved";
      ASSERT_GT(sim.ui.alerts().size(), alertsBefore) << c.typed;
      EXPECT_EQ(sim.ui.topAlert()->message,
                "Please enter the year you were born, for example 1994.");
      sim.ui.pressFirst();
    }
  }
}

// Three attributes with two controls each give six ways into the picker, and each must leave its
// own number in editedNationality before the scene changes.
TEST_F(OwnProfile, EachFlagAndItsEditIconOpenThePickerForItsAttribute) {
  for (const char* natId : {"1", "2", "3"}) {
    for (const std::string prefix : {"myprofile.flag", "myprofile.editFlag"}) {
      // Cleared in each round, because the icon would otherwise pass with the value its flag left
      // behind.
      state().editedNationality = "";
      open("myprofile");
      sim.clock.advance(1000);
      sim.ui.pressFirst();
      ASSERT_TRUE(tapId(prefix + natId)) << prefix << natId;
      ASSERT_TRUE(waitForScene("nats"));
      EXPECT_EQ(state().editedNationality, natId) << prefix;
    }
  }
}

// Opens the picker directly with editedNationality preset, which takes the place of tapping a
// flag. Each number must lead to its own column in the statement and its own field in the member
// record.
TEST_F(OwnProfile, NationalitySaveWritesTheAttributeThatThePickerWasOpenedFor) {
  service.serve("from Countries", screenFixture("countries_nats.txt"));
  struct Case {
    const char* natId;
    const char* column;
    // A pointer to a member, so one loop can check the field that changes and the two that must
    // not.
    std::string CurrentUser::*field;
  } cases[] = {{"1", "User_Country", &CurrentUser::country},
               {"2", "User_Citizenship", &CurrentUser::citizenship},
               {"3", "User_Other_Citizenships", &CurrentUser::otherCitizenship}};
  for (const Case& c : cases) {
    state().editedNationality = c.natId;
    // All three start from the same value, different from the picked 10, so a write to the wrong
    // field shows.
    state().user.country = state().user.citizenship = state().user.otherCitizenship = "7";
    const std::size_t before = updates().size();
    open("nats");
    sim.clock.advance(1000);
    ASSERT_TRUE(tapId("nats.flag10"));
    ASSERT_TRUE(tapId("nats.save"));
    ASSERT_TRUE(waitForScene("profile"));
    ASSERT_EQ(updates().size(), before + 1);
    EXPECT_EQ(updates().back(),
              std::string("Update Users_Info set ") + c.column + "=10 where User_ID=42");
    // Compares member pointers: the field of this case must now hold "10" and the other two still
    // "7".
    for (std::string CurrentUser::*f :
         {&CurrentUser::country, &CurrentUser::citizenship, &CurrentUser::otherCitizenship}) {
      EXPECT_EQ(state().user.*f, f == c.field ? "10" : "7") << c.natId;
    }
  }
}

// The list is asked for with the same statement, byte for byte, in every language. In Arabic
// each country shows the Arabic name of the app's own table, found by its symbol whatever the
// symbol's case; a symbol the table lacks shows the English name, and an Arabic name the service
// may send anyway is not used. In English the English names show.
TEST_F(OwnProfile, NationalityNamesFollowTheLanguageWithOneStatement) {
  // Each row stands for one way of finding a name: a symbol in upper case, one in lower case, one
  // the table lacks that comes with an Arabic name, and an empty one.
  service.serve("from Countries",
                R"([{"Country_ID":10,"Country_NameE":"Jordan","Country_Symbol":"JO"},)"
                R"({"Country_ID":12,"Country_NameE":"Egypt","Country_Symbol":"eg"},)"
                R"({"Country_ID":14,"Country_NameE":"Nowhere","Country_NameA":"لا مكان",)"
                R"("Country_Symbol":"zz"},)"
                R"({"Country_ID":16,"Country_NameE":"Unnamed","Country_Symbol":""}])");
  struct Case {
    const char* languageId;
    std::map<std::string, std::string> shown;
  } cases[] = {
      {kLangEnglish, {{"10", "Jordan"}, {"12", "Egypt"}, {"14", "Nowhere"}, {"16", "Unnamed"}}},
      {kLangRightToLeft, {{"10", "الأردن"}, {"12", "مصر"}, {"14", "Nowhere"}, {"16", "Unnamed"}}},
  };
  for (const Case& c : cases) {
    state().editedNationality = "1";
    state().languageId = c.languageId;
    // The sim keeps requests from the earlier language too, so the list request is recognised by
    // the count rising by one.
    const std::size_t before = sim.http.requestsTo("/GeneralSQL").size();
    open("nats");
    const auto sent = sim.http.requestsTo("/GeneralSQL");
    ASSERT_EQ(sent.size(), before + 1) << c.languageId;
    EXPECT_EQ(sent.back().body,
              "QueryValueS1=Select Country_ID, Country_NameE, Country_Symbol from Countries where "
              "Country_ID<241 order by Order_By, Country_NameEUs4Nm9KtY1h")  // sealSelectUser
        << c.languageId;
    // The map goes from country id to the expected name, and the id is also the end of the label's
    // control id.
    for (const auto& [id, name] : c.shown)
      EXPECT_EQ(shownText("nats.name" + id), name) << c.languageId << " " << id;
  }
}

TEST_F(OwnProfile, NationalityListLeavesOutLanguagesAndSavesTheLastPick) {
  service.serve("from Countries", screenFixture("countries_nats.txt"));
  state().editedNationality = "2";
  open("nats");
  sim.clock.advance(1000);
  EXPECT_TRUE(byId("nats.flag10"));
  EXPECT_TRUE(byId("nats.flag12"));
  // The ids 241 and 250 lie outside the range the list is asked for, so they must get no flag.
  EXPECT_FALSE(byId("nats.flag241"));
  EXPECT_FALSE(byId("nats.flag250"));
  // Save stays hidden until a flag has been picked, so the picker cannot save without a country.
  EXPECT_FALSE(shown("nats.save"));
  ASSERT_TRUE(tapId("nats.flag10"));
  // A second pick replaces the first: only 12 reaches the statement and the member record, and 10
  // leaves no trace.
  ASSERT_TRUE(tapId("nats.flag12"));
  ASSERT_TRUE(tapId("nats.save"));
  ASSERT_TRUE(waitForScene("profile"));
  EXPECT_EQ(
      updates(),
      (std::vector<std::string>{"Update Users_Info set User_Citizenship=12 where User_ID=42"}));
  EXPECT_EQ(state().user.citizenship, "12");
}

}  // namespace
}  // namespace velk
