// The member cards on the sim backend: which cards, what they show, and the photo rules with
// the cache, the downloads and the refresh count.
#include "screens/components/member_cards.h"

#include "members_fixture.h"

namespace velk {
namespace {

using namespace velk::testing;

// Draws member cards from JSON rows and records the id of each entry its buttons hand over, in one
// list per action. Tests find the drawn objects by id, such as home.card.7.photo, and move the
// simulated clock by hand, so delayed downloads happen only when a test lets them.
class Cards : public MembersFixture {
 protected:
  std::vector<MemberListEntry> entries(const char* json) {
    return wire::memberListFromRows(Json::parse(json), wire::NameDecoding::ReClean2);
  }
  void showList(const char* json, CardStyle style = CardStyle::home()) {
    // The assignment destroys the component before it, and show() runs only after that. What
    // carries over between two lists in one test is therefore the app state, such as
    // photoRefreshCount, and the cached files.
    cards = std::make_unique<MemberCards>(ctx(), style, actions());
    cards->show(root(), {0, 300, 1080, 1570}, entries(json));
  }
  CardActions actions() {
    return {[this](const MemberListEntry& e) { profiles.push_back(e.id); },
            [this](const MemberListEntry& e) { messages.push_back(e.id); },
            [this](const MemberListEntry& e) { blocks.push_back(e.id); }};
  }
  // Counts are running totals for the whole test, not for the latest list, since the request list
  // is never cleared here.
  std::vector<SimRequest> downloads() {
    std::vector<SimRequest> out;
    for (const auto& r : sim.http.requests()) {
      if (r.kind == SimRequest::Kind::Download) out.push_back(r);
    }
    return out;
  }
  // Gives -1 when the object is absent or is not an image, so a width check fails with a readable
  // value instead of a crash.
  double photoWidth(const std::string& id) {
    auto* image = dynamic_cast<Image*>(byId(id));
    return image ? image->width() : -1;
  }

  std::unique_ptr<MemberCards> cards;
  std::vector<std::string> profiles, messages, blocks;
};

TEST_F(Cards, OwnEntryIsSkippedAndTheOthersCloseUp) {
  showList(R"([{"User_ID":7},{"User_ID":"42"},{"User_ID":8}])");
  EXPECT_TRUE(byId("home.card.7"));
  EXPECT_FALSE(byId("home.card.42"));
  ASSERT_TRUE(byId("home.card.8"));
  EXPECT_EQ(byId("home.card.7")->y(), 25);
  // Card 8 takes the second place: 25 above, a card of 1000 and a gap of 25 make 1050. Had the
  // skipped entry kept its place, it would stand at 2075.
  EXPECT_EQ(byId("home.card.8")->y(), 25 + 1000 + 25);
}

// Row 7 fills nearly every field and row 8 leaves most of them out, so the second card shows what
// stands in for missing values.
TEST_F(Cards, FactsOfACard) {
  showList(R"([{"User_ID":7,"User_Name":"","User_Gender":2,"User_Birth_Year":1990,
    "User_Height":165,"User_Weight":55,"User_Marital_StatusV":"Single","User_HijabV":"Yes",
    "User_Distance":"1001","Last_Login3":1,"User_VIP":"1","User_Allow_Messages":0,
    "User_CountryV":"JO","User_CitizenshipV":"GB","User_Notes":"hello"},
    {"User_ID":8,"User_Name":"Omar","User_Gender":1,"User_Birth_Year":0,"Last_Login3":2}])");
  // An empty name falls back to the id on home cards; the favourites style leaves it empty, as
  // FavouritesStyle checks.
  EXPECT_EQ(textOf("home.card.7.name"), "ID. 7");
  EXPECT_EQ(textOf("home.card.7.marital"), "Single");
  EXPECT_EQ(textOf("home.card.7.height"), "165 3/16");
  EXPECT_EQ(textOf("home.card.7.weight"), "55 3/17");
  EXPECT_EQ(textOf("home.card.7.hijab"), "Yes");
  // The distance is divided by 1000 and rounded up: 1001 gives 2, where rounding down or to the
  // nearest would give 1.
  EXPECT_EQ(textOf("home.card.7.distance"), "2 3/89");
  EXPECT_EQ(textOf("home.card.7.notes"), "hello");
  EXPECT_EQ(imageOf("home.card.7.citizenship"), "images/flagss/gb.png");
  EXPECT_EQ(imageOf("home.card.7.country"), "images/flagss/jo.png");
  EXPECT_EQ(imageOf("home.card.7.gender"), "images/home/female.png");
  EXPECT_TRUE(shown("home.card.7.online"));
  EXPECT_TRUE(shown("home.card.7.vip"));
  EXPECT_FALSE(shown("home.card.7.message"));
  EXPECT_TRUE(shown("home.card.7.block"));
  EXPECT_EQ(textOf("home.card.8.name"), "Omar");
  EXPECT_EQ(textOf("home.card.8.age"), "3/23");
  EXPECT_EQ(textOf("home.card.8.hijab"), "**********");
  EXPECT_EQ(textOf("home.card.8.distance"), "??? 3/89");
  EXPECT_EQ(imageOf("home.card.8.gender"), "images/home/male.png");
  // The online mark and the badge are not created at all for this card, which is why byId is
  // tested and not shown().
  EXPECT_FALSE(byId("home.card.8.online"));
  EXPECT_FALSE(byId("home.card.8.vip"));
  // Row 8 has no User_Allow_Messages, and a missing value keeps the button; the 0 of row 7 hides
  // it.
  EXPECT_TRUE(shown("home.card.8.message"));
  auto* panel = dynamic_cast<Rect*>(byId("home.card.7.panel"));
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->fillColor(), Color::rgb255(255, 239, 219));
  EXPECT_EQ(dynamic_cast<Rect*>(byId("home.card.8.panel"))->fillColor(), colors::white);
}

