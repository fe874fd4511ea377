// settings: the boxes' start states, the changed mark, the three statements with their
// retries, the copies into CurrentUser, and the deletion that goes on after the screen.
#include <gtest/gtest.h>

#include "core/wire/records.h"
#include "engine/engine.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Each needle is a piece of one statement's text, so a test finds its requests by what they say
// and not by their address. kDelete does not match a reactivation, which sets Account_Deleted=0.
constexpr const char* kFlagsUpdate = "Opp_Gender_Search=";
constexpr const char* kUnblock = "from User_Blocking";
constexpr const char* kDelete = "Account_Deleted=1";

// Every test here starts signed in and on home. openSettings() is left to the test, so that
// replies can be served and flags changed before the screen is built.
class AccountSettings : public SignedInApp {
 protected:
  // Member 42 as the sign-in left it: Enable_Not 1, Opp_Gender_Search 1, Same_Country_Only 0,
  // Same_Nat_Only 0, Opp_Gender_Allow without a value.
  void SetUp() override { signIn(); }
  void openSettings() { open("settings"); }
  // Boxes are numbered from 1. The result is null when the id is missing or belongs to another
  // kind of widget, so a test that is not sure of the box asserts it before use.
  CheckBox* box(int n) {
    return dynamic_cast<CheckBox*>(byId("settings.box." + std::to_string(n)));
  }
  // Returns a list of its own with the matches so far. Requests made afterwards do not appear in
  // it, so tests call it again after moving the clock.
  std::vector<SimRequest> sent(const char* needle) { return requestsWith(needle); }
};

// One sign-in reply and the boxes it must give. The five texts stand in box order, so on[0]
// belongs to enableNot and on[4] to sameNat.
struct StartCase {
  const char* name;
  const char* enableNot;
  const char* oppSearch;
  const char* oppAllow;
  const char* sameCountry;
  const char* sameNat;
  bool on[5];
};

class SettingsStart : public AccountSettings, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SettingsStart, BoxesShowTheMembersFlags) {
  const StartCase& c = GetParam();
  // The flags as a sign-in reply brings them.
  const CurrentUser fromReply = wire::currentUserFromRow({{"Enable_Not", c.enableNot},
                                                          {"Opp_Gender_Search", c.oppSearch},
                                                          {"Opp_Gender_Allow", c.oppAllow},
                                                          {"Same_Country_Only", c.sameCountry},
                                                          {"Same_Nat_Only", c.sameNat}});
  // Just the five flags are copied over. Assigning fromReply whole would also replace the id and
  // the other fields the sign-in filled, as this row carries none of them.
  CurrentUser& u = state().user;
  u.notificationsEnabled = fromReply.notificationsEnabled;
  u.searchOppositeGender = fromReply.searchOppositeGender;
  u.allowOppositeGender = fromReply.allowOppositeGender;
  u.sameCountryOnly = fromReply.sameCountryOnly;
  u.sameNationalityOnly = fromReply.sameNationalityOnly;
  openSettings();
  EXPECT_EQ(state().currentScreen, "settings");
  for (int n = 1; n <= 5; ++n) {
    // The assertion comes first because the next line dereferences the box. Box n is compared with
    // on[n - 1].
    ASSERT_TRUE(box(n)) << n;
    EXPECT_EQ(box(n)->isChecked(), c.on[n - 1]) << "box " << n;
  }
  EXPECT_FALSE(shown("settings.spinner"));
}

// The last row holds the rule for odd values: a flag is on when its text reads as the number one.
// "1.0" and "1" switch boxes 2 and 5 on, while "2", "yes" and "-1" leave boxes 1, 3 and 4 off.
const StartCase kStarts[] = {
    {"OnlyOppositeGenderSearch", "0", "1", "0", "0", "0", {false, true, false, false, false}},
    {"AllOn", "1", "1", "1", "1", "1", {true, true, true, true, true}},
    {"NoValuesAreOff", "", "", "", "", "", {false, false, false, false, false}},
    {"OnlyOneAsANumber", "2", "1.0", "yes", "-1", "1", {false, true, false, false, true}},
};
// The prefix is empty, so a case is named by its row alone, as in BoxesShowTheMembersFlags/AllOn.
// Row names must therefore be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, SettingsStart, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountSettings, LabelsFollowTheBoxesInOrder) {
  openSettings();
  // Same order as the flags in StartCase; a caption moved to another box would tell the member the
  // wrong thing about what a tick saves.
  const char* labels[] = {"Notifications", "Show me the other gender only",
                          "Members of my gender may view my profile and message me",
                          "Members from my country of residence only",
                          "Members of my nationality only"};
  for (int n = 1; n <= 5; ++n) {
    auto* label = dynamic_cast<Text*>(byId("settings.box." + std::to_string(n) + ".label"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), labels[n - 1]);
  }
  EXPECT_TRUE(sim.find("Save"));
  EXPECT_TRUE(sim.find("Unblock everyone I have blocked"));
  EXPECT_TRUE(sim.find("Delete my account"));
}

