// The attribute editor, the partner preferences and the search filter on the sim backend:
// what goes on the wire, where each ends, the lookup cache, and a refused save.
#include <gtest/gtest.h>

#include "screens/profile/tests/profile_sim.h"

namespace velk {
namespace {

using namespace velk::testing;

class StepScreens : public ProfileSim {
 protected:
  void SetUp() override { signIn(); }
  std::size_t lookupRequests() { return sim.http.requestsTo("/getLookupVals").size(); }
};

TEST_F(StepScreens, MaleEditorSkipsHijabSavesPicksInOrderAndCachesTheLookups) {
  state().user.gender = "2";
  open("updateprofile");
  EXPECT_EQ(title("updateprofile").substr(title("updateprofile").size() - 5), " 1/34");
  ASSERT_TRUE(tapId("updateprofile.option1"));  // gender 1 on step 1
  EXPECT_EQ(state().user.gender, "1");          // at once, before any save
  tapNext("updateprofile", 2);
  ASSERT_TRUE(tapId("updateprofile.option1"));  // step 3, yes
  ASSERT_TRUE(tapId("updateprofile.option2"));  // replaced by no
  tapNext("updateprofile", 9);                  // step 12
  EXPECT_TRUE(title("updateprofile").ends_with(" 12/34"));
  tapNext("updateprofile");
  EXPECT_TRUE(title("updateprofile").ends_with(" 14/34"));  // hijab passed over
  tapNext("updateprofile", 2);                              // step 16, belly: group 9
  auto* belly = dynamic_cast<Text*>(byId("updateprofile.optionText1"));
  ASSERT_TRUE(belly);
  EXPECT_EQ(belly->text(), "g9_1");
  ASSERT_TRUE(tapId("updateprofile.save"));
  ASSERT_TRUE(waitForScene("profile"));
  EXPECT_EQ(updates(),
            (std::vector<std::string>{
                "Update Users_Info set User_Gender=1,User_Have_Kids=0 where User_ID=42"}));
  EXPECT_EQ(*readDoc("lookup.vals3"), screenFixture("lookup_editor.txt"));

  open("updateprofile");  // the second opening reads the cache
  EXPECT_EQ(lookupRequests(), 1u);
  EXPECT_TRUE(shown("updateprofile.option1"));
}

// The first save has no picks, so it sends nothing and still closes the screen; the one update
// expected at the end comes from the second opening.
TEST_F(StepScreens, EditorSaveWithoutPicksAndNextOnTheLastStep) {
  open("updateprofile");
  ASSERT_TRUE(tapId("updateprofile.save"));
  ASSERT_TRUE(waitForScene("profile"));
  open("updateprofile");
  // The member is female here, so no step is passed over and 33 taps lead from step 1 to step 34.
  tapNext("updateprofile", 33);
  EXPECT_TRUE(title("updateprofile").ends_with(" 34/34"));
  ASSERT_TRUE(tapId("updateprofile.option2"));
  tapNext("updateprofile");  // acts as Save
  ASSERT_TRUE(waitForScene("profile"));
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"Update Users_Info set User_Fav_Color=2 where User_ID=42"}));
}

TEST_F(StepScreens, PreferencesReadTheStoredRowSkipHijabForAWomanAndSaveTheRanges) {
  open("interestedin");
  sim.clock.advance(1200);
  ASSERT_FALSE(selects().empty());
  EXPECT_TRUE(selects().back().starts_with("Select Top 1 User_Gender, User_Marital_Status,"));
  auto* on = dynamic_cast<CheckBox*>(byId("interestedin.option1"));
  ASSERT_TRUE(on);
  EXPECT_TRUE(on->isChecked());  // the stored gender 1
  ASSERT_TRUE(tapId("interestedin.option2"));
  tapNext("interestedin", 10);  // step 11
  tapNext("interestedin");
  EXPECT_TRUE(title("interestedin").ends_with(" 13/21"));
  tapNext("interestedin", 8);  // step 21, then the range page
  tapNext("interestedin");
  EXPECT_TRUE(title("interestedin").ends_with(" 21/21"));
  ASSERT_TRUE(sim.ui.input("interestedin.range1"));
  EXPECT_EQ(sim.ui.input("interestedin.range1")->text(), "170");
  ASSERT_TRUE(sim.ui.type("interestedin.range2", ""));
  ASSERT_TRUE(sim.ui.type("interestedin.range3", "6O"));
  tapNext("interestedin");  // acts as Save
  ASSERT_TRUE(waitForScene("profile"));
  EXPECT_EQ(updates(), (std::vector<std::string>{"Update Users_Info2 set User_Gender=2,"
                                                 "User_Height1=170,User_Weight2=90 where "
                                                 "User_ID=42"}));
  EXPECT_EQ(state().user.gender, "2");  // preferences leave the member record alone
}

