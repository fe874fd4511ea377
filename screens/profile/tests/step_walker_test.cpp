// The step walker on the three step tables: skipped steps and the group cursor, picks,
// start states, the page after the last step, and what a walk amounts to.
#include "screens/profile/step_walker.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Builds lookup groups of three options joined by "@", for example "g1a@g1b@g1c" for the first.
// The group number inside each option lets a test see which group a step has taken.
std::vector<std::string> groups(int count) {
  std::vector<std::string> out;
  for (int g = 1; g <= count; ++g) {
    out.push_back("g" + std::to_string(g) + "a@g" + std::to_string(g) + "b@g" + std::to_string(g) +
                  "c");
  }
  return out;
}

// The steps shown, in order, from step 1 to the last.
std::vector<int> stepsShown(StepWalker& w) {
  // The loop ends on any result other than Step, so a table with a range page leaves the walker on
  // that page, which is not counted as a step.
  std::vector<int> shown{w.step()};
  while (w.next() == StepWalker::Next::Step) shown.push_back(w.step());
  return shown;
}

// Walks forward only. A target that is passed over or already behind fails the assertion, but that
// ends just this helper and the calling test runs on.
void walkTo(StepWalker& w, int step) {
  while (w.step() < step && w.next() == StepWalker::Next::Step) {
  }
  ASSERT_EQ(w.step(), step);
}

struct SkipCase {
  const char* name;
  const WalkerSetup& (*setup)();
  const char* gender;
  int skippedStep;  // 0: none
  // Both the number of groups handed to the walker and the number of lookup steps the table must
  // have.
  int groupsExpected;
};

class StepSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(StepSkip, SkippedStepStillAdvancesTheGroupCursor) {
  const SkipCase& c = GetParam();
  const WalkerSetup& setup = c.setup();
  std::string gender = c.gender;
  // The walker gets a function, not a value, so it can ask for the gender as it stands at the
  // time.
  StepWalker w(setup, [&] { return gender; });
  w.start(groups(c.groupsExpected));
  const auto shown = stepsShown(w);
  EXPECT_EQ(static_cast<int>(shown.size()), w.stepCount() - (c.skippedStep ? 1 : 0));
  for (int s : shown) EXPECT_NE(s, c.skippedStep);

  // Every lookup step takes the group of its own position, skipped step or not.
  StepWalker again(setup, [&] { return gender; });
  // A fresh walker is needed because the first one has reached its end and walks do not go back.
  again.start(groups(c.groupsExpected));
  int lookupSteps = 0;
  for (int step = 1; step <= again.stepCount(); ++step) {
    // Counted before the skipped step is left out, so that step still uses up a group. For the
    // male editor step 13 is counted but not visited, and step 16 then expects group 9.
    if (setup.steps[step - 1].kind == StepKind::Lookup) ++lookupSteps;
    if (step == c.skippedStep) continue;
    walkTo(again, step);
    if (setup.steps[step - 1].kind == StepKind::Lookup) {
      EXPECT_EQ(again.cursor(), lookupSteps) << "step " << step;
      EXPECT_EQ(again.options().front().text, "g" + std::to_string(lookupSteps) + "a");
    }
  }
  // Ties the table to the case: a lookup step added or removed without its group fails here.
  EXPECT_EQ(lookupSteps, c.groupsExpected);
}