TEST_F(AccountSettings, SaveWithoutAChangeSendsNothing) {
  openSettings();
  ASSERT_TRUE(tapId("settings.save"));
  // Time passes before the check, so that an update sent with a delay would be caught as well.
  sim.clock.advance(2000);
  EXPECT_TRUE(sent(kFlagsUpdate).empty());
  EXPECT_FALSE(shown("settings.spinner"));
}

// The changed mark follows the taps and not the values: box 4 goes from 0 to 1 and back to 0,
// every flag equals what the sign-in brought, and Save still sends one update.
TEST_F(AccountSettings, OnAndOffAgainIsAChangeAndSendsTheSameValues) {
  service.serve(kFlagsUpdate, "ok");
  openSettings();
  ASSERT_TRUE(tapId("settings.box.4"));
  ASSERT_TRUE(tapId("settings.box.4.label"));  // the label switches it back
  EXPECT_FALSE(box(4)->isChecked());
  ASSERT_TRUE(tapId("settings.save"));
  sim.clock.advance(1000);
  auto updates = sent(kFlagsUpdate);
  // The count is asserted because updates[0] is read next.
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].url, "http://127.0.0.1:18080/webservice1.asmx/generalUpdate1");
  EXPECT_EQ(updates[0].body,
            "QueryValueU=Update Users_Info set Enable_Not=1, Opp_Gender_Search=1, "
            "Opp_Gender_Allow=0, Same_Country_Only=0, Same_Nat_Only=0 where User_ID=42Up3Rt8WnZ4c");
  // The flag without a value is written as the 0 the service now holds.
  EXPECT_FALSE(state().user.allowOppositeGender);
  // The mark was cleared: a second Save sends nothing.
  ASSERT_TRUE(tapId("settings.save"));
  sim.clock.advance(1000);
  // Still 1 and not 0, because sent() also counts the update of the first Save.
  EXPECT_EQ(sent(kFlagsUpdate).size(), 1u);
}

// The first attempt is lost and the second is answered. Between them the test checks that
// CurrentUser keeps its old values, and at the end that it holds the values sent and not those the
// boxes show by then.
TEST_F(AccountSettings, SaveRetriesWithoutConnectionThenCopiesWhatWasSent) {
  service.serve(kFlagsUpdate, {SimResponse::noConnection(), SimResponse::text("ok")});
  openSettings();
  ASSERT_TRUE(tapId("settings.box.2"));  // other gender only: off
  ASSERT_TRUE(tapId("settings.box.5"));  // same nationality: on
  ASSERT_TRUE(tapId("settings.save"));
  EXPECT_TRUE(shown("settings.spinner"));
  EXPECT_TRUE(state().user.searchOppositeGender);  // not before the service has it
  // A box switched while the update is under way belongs to the next Save.
  ASSERT_TRUE(tapId("settings.box.1"));
  // Enough time for the lost attempt and the one that follows it.
  sim.clock.advance(2000);
  auto updates = sent(kFlagsUpdate);
  ASSERT_EQ(updates.size(), 2u);
  // The values are fixed when Save is tapped. Box 1 was switched off after that, yet both bodies
  // are the same and carry Enable_Not=1.
  EXPECT_EQ(updates[0].body, updates[1].body);
  EXPECT_NE(updates[0].body.find("Enable_Not=1, Opp_Gender_Search=0, Opp_Gender_Allow=0, "
                                 "Same_Country_Only=0, Same_Nat_Only=1 where User_ID=42"),
            std::string::npos);
  EXPECT_FALSE(shown("settings.spinner"));
  const CurrentUser& u = state().user;
  // Box 1 now shows off, but the update said Enable_Not=1, so the member keeps notifications on
  // until another Save.
  EXPECT_TRUE(u.notificationsEnabled);
  EXPECT_FALSE(u.searchOppositeGender);
  EXPECT_TRUE(u.sameNationalityOnly);
  EXPECT_EQ(scene(), "settings");
}

// An update under way outlives its screen: the retry goes out while home is showing, and its reply
// still has to change CurrentUser. The handling of the reply therefore cannot depend on the
// settings widgets.
TEST_F(AccountSettings, FlagsTheServiceTookReachTheMemberAfterTheScreenIsLeft) {
  service.serve(kFlagsUpdate, {SimResponse::noConnection(), SimResponse::text("ok")});
  openSettings();
  ASSERT_TRUE(tapId("settings.box.2"));
  ASSERT_TRUE(tapId("settings.save"));
  ASSERT_TRUE(tapId("settings.back"));  // before the reply
  ASSERT_TRUE(waitForScene("home", 100));
  sim.clock.advance(2000);
  EXPECT_EQ(sent(kFlagsUpdate).size(), 2u);
  EXPECT_FALSE(state().user.searchOppositeGender);
}