TEST_F(Cards, VisitorsSeeNoDistance) {
  state().user.id = "";
  showList(R"([{"User_ID":7,"User_Distance":1000}])");
  // The row does carry a distance, so the question marks come from the changed user and not from a
  // missing value, as they do for card 8 in FactsOfACard.
  EXPECT_EQ(textOf("home.card.7.distance"), "??? 3/89");
}

TEST_F(Cards, ButtonsHandTheirEntryToTheScreen) {
  showList(R"([{"User_ID":7},{"User_ID":8}])");
  // The taps are spread over two cards, so a callback that received the wrong entry, or a button
  // wired to the wrong callback, would leave a wrong id in one of the lists.
  EXPECT_TRUE(byId("home.card.8.message")->handleTap());
  EXPECT_TRUE(byId("home.card.7.block")->handleTap());
  EXPECT_TRUE(byId("home.card.8.profile")->handleTap());
  EXPECT_EQ(messages, std::vector<std::string>{"8"});
  EXPECT_EQ(blocks, std::vector<std::string>{"7"});
  EXPECT_EQ(profiles, std::vector<std::string>{"8"});
  cards->hideBlockButton("7");
  EXPECT_FALSE(shown("home.card.7.block"));
  EXPECT_TRUE(shown("home.card.8.block"));
}

TEST_F(Cards, CachedPhotosShowAtOnceAndTwoPerRunAreRefreshed) {
  for (const char* id : {"7", "8", "9"}) cachePhoto(id, 700, 600);
  showList(R"([{"User_ID":7},{"User_ID":8},{"User_ID":9}])");
  // The width is the tighter limit: 350 / 700 is 0.5 and 600 / 600 is 1, so the photo is drawn at
  // 350 x 300.
  EXPECT_EQ(photoWidth("home.card.7.photo"), 350);  // 700 x 600 into 350 x 600
  // The count rises while the list is drawn, before any request leaves. The third cached photo
  // finds it at 2 and is not refreshed.
  EXPECT_EQ(state().photoRefreshCount, 2);
  EXPECT_TRUE(downloads().empty());
  sim.clock.advance(250);
  auto sent = downloads();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18081/upload/client_7.jpg");
  EXPECT_EQ(sent[1].url, "http://127.0.0.1:18081/upload/client_8.jpg");
  // A tap on a cached photo opens the profile.
  EXPECT_TRUE(byId("home.card.9.photo")->handleTap());
  EXPECT_EQ(profiles, std::vector<std::string>{"9"});
  // The count lives for the run: the next list refreshes nothing.
  showList(R"([{"User_ID":7}])");
  // Well past the 250 ms delay, so a refresh for this list would have been sent by now; the total
  // stays at 2.
  sim.clock.advance(1000);
  EXPECT_EQ(downloads().size(), 2u);
}

