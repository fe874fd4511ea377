// Home under replies that are merely large or meant to freeze it: a list of far more members
// than it asks for, notes of 65,000 bytes and of a megabyte without a space, a profile with
// such a note. What is built and measured stays what the screen can show, whatever the size.
#include <gtest/gtest.h>

#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

std::string member(int id, const std::string& notes) {
  return "{\"User_ID\":" + std::to_string(id) + ",\"User_Name\":\"Member " + std::to_string(id) +
         "\",\"User_Notes\":\"" + notes + "\",\"User_Gender\":2}";
}

std::string members(int count, const std::string& notes) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + member(100 + i, notes);
  return out + "]";
}

class LargeReplies : public SignedInApp {
 protected:
  void startWithList(const std::string& list) {
    signIn(
        {.storedCaptions = fixture("captions_bare.txt"), .routes = {{"/GeneralSQLSearch", list}}});
    sim.clock.advance(600);
  }
  int cards() {
    sim.stage.settle();
    int n = 0;
    for (int id = 100; id < 100100; ++id) {
      if (!findId(sim.stage.root(), "home.card." + std::to_string(id))) break;
      ++n;
    }
    return n;
  }
};

TEST_F(LargeReplies, AListOfAHundredThousandRowsBuildsFortyCards) {
  startWithList(members(100000, "Looking for a kind partner"));
  EXPECT_EQ(cards(), 40);
  EXPECT_FALSE(byId("home.card.140"));
  EXPECT_TRUE(shown("home.refresh"));
}

TEST_F(LargeReplies, NotesAreMeasuredNoFurtherThanTheirBoxWhateverTheirLength) {
  std::vector<std::size_t> measured;
  std::vector<std::string> shownNotes;
  for (std::size_t length : {65000u, 1u << 20}) {
    sim.textMetrics.resetCounts();
    startWithList(members(40, std::string(length, 'x')));
    ASSERT_EQ(cards(), 40) << length;
    measured.push_back(sim.textMetrics.measuredBytes());
    shownNotes.push_back(textOf("home.card.100.notes"));
    // No text longer than a box of notes could ever show was laid out.
    EXPECT_LT(sim.textMetrics.longestMeasured(), 20000u) << length;
    app.reset();
    sim.clock.advance(100);
  }
  EXPECT_EQ(measured[0], measured[1]);
  EXPECT_EQ(shownNotes[0], shownNotes[1]);
  EXPECT_FALSE(shownNotes[0].empty());
}

TEST_F(LargeReplies, AProfileWithAMegabyteNoteLaysOutAScreenOfIt) {
  const std::string note(1 << 20, 'x');
  service.serve("/getUserProfile", "[{\"U_User_Name\":\"Sara\",\"U_User_Notes\":\"" + note +
                                       "\",\"U_User_Gender\":2}]");
  startWithList(members(1, "short"));
  sim.textMetrics.resetCounts();
  ASSERT_TRUE(tapId("home.card.100.profile"));
  sim.clock.advance(1000);
  ASSERT_TRUE(shown("home.profile"));
  const std::string value = textOf("home.profile.row.2.value");
  EXPECT_GT(value.size(), 500u);
  EXPECT_LT(value.size(), 100000u);
  EXPECT_LT(sim.textMetrics.longestMeasured(), 100000u);
}

}  // namespace
}  // namespace velk