// The counterpart of the test above: without a Save, leaving drops the tick, both in CurrentUser
// and towards the service.
TEST_F(AccountSettings, LeavingByTheBackImageDiscardsPendingValues) {
  openSettings();
  ASSERT_TRUE(tapId("settings.box.3"));
  ASSERT_TRUE(tapId("settings.back"));
  ASSERT_TRUE(waitForScene("home", 100));
  EXPECT_FALSE(state().user.allowOppositeGender);
  EXPECT_TRUE(sent(kFlagsUpdate).empty());
  open("settings");
  // The screen is built anew from CurrentUser, where the flag is still off.
  EXPECT_FALSE(box(3)->isChecked());
}

TEST_F(AccountSettings, UnblockAllAsksFirstAndNoLeavesEverything) {
  openSettings();
  ASSERT_TRUE(tapId("settings.unblock"));
  const SimAlert* asked = topAlert();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->title, "Velk");
  EXPECT_EQ(asked->message, "Unblock everyone I have blocked");
  EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Yes", "No"}));
  // press() takes the button's position in the list: 0 is "Yes" and 1 is "No".
  ASSERT_TRUE(sim.ui.press(1));
  sim.clock.advance(1000);
  EXPECT_TRUE(sent(kUnblock).empty());
  EXPECT_TRUE(shown("settings.unblock"));
}

TEST_F(AccountSettings, UnblockAllHidesItsButtonAndRetriesUntilAReply) {
  service.serve(kUnblock, {SimResponse::noConnection(), SimResponse::text("ok")});
  openSettings();
  ASSERT_TRUE(tapId("settings.unblock"));
  ASSERT_TRUE(sim.ui.press(0));
  // The button goes as soon as "Yes" is pressed, so a second deletion cannot be started from it
  // while the first is being retried.
  EXPECT_FALSE(shown("settings.unblock"));
  EXPECT_TRUE(shown("settings.spinner"));
  sim.clock.advance(2000);
  auto deletes = sent(kUnblock);
  // One lost attempt and one answered; the reply ends the retries.
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(deletes[1].url, "http://127.0.0.1:18080/webservice1.asmx/generalUpdate2");
  EXPECT_EQ(deletes[1].body, "QueryValueU=Delete from User_Blocking where User_ID=42Up3Rt8WnZ4c");
  EXPECT_FALSE(shown("settings.spinner"));
  EXPECT_FALSE(shown("settings.unblock"));  // for the rest of the visit
}

// Signs in on a device that already holds a token, so the tests can see it sent with the deletion
// and removed afterwards.
class AccountDeletion : public AccountSettings {
 protected:
  // Takes the place of the base SetUp(), hence its own signIn(). The token is written first
  // because signIn() starts the app.
  void SetUp() override {
    writeDoc("token.velk", kToken);
    signIn();
  }
  static constexpr const char* kToken = "dG9rZW4tb2YtbWVtYmVyLTQyLWRlbGV0ZWQ";
};

TEST_F(AccountDeletion, TheUpdateGoesOnUntilAReplyThenSignsTheMemberOutToTheSignIn) {
  // Two lost attempts and then a reply: three requests are expected, and the session must last
  // until the third is answered.
  service.serve(
      kDelete, {SimResponse::noConnection(), SimResponse::noConnection(), SimResponse::text("ok")});
  service.serve(kLogin, std::vector<SimResponse>{});  // the sign-in that follows waits
  openSettings();
  ASSERT_TRUE(tapId("settings.delete"));
  const SimAlert* asked = topAlert();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->message,
            "Delete your account? Your profile will be hidden from everyone. You can reactivate "
            "it the next time you open Velk.");
  EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Yes", "No"}));
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.advance(100);
  // Until the service has it, the screen waits with its spinner.
  EXPECT_EQ(scene(), "settings");
  EXPECT_TRUE(shown("settings.spinner"));
  // Covers both retries, the reply and the move to the sign-in.
  sim.clock.advance(3000);
  auto updates = sent(kDelete);
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[2].url, "http://127.0.0.1:18080/webservice1.asmx/generalUpdate2");
  EXPECT_EQ(updates[2].body,
            "QueryValueU=Update Users_Info set Account_Deleted=1, Enable_Not=0 where "
            "User_ID=42Up3Rt8WnZ4c");
  // Every attempt carries the token; the service's reply ends the session on the device too.
  for (const auto& r : updates)
    EXPECT_EQ(r.header("Authorization"), std::string("Bearer ") + kToken);
  EXPECT_FALSE(readDoc("token.velk"));
  EXPECT_FALSE(readDoc("cred.velk"));
  // With cred.velk gone and the id empty, the login screen finds no stored member and skips its
  // block check.
  EXPECT_EQ(state().user.id, "");
  EXPECT_EQ(scene(), "login");
  sim.clock.advance(3000);
  EXPECT_EQ(sent(kDelete).size(), 3u);  // the reply ended it
}