// Stepping 249 ms and then 1 ms pins the delay at exactly 250.
TEST_F(Cards, MissingPhotoIsDownloadedAfterAQuarterSecond) {
  sim.http.expectDownload("/upload/client_7.jpg").reply(flatJpeg(600, 900));
  showList(R"([{"User_ID":7}])");
  EXPECT_FALSE(byId("home.card.7.photo"));
  sim.clock.advance(249);
  EXPECT_TRUE(downloads().empty());
  sim.clock.advance(1);
  sim.clock.runUntilIdle();
  ASSERT_EQ(downloads().size(), 1u);
  // A downloaded photo is fitted into a smaller box than a cached one. In the cached photo's 350 x
  // 600 box this picture would be 350 wide.
  EXPECT_EQ(photoWidth("home.card.7.photo"), 300);  // 600 x 900 into 300 x 450
  EXPECT_TRUE(byId("home.card.7.photo")->handleTap());
  EXPECT_EQ(profiles, std::vector<std::string>{"7"});
  // Fetching a missing photo does not use up the two refreshes allowed per run.
  EXPECT_EQ(state().photoRefreshCount, 0);
}

TEST_F(Cards, PlaceholdersAfterADownloadWithoutAPhoto) {
  struct Case {
    const char* gender;
    bool connected;
    const char* image;
  };
  // Genders 0 and 1 share one picture, and 2 and 3 the other. Without a connection the gender
  // plays no part.
  const Case cases[] = {{"0", true, "images/general/user1.png"},
                        {"1", true, "images/general/user1.png"},
                        {"2", true, "images/general/user2.png"},
                        {"3", true, "images/general/user2.png"},
                        {"1", false, "images/general/user.png"}};
  for (const auto& c : cases) {
    auto& expect = sim.http.expectDownload("/upload/client_7.jpg");
    if (c.connected) {
      expect.reply("not a photo");  // stored, but does not read as an image
    } else {
      expect.noConnection();
    }
    std::string json = std::string(R"([{"User_ID":7,"User_Gender":")") + c.gender + "\"}]";
    showList(json.c_str());
    sim.clock.advance(300);
    sim.clock.runUntilIdle();
    EXPECT_EQ(imageOf("home.card.7.photo"), c.image) << c.gender << c.connected;
    // A placeholder does not take the tap, unlike a real photo, so no profile opens.
    EXPECT_FALSE(byId("home.card.7.photo")->handleTap());
    // Bytes that do not read as an image are deleted, so the next list does not find them as a
    // cached photo.
    EXPECT_FALSE(sim.files.exists(Folder::Temporary, "client_7.jpg"));
    EXPECT_TRUE(profiles.empty());
  }
}

// The favourites' placeholders follow gender and hijab, and keep their frames even after a
// failed download (the home cards' failed placeholder stands bare).
TEST_F(Cards, FavouritesPlaceholdersByGenderAndHijabInFrames) {
  struct Case {
    const char* gender;
    const char* hijab;
    bool connected;
    const char* image;
  };
  // Hijab matters only for gender 2 in these cases: 2 gives female1 and the other values female2.
  // The last case repeats the inputs of the female1 case with a failed download, so the connection
  // alone changes the picture.
  const Case cases[] = {{"0", "2", true, "images/general/user.png"},
                        {"1", "2", true, "images/general/male.png"},
                        {"2", "2", true, "images/general/female1.png"},
                        {"2", "1", true, "images/general/female2.png"},
                        {"2", "", true, "images/general/female2.png"},
                        {"3", "2", true, "images/general/user.png"},
                        {"2", "2", false, "images/general/user.png"}};
  // Counts the rectangles directly inside the card. A card that does not exist gives -1, which
  // matches neither of the expected counts, 0 and 2.
  auto framesOf = [this](const char* id) {
    auto* card = dynamic_cast<Group*>(byId(id));
    int rects = 0;
    for (std::size_t i = 0; card && i < card->numChildren(); ++i) {
      if (dynamic_cast<Rect*>(card->child(i))) ++rects;
    }
    return rects - 1;  // less the card's own panel
  };
  for (const auto& c : cases) {
    auto& expect = sim.http.expectDownload("/upload/client_7.jpg");
    if (c.connected) {
      expect.reply("");
    } else {
      expect.noConnection();
    }
    std::string json = std::string(R"([{"User_ID":7,"User_Gender":")") + c.gender +
                       R"(","User_Hijab":")" + c.hijab + R"("}])";
    showList(json.c_str(), CardStyle::favourites());
    sim.clock.runUntilIdle();
    const std::string what = std::string(c.gender) + "/" + c.hijab + (c.connected ? "" : " failed");
    EXPECT_EQ(imageOf("fav.card.7.photo"), c.image) << what;
    EXPECT_EQ(framesOf("fav.card.7"), 2) << what;
    EXPECT_FALSE(byId("fav.card.7.photo")->handleTap()) << what;
  }
  // The same failed download in the home style, for contrast: the neutral picture is the same but
  // it has no frames.
  sim.http.expectDownload("/upload/client_7.jpg").noConnection();
  showList(R"([{"User_ID":7,"User_Gender":"1"}])");
  sim.clock.advance(300);
  sim.clock.runUntilIdle();
  EXPECT_EQ(imageOf("home.card.7.photo"), "images/general/user.png");
  EXPECT_EQ(framesOf("home.card.7"), 0);
}