// The editor skips step 13 for gender 1 and the preferences skip step 12 for gender 2, the
// opposite way round. The search runs with both genders to show that it skips nothing.
INSTANTIATE_TEST_SUITE_P(
    Tables, StepSkip,
    ::testing::Values(SkipCase{"EditorMale", attributeEditorSetup, "1", 13, 16},
                      SkipCase{"EditorFemale", attributeEditorSetup, "2", 0, 16},
                      SkipCase{"PreferencesFemale", preferencesSetup, "2", 12, 11},
                      SkipCase{"PreferencesMale", preferencesSetup, "1", 0, 11},
                      SkipCase{"SearchMale", searchFilterSetup, "1", 0, 11},
                      SkipCase{"SearchFemale", searchFilterSetup, "2", 0, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepWalker, MaleMemberGoesFromTwelveToFourteenAndBellyShowsGroupNine) {
  StepWalker w(attributeEditorSetup(), [] { return std::string("1"); });
  w.start(groups(16));
  walkTo(w, 12);
  ASSERT_EQ(w.next(), StepWalker::Next::Step);
  EXPECT_EQ(w.step(), 14);
  walkTo(w, 16);
  EXPECT_EQ(w.currentStep().column, std::string("User_Belly"));
  EXPECT_EQ(w.options().front().text, "g9a");
}

TEST(StepWalker, GenderPickedOnStepOneDecidesTheSkipInTheSamePass) {
  std::string gender = "2";
  StepWalker w(attributeEditorSetup(), [&] { return gender; });
  w.start(groups(16));
  w.pick("1");
  // The change comes after start(), so the skip must be decided while walking and not fixed when
  // the walk begins.
  gender = w.value("User_Gender");  // the screen writes the pick into CurrentUser
  walkTo(w, 12);
  w.next();
  EXPECT_EQ(w.step(), 14);
}

// start() is not called here, so there are no groups yet: next() must neither move the step nor
// finish the walk.
TEST(StepWalker, NextBeforeTheGroupsHaveLoadedDoesNothing) {
  StepWalker w(preferencesSetup(), [] { return std::string("1"); });
  EXPECT_EQ(w.next(), StepWalker::Next::Ignored);
  EXPECT_EQ(w.step(), 1);
  EXPECT_TRUE(w.options().empty());
}

TEST(StepWalker, NextOnTheLastStep) {
  StepWalker editor(attributeEditorSetup(), [] { return std::string("2"); });
  editor.start(groups(16));
  walkTo(editor, 34);
  EXPECT_EQ(editor.next(), StepWalker::Next::Finish);

  // These two tables have a page after step 21, so it takes two calls to finish: the first shows
  // the page, the second ends the walk. The editor above finishes with one.
  for (auto* setup : {&preferencesSetup, &searchFilterSetup}) {
    StepWalker w((*setup)(), [] { return std::string("1"); });
    w.start(groups(11));
    walkTo(w, 21);
    EXPECT_EQ(w.next(), StepWalker::Next::RangePage);
    EXPECT_TRUE(w.onRangePage());
    EXPECT_EQ(w.step(), 21);  // the title stays at the last step
    EXPECT_EQ(w.next(), StepWalker::Next::Finish);
  }
}

// Three picks on step 1 leave only the last, "2", and the pick on step 3 follows it, so each
// column appears once and in step order.
TEST(StepWalker, APickReplacesTheEarlierPickOfItsColumn) {
  StepWalker w(attributeEditorSetup(), [] { return std::string("2"); });
  w.start(groups(16));
  w.pick("1");
  w.pick("3");
  w.pick("2");
  walkTo(w, 3);
  w.pick("1");
  const std::vector<statements::Assignment> expected = {{"User_Gender", "2"},
                                                        {"User_Have_Kids", "1"}};
  EXPECT_EQ(w.pending(), expected);
  EXPECT_EQ(w.assignments({}), expected);
}

struct StartCase {
  const char* name;
  const WalkerSetup& (*setup)();
  int step;
  const char* stored;
  int expectedOn;  // 1-based option that is on; 0 for none
};

class StepStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(StepStart, RadioButtonsStartFromTheStoredValue) {
  const StartCase& c = GetParam();
  StepWalker w(c.setup(), [] { return std::string("2"); });
  // The stored value is keyed by the column of the step under test and is set before start().
  w.setValues({{c.setup().steps[c.step - 1].column, c.stored}});
  // Sixteen groups suit the editor; the other tables have eleven lookup steps and leave the rest
  // unused.
  w.start(groups(16));
  walkTo(w, c.step);
  const auto options = w.options();
  int on = 0;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (options[i].on) {
      // A second option that is on fails here, which the final comparison alone would not notice.
      EXPECT_EQ(on, 0) << "two options on";
      on = static_cast<int>(i) + 1;
    }
  }
  EXPECT_EQ(on, c.expectedOn);
}

// A yes/no step turns on option 1 for "1" and option 2 for "0" or no value. A lookup value is the
// 1-based number of its option, so "2" turns on the second, while "7" finds none among three and
// "1.5" is no whole number. The search starts with all options off even when a value is set.
INSTANTIATE_TEST_SUITE_P(
    Values, StepStart,
    ::testing::Values(StartCase{"YesNoOne", attributeEditorSetup, 3, "1", 1},
                      StartCase{"YesNoZero", attributeEditorSetup, 3, "0", 2},
                      StartCase{"YesNoEmpty", preferencesSetup, 3, "", 2},
                      StartCase{"LookupSecond", attributeEditorSetup, 2, "2", 2},
                      StartCase{"LookupBeyondOptions", attributeEditorSetup, 2, "7", 0},
                      StartCase{"LookupZero", preferencesSetup, 2, "0", 0},
                      StartCase{"LookupNotANumber", attributeEditorSetup, 2, "x", 0},
                      StartCase{"LookupFraction", attributeEditorSetup, 2, "1.5", 0},
                      StartCase{"SearchYesNoAllOff", searchFilterSetup, 3, "1", 0},
                      StartCase{"SearchLookupAllOff", searchFilterSetup, 2, "2", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepWalker, LookupStepWithoutItsGroupShowsNoOptionsButGoesOn) {
  StepWalker w(attributeEditorSetup(), [] { return std::string("2"); });
  // Step 1 gets two options from "a@b", step 2 takes the empty group, and step 5 lies past the
  // groups given. None of this may stop the walk before step 34.
  w.start({"a@b", ""});  // two groups where sixteen were expected, the second empty
  EXPECT_EQ(w.options().size(), 2u);
  walkTo(w, 2);
  EXPECT_TRUE(w.options().empty());
  walkTo(w, 5);
  EXPECT_TRUE(w.options().empty());
  walkTo(w, 34);
  EXPECT_EQ(w.next(), StepWalker::Next::Finish);
}

TEST(StepWalker, RangeFieldsAddOnlyRunsOfDigitsAndOnlyOnceShown) {
  StepWalker w(preferencesSetup(), [] { return std::string("1"); });
  w.start(groups(11));
  w.pick("2");
  const std::vector<std::string> texts = {"160", "", "6O", "90"};
  // Texts for the range fields count only after their page has been shown, so the pick on step 1
  // is the only assignment here.
  EXPECT_EQ(w.assignments(texts).size(), 1u);  // the range page has not been shown
  walkTo(w, 21);
  w.next();
  const std::vector<statements::Assignment> expected = {
      {"User_Gender", "2"}, {"User_Height1", "160"}, {"User_Weight2", "90"}};
  EXPECT_EQ(w.assignments(texts), expected);
  // A space, a sign, an exponent and bytes outside 0 to 9 each rule a text out, which leaves the
  // pick alone.
  EXPECT_EQ(w.assignments({" 1", "-5", "1e3", "\xD9\xA1"}).size(), 1u);
}

TEST(StepWalker, SearchFilterConditionsInStepOrderThenBounds) {
  StepWalker w(searchFilterSetup(), [] { return std::string("1"); });
  // The filter may be asked for before start() and is then empty.
  EXPECT_EQ(w.filter({}), "");
  w.start(groups(11));
  EXPECT_EQ(w.filter({}), "");
  w.pick("1");
  w.pick("2");
  walkTo(w, 3);
  w.pick("1");
  EXPECT_EQ(w.filter({"160"}), "a.User_Gender=2 And a.User_Have_Kids=1");
  walkTo(w, 21);
  w.next();
  // The texts stand for lower height, upper height, lower weight and upper weight. "160" gives
  // >=160 and "80" gives <=80, while the empty text and "x" add no condition.
  EXPECT_EQ(w.filter({"160", "", "x", "80"}),
            "a.User_Gender=2 And a.User_Have_Kids=1 And a.User_Height>=160 And "
            "a.User_Weight<=80");
  StepWalker bare(searchFilterSetup(), [] { return std::string("1"); });
  bare.start(groups(11));
  walkTo(bare, 21);
  bare.next();
  // With no picks the bound stands alone, without a leading " And ".
  EXPECT_EQ(bare.filter({"", "190", "", ""}), "a.User_Height<=190");
}

}  // namespace
}  // namespace velk