// Follows the deletion into the next sign-in, which answers that the account is deleted. Pressing
// "Not now" there must leave both buttons, and leaving the app must work.
TEST_F(AccountDeletion, TheNextSignInDecidesAndADeclinedReactivationLeavesAWayOn) {
  service.serve(kDelete, "ok");
  service.serve(kLogin, fixture("login_deleted.txt"));
  openSettings();
  ASSERT_TRUE(tapId("settings.delete"));
  ASSERT_TRUE(sim.ui.press(0));
  // Counted after "Yes" but before the clock moves. The same number at the end shows that no list
  // request went out after the deletion was confirmed.
  const std::size_t lists = requestsWith("/GeneralSQLSearch").size();
  sim.clock.advance(1500);
  ASSERT_EQ(scene(), "login");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->message, "Your account was deleted: reactivate it?");
  // Button 1 declines, which makes the login screen show its two lasting choices.
  ASSERT_TRUE(sim.ui.press(1));
  sim.clock.advance(100);
  EXPECT_TRUE(shown("login.reactivate"));
  EXPECT_TRUE(shown("login.exit"));
  ASSERT_TRUE(tapId("login.exit"));
  EXPECT_TRUE(sim.system.exitRequested());
  // Nothing went on polling the member list with the revoked token.
  sim.clock.advance(10000);
  EXPECT_EQ(requestsWith("/GeneralSQLSearch").size(), lists);
}

TEST_F(AccountSettings, ASavedFlagShapesTheNextHomeList) {
  // Signed in with other gender only; the member saves it off.
  service.serve(kFlagsUpdate, "ok");
  // The fragment stops before the gender's value, so its absence later means the whole rule is
  // gone and not just a different gender.
  const std::string genderRule = ",@, And a.User_Gender=";
  ASSERT_FALSE(requestsWith("/GeneralSQLSearch").empty());
  // Checks the starting point: the rule is in the list statement before the flag is saved off.
  // Without this the last check could pass for a list that never had it.
  EXPECT_NE(requestsWith("/GeneralSQLSearch").back().body.find(genderRule), std::string::npos);
  openSettings();
  ASSERT_TRUE(tapId("settings.box.2"));
  ASSERT_TRUE(tapId("settings.save"));
  sim.clock.advance(1000);
  ASSERT_TRUE(tapId("settings.back"));
  ASSERT_TRUE(waitForScene("home", 100));
  sim.clock.advance(1000);
  auto lists = requestsWith("/GeneralSQLSearch");
  // At least one list from before the save and one after it; back() is the newest.
  ASSERT_GE(lists.size(), 2u);
  EXPECT_EQ(lists.back().body.find(genderRule), std::string::npos) << lists.back().body;
}

TEST_F(AccountSettings, DeleteAccountNoKeepsTheScreen) {
  openSettings();
  ASSERT_TRUE(tapId("settings.delete"));
  // Button 1 is "No".
  ASSERT_TRUE(sim.ui.press(1));
  sim.clock.advance(1000);
  EXPECT_EQ(scene(), "settings");
  EXPECT_TRUE(sent(kDelete).empty());
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

using namespace velk::testing;

// Signs in within the test, as the language has to change between the sign-in and the opening of
// the screen.
class SettingsRightToLeft : public SignedInApp {};

TEST_F(SettingsRightToLeft, BoxesStandRightOfTheirLabelsInArabic) {
  signIn();
  // Set before open(), so that the settings widgets are laid out for this language from the start.
  state().languageId = kLangRightToLeft;
  open("settings");
  for (int n = 1; n <= 5; ++n) {
    const std::string id = "settings.box." + std::to_string(n);
    ASSERT_TRUE(byId(id) && byId(id + ".label"));
    const CanvasRect box = byId(id)->canvasBounds();
    const CanvasRect label = byId(id + ".label")->canvasBounds();
    // The box must begin where its label ends or further right: a label at x 100 with width 500
    // needs a box at 600 or more. The next two checks keep the pair inside the canvas.
    EXPECT_GE(box.x, label.x + label.w) << id;
    EXPECT_LE(box.x + box.w, Stage::kCanvasWidth) << id;
    EXPECT_GE(label.x, 0) << id;
  }
}

}  // namespace
}  // namespace velk