TEST_F(Cards, UnreadableCachedPhotoIsDeletedAndFetchedAgain) {
  // The file exists but is no image, so the cards must notice this when reading it and not merely
  // when looking for it.
  ASSERT_TRUE(sim.files.writeAtomic(Folder::Temporary, "client_7.jpg", "truncated"));
  sim.http.expectDownload("/upload/client_7.jpg").reply(flatJpeg(300, 450));
  showList(R"([{"User_ID":7}])");
  // Checked before the clock moves: the bad file is deleted while the list is drawn, not when the
  // new download arrives.
  EXPECT_FALSE(sim.files.exists(Folder::Temporary, "client_7.jpg"));
  sim.clock.advance(300);
  sim.clock.runUntilIdle();
  EXPECT_EQ(photoWidth("home.card.7.photo"), 300);
  // The bad photo is treated as a missing one, so it is not counted as a refresh.
  EXPECT_EQ(state().photoRefreshCount, 0);
}

TEST_F(Cards, ADownloadThatEndsAfterTheListIsGoneDrawsNothing) {
  // The held reply keeps the download under way while the list is removed, so it ends with no card
  // left to draw into.
  auto& held = sim.http.expectDownload("/upload/client_7.jpg").hold();
  showList(R"([{"User_ID":7}])");
  sim.clock.advance(300);
  // Without a request already sent, removing the list would prove nothing about late replies.
  ASSERT_EQ(downloads().size(), 1u);
  cards->remove();
  held.release(flatJpeg(300, 450));
  sim.clock.runUntilIdle();
  EXPECT_FALSE(byId("home.card.7.photo"));
  // The component itself gone: still nothing, and nothing touches freed memory.
  sim.http.expectDownload("/upload/client_8.jpg").hold();
  showList(R"([{"User_ID":8}])");
  sim.clock.advance(300);
  cards.reset();
  // The first request has been answered by release(), so the last unanswered one is that of card
  // 8, whose component no longer exists.
  sim.http.answer(sim.http.unanswered().back(), SimResponse::text(flatJpeg(10, 10)));
  sim.clock.runUntilIdle();
  EXPECT_FALSE(byId("home.card.8"));
}

// Card 7 has a cached photo and allows messages; card 42, the member's own entry, has neither, so
// the pair covers both button layouts and both photo paths.
TEST_F(Cards, FavouritesStyle) {
  cachePhoto("7", 600, 200);
  showList(R"([{"User_ID":7,"User_Gender":2,"User_Name":"","User_Allow_Messages":1},
               {"User_ID":"42","User_Gender":2,"User_Hijab":2,"User_Allow_Messages":0}])",
           CardStyle::favourites());
  EXPECT_EQ(byId("fav.card.42")->y(), 25 + 450 + 25);  // no skipping of the own entry
  EXPECT_EQ(textOf("fav.card.7.name"), "");
  // The box is 300 wide, so 600 x 200 is halved; the height follows.
  EXPECT_EQ(photoWidth("fav.card.7.photo"), 300);  // shrink: 600 x 200 to 300 x 100
  EXPECT_FALSE(byId("fav.card.7.photo")->handleTap());
  EXPECT_EQ(dynamic_cast<Rect*>(byId("fav.card.7.panel"))->fillColor(), colors::white);
  EXPECT_FALSE(byId("fav.card.7.block"));
  EXPECT_FALSE(byId("fav.card.7.gender"));
  EXPECT_FALSE(byId("fav.card.7.distance"));
  EXPECT_FALSE(byId("fav.card.7.notes"));
  // Card 42 allows no messages, so its profile button is centred: half of 450 is 225. On card 7 it
  // moves down to 315, which leaves room for the message button.
  EXPECT_EQ(byId("fav.card.42.profile")->y(), 225);  // alone: at mid-height
  EXPECT_EQ(byId("fav.card.7.profile")->y(), 450 * 0.7);
  // This style shows a cached photo without refreshing it, so the count stays untouched.
  EXPECT_EQ(state().photoRefreshCount, 0);
  // A missing photo is fetched at once; without a file, hijab 2 shows female1.
  sim.http.expectDownload("/upload/client_42.jpg").reply("");
  sim.clock.runUntilIdle();
  EXPECT_EQ(imageOf("fav.card.42.photo"), "images/general/female1.png");
}

}  // namespace
}  // namespace velk