TEST_F(StepScreens, SearchFilterConditionsInOrderAndBackWithoutPicks) {
  state().searchFilter = "left over";
  open("search");
  // Opening the screen clears the earlier filter, before any pick is made.
  EXPECT_EQ(state().searchFilter, "");
  ASSERT_TRUE(tapId("search.option1"));
  ASSERT_TRUE(tapId("search.option2"));
  tapNext("search", 2);
  ASSERT_TRUE(tapId("search.option1"));
  // The search passes over no step, so 18 taps lead from step 3 to step 21, and one more shows the
  // bounds.
  tapNext("search", 18);
  tapNext("search");  // the bounds page, empty
  EXPECT_EQ(sim.ui.input("search.range1")->text(), "");
  ASSERT_TRUE(sim.ui.type("search.range1", "160"));
  // The space inside makes this no run of digits, so the filter gets no upper weight bound.
  ASSERT_TRUE(sim.ui.type("search.range4", "8 0"));
  ASSERT_TRUE(tapId("search.save"));
  ASSERT_TRUE(waitForScene("home"));
  EXPECT_EQ(state().searchFilter, "a.User_Gender=2 And a.User_Have_Kids=1 And a.User_Height>=160");
  EXPECT_TRUE(updates().empty());  // nothing stored on the service

  open("search");
  ASSERT_TRUE(tapId("search.back"));
  ASSERT_TRUE(waitForScene("home"));
  // The filter saved a moment ago is gone as well: going back does not restore it.
  EXPECT_EQ(state().searchFilter, "");
}

// The filter follows the picks as they are made: the back key, which leaves without the screen's
// own back action, keeps them for the next list.
TEST_F(StepScreens, SearchFilterPicksAndBoundsStandWhenTheBackKeyLeaves) {
  open("search");
  ASSERT_TRUE(tapId("search.option1"));
  ASSERT_TRUE(tapId("search.option2"));
  tapNext("search", 2);
  ASSERT_TRUE(tapId("search.option1"));
  ASSERT_TRUE(sim.system.pressBack());
  ASSERT_TRUE(waitForScene("home"));
  auto lists = requestsWith("/GeneralSQLSearch");
  ASSERT_FALSE(lists.empty());
  EXPECT_NE(lists.back().body.find(",@,a.User_Gender=2 And a.User_Have_Kids=1,@,"),
            std::string::npos)
      << lists.back().body;

  sim.clock.advance(1500);  // past the back key's pause
  open("search");
  tapNext("search", 21);  // the bounds page
  ASSERT_TRUE(sim.ui.type("search.range1", "160"));
  ASSERT_TRUE(sim.system.pressBack());
  ASSERT_TRUE(waitForScene("home"));
  lists = requestsWith("/GeneralSQLSearch");
  EXPECT_NE(lists.back().body.find(",@,a.User_Height>=160,@,"), std::string::npos)
      << lists.back().body;
}

TEST_F(StepScreens, LookupReplyThatDoesNotDecodeShowsNoStepAndNextDoesNothing) {
  service.serve("/getLookupVals2", "<html>oops</html>");
  open("search");
  sim.clock.advance(2000);
  EXPECT_FALSE(byId("search.option1"));
  tapNext("search", 3);
  EXPECT_EQ(scene(), "search");
  // A reply that does not decode must not reach the cache, or later openings would read it back.
  EXPECT_FALSE(readDoc("lookup.vals1"));
}

TEST_F(StepScreens, RefusedSaveTellsTheMemberAndLeavesTheWalkAsItWas) {
  service.serve("/generalUpdate1", std::vector<SimResponse>{SimResponse::text("", 400)});
  open("updateprofile");
  ASSERT_TRUE(tapId("updateprofile.option3"));
  ASSERT_TRUE(tapId("updateprofile.save"));
  sim.clock.advance(2000);
  EXPECT_EQ(scene(), "updateprofile");
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->title, "Not saved");
  EXPECT_TRUE(shown("updateprofile.save"));
  EXPECT_TRUE(shown("updateprofile.option1"));
  // The clock has moved on by 2000 since the tap, so a repeated send in that time would show up as
  // a second update.
  EXPECT_EQ(updates().size(), 1u);  // not sent again
}

}  // namespace
}  // namespace velk
