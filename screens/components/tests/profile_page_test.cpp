// The profile page drawn from ViewedMember: rows, buttons, photo and placeholders per style.
#include "screens/components/profile_page.h"

#include "members_fixture.h"
#include "screens/components/viewed_member_fill.h"

namespace velk {
namespace {

using namespace velk::testing;

// Draws a real page into the sim stage and records what its callbacks report, so a test can check
// taps without a screen behind them.
class Page : public MembersFixture {
 protected:
  // Goes through the real fill with the home phrases and the fixed year 2026. Call it before
  // showPage, which draws from the state filled here.
  void fill(const Json& row) {
    fillViewedMember(state().viewed, row, state().captions,
                     {3, ProfilePhrases::homeAndFavourites(), 2026, true});
  }
  // The gender passed here is separate from the one in the filled row. The layout direction is
  // read during this call, so a test must set languageId first.
  void showPage(ProfilePageStyle style, Gender gender = Gender::Male) {
    // As the scene manager builds a screen: mirrored for a right-to-left language.
    Group* screen = newGroup(root());
    if (state().rightToLeftLayout()) screen->setMirrorWidth(Stage::kCanvasWidth);
    // Assigning the new page destroys the former one, so a test can call showPage repeatedly and
    // find just the latest page's objects.
    page = std::make_unique<ProfilePage>(
        ctx(), style,
        ProfilePageActions{[this](bool add) { favourites.push_back(add); },
                           [this] { ++messages; }});
    // The id "7" is what links the page to a photo cached as client_7.jpg.
    page->show(*screen, {0, 300, 1080, 1620}, "7", gender);
  }
  std::unique_ptr<ProfilePage> page;
  // One entry for each tap on a favourite button: true for add, false for remove.
  std::vector<bool> favourites;
  int messages = 0;
};

TEST_F(Page, HomePageShowsTheJoinDateRowsAndTheAddButton) {
  fill({{"U_User_Name", "Sam"},
        {"U_User_Car", 1},
        {"U_User_House", 0},
        {"U_Join_Date", "2025"},
        {"U_User_Allow_Messages", 1},
        {"U_User_Gender", 2}});
  showPage(ProfilePageStyle::home());
  // The join line is caption 95 of screen 3 followed by the date as received.
  EXPECT_EQ(textOf("home.profile.joined"), "3/95 2025");
  EXPECT_EQ(textOf("home.profile.row.1.value"), "Sam");
  EXPECT_EQ(textOf("home.profile.row.11.value"), "3/24");  // yes
  // A house value of 0 hides the row instead of showing "no".
  EXPECT_FALSE(byId("home.profile.row.12"));
  EXPECT_EQ(textOf("home.profile.row.4.value"), "3/22");
  EXPECT_EQ(imageOf("home.profile.row.4.image"), "images/home/g2.png");
  // Row 4 follows the filled gender 2, but the placeholder follows the Male passed to showPage,
  // hence user1 and not user2.
  EXPECT_EQ(imageOf("home.profile.photo"), "images/general/user1.png");  // the entry's gender
  EXPECT_TRUE(shown("home.profile.fav.add"));
  EXPECT_FALSE(shown("home.profile.fav.remove"));
  EXPECT_TRUE(shown("home.profile.message"));
  byId("home.profile.fav.add")->handleTap();
  byId("home.profile.message")->handleTap();
  EXPECT_EQ(favourites, std::vector<bool>{true});
  EXPECT_EQ(messages, 1);
  // Both buttons go away at once, whatever the like flag says, and no new fill or show is needed.
  page->hideFavouriteButtons();
  EXPECT_FALSE(shown("home.profile.fav.add"));
  EXPECT_FALSE(shown("home.profile.fav.remove"));
}

TEST_F(Page, LikedMemberShowsRemoveAndMessagesOffHidesTheMessageButton) {
  fill({{"U_Did_I_Like", 1}, {"U_User_Allow_Messages", 0}});
  showPage(ProfilePageStyle::home(), Gender::Female);
  EXPECT_FALSE(shown("home.profile.fav.add"));
  EXPECT_TRUE(shown("home.profile.fav.remove"));
  EXPECT_FALSE(shown("home.profile.message"));
  EXPECT_EQ(imageOf("home.profile.photo"), "images/general/user2.png");
}

TEST_F(Page, CachedPhotoEnlargesOnATapAndBack) {
  cachePhoto("7", 400, 300);
  fill({{"U_User_Name", "Sam"}});
  showPage(ProfilePageStyle::home());
  auto* photo = dynamic_cast<Image*>(byId("home.profile.photo"));
  ASSERT_TRUE(photo);
  // The height follows the same factor: 500 / 400 = 1.25, and 300 x 1.25 = 375.
  EXPECT_EQ(photo->width(), 500);  // fit enlarges 400 x 300 to 500 x 375
  EXPECT_TRUE(photo->handleTap());
  auto* big = dynamic_cast<Image*>(byId("home.profile.enlarged"));
  ASSERT_TRUE(big);
  // 80 % of 1080 is 864, and both the file's 400 and the drawn 500 lie below that.
  EXPECT_EQ(big->width(), 1080);  // narrower than 80 % of the view: to its width
  // The rows are hidden while the large photo is up, and the tap that removes it brings them back.
  EXPECT_FALSE(shown("home.profile.row.1"));
  big->handleTap();
  EXPECT_FALSE(byId("home.profile.enlarged"));
  EXPECT_TRUE(shown("home.profile.row.1"));
}

// Checks where the other styles depart from home. Favourites has no join line, leaves a 400 pixel
// photo at its size, ignores taps on it, and offers remove even though U_Did_I_Like is 0.
TEST_F(Page, OtherScreensStyles) {
  cachePhoto("7", 400, 300);
  fill({{"U_User_Name", "Sam"}, {"U_User_Allow_Messages", 1}, {"U_Did_I_Like", 0}});
  showPage(ProfilePageStyle::favourites());
  EXPECT_FALSE(byId("fav.profile.joined"));
  EXPECT_EQ(dynamic_cast<Image*>(byId("fav.profile.photo"))->width(), 400);  // shrink
  EXPECT_FALSE(byId("fav.profile.photo")->handleTap());
  EXPECT_TRUE(shown("fav.profile.fav.remove"));
  EXPECT_FALSE(shown("fav.profile.fav.add"));
  EXPECT_EQ(textOf("fav.profile.row.1.value"), "Sam");
  // Without the cached file the next page must fall back to its placeholder. The messages style
  // shows user.png for a female member, where home shows user2.png.
  ASSERT_TRUE(sim.files.remove(Folder::Temporary, "client_7.jpg"));
  showPage(ProfilePageStyle::messages(), Gender::Female);
  EXPECT_FALSE(byId("fav.profile"));
  EXPECT_EQ(imageOf("messages.profile.photo"), "images/general/user.png");
  EXPECT_FALSE(byId("messages.profile.fav.remove"));
  EXPECT_FALSE(byId("messages.profile.message"));
  EXPECT_EQ(textOf("messages.profile.row.1.value"), "Sam");
}

TEST_F(Page, ArabicAlignsToTheRightEdgeWithImagesOnTheLeft) {
  fill({{"U_User_Country", 110}, {"U_User_CountryV", "JO"}});
  state().languageId = "241";
  showPage(ProfilePageStyle::home());
  auto* value = byId("home.profile.row.30.value");
  auto* flag = byId("home.profile.row.30.image");
  ASSERT_TRUE(value && flag);
  // The value ends at the right edge of what is shown, the flag after it to its left.
  const CanvasRect shownValue = value->canvasBounds();
  const CanvasRect page = byId("home.profile")->canvasBounds();
  EXPECT_NEAR(shownValue.x + shownValue.w, page.x + page.w, 80);
  EXPECT_LT(flag->canvasBounds().x, value->canvasBounds().x);
  state().languageId = "229";
  showPage(ProfilePageStyle::home());
  // The earlier pointers belonged to the page that showPage has just replaced, so both objects are
  // looked up again.
  value = byId("home.profile.row.30.value");
  flag = byId("home.profile.row.30.image");
  EXPECT_EQ(value->anchorX(), 0);
  EXPECT_GT(flag->canvasBounds().x, value->canvasBounds().x);
}

// A label that reaches the middle of the line pushes the colon past its end instead of under it;
// a short one leaves the colon at the middle. Both directions.
TEST_F(Page, ColonStaysClearOfALongLabel) {
  // In the home phrase set a row's label is phrase 25 plus the row number, so 26 is the label of
  // row 1 and 32 that of row 7.
  Json rows =
      Json::array({{{"Lua_ID", 3}, {"Phrase_ID", 26}, {"Phrase_Content", "Name"}},
                   {{"Lua_ID", 3},
                    {"Phrase_ID", 32},
                    {"Phrase_Content", "Would like to have children one day, God willing"}}});
  state().captions.build(rows);
  fill({{"U_User_Name", "Sam"}, {"U_User_Want_Kids", 1}});
  for (const char* lang : {"229", "241"}) {
    SCOPED_TRACE(lang);
    state().languageId = lang;
    showPage(ProfilePageStyle::home());
    for (const char* row : {"home.profile.row.1", "home.profile.row.7"}) {
      SCOPED_TRACE(row);
      DisplayObject* label = byId(std::string(row) + ".label");
      DisplayObject* colon = byId(std::string(row) + ".colon");
      ASSERT_TRUE(label && colon);
      const CanvasRect l = label->canvasBounds(), c = colon->canvasBounds();
      // Either side is accepted because the colon follows its label to the right in one direction
      // and to the left in the other.
      EXPECT_TRUE(c.x >= l.x + l.w || c.x + c.w <= l.x) << "the colon overlaps its label";
      const bool longLabel = l.w > 300;
      // Guards the test itself: if the texts no longer fell on different sides of 300 units, one
      // of the two colon rules would go untested.
      EXPECT_EQ(longLabel, std::string(row) == "home.profile.row.7");
      if (!longLabel) {
        // 540 is half of the 1080 wide canvas, with one unit left for rounding.
        EXPECT_NEAR(c.x + c.w / 2, 540, 1) << "a short label's colon leaves the middle";
      }
    }
  }
}

}  // namespace
}  // namespace velk
