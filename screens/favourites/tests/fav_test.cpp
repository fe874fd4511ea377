// fav: the favourites select and its reply, the cards of the favourites' style, the profile page
// with the remove button only, and the favourite and quick-message paths with screen 11's
// captions.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/wire/statements_favourites.h"
#include "engine/engine.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Fragments that pick out one kind of request: replies are served by them, and the sent requests
// are found by them afterwards.
constexpr const char* kFavSelect = "from Favored where";
constexpr const char* kProfile = "/getUserProfile";
constexpr const char* kInsertMsg = "/insertMsg";
constexpr const char* kFavUnFav = "/favUnFav";

// Signs a member in and offers the steps the tests share. `openWith` has to come first, because
// `openProfileOf` and `sendFromCard` tap cards that exist only once a list has been drawn.
class Favourites : public SignedInApp {
 protected:
  void SetUp() override {
    // The media host has no photo of any favourite (an empty reply stores none).
    for (const char* id : {"91", "92", "93"}) {
      sim.http.expectDownload("/upload/client_" + std::string(id) + ".jpg").always().reply("");
    }
    signIn();
  }
  // The reply is set up before the screen opens because `create` sends the select itself;
  // advancing the clock then lets the reply arrive.
  void openWith(const std::string& listReply) {
    service.serve(kFavSelect, listReply);
    open("fav");
    sim.clock.advance(1000);
  }
  // A failed `ASSERT_TRUE` in a helper ends only the helper, not the test that called it, so the
  // test's own checks still run after a failed tap.
  void openProfileOf(const std::string& id, const std::string& reply) {
    service.serve(kProfile, reply);
    ASSERT_TRUE(tapId("fav.card." + id + ".profile"));
    sim.clock.advance(1000);
  }
  // Opens the message box from a card and sends `text`, answered with `reply`.
  void sendFromCard(const std::string& id, const std::string& text, const std::string& reply) {
    service.serve(kInsertMsg, reply);
    ASSERT_TRUE(tapId("fav.card." + id + ".message"));
    ASSERT_TRUE(sim.ui.type("fav.message.text", text));
    ASSERT_TRUE(tapId("fav.message.ok"));
    sim.clock.advance(1000);
  }
  // Counts the selects since the start of the test: 1 after an ordinary visit, 2 once a refused
  // message has reloaded the list.
  std::size_t favSelects() { return requestsWith(kFavSelect).size(); }
};

TEST_F(Favourites, SendsItsSelectAndDrawsACardPerFavourite) {
  openWith(screenFixture("fav_list.txt"));
  EXPECT_EQ(state().currentScreen, "fav");
  // `create` makes the folder, so it is there before any message is sent.
  EXPECT_TRUE(sim.files.exists(Folder::Documents, "messages"));
  auto sent = requestsWith(kFavSelect);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].url, "http://127.0.0.1:18080/webservice1.asmx/GeneralSQL");
  // The expected statement comes from the builder the screen itself calls, so this checks the ids
  // passed and the text around the statement, not the wording of the query.
  EXPECT_EQ(sent[0].body, "QueryValueS1=" + *statements::favourites("42", "229") + "Sv7Qk2LmP9x");
  for (const char* id : {"91", "92", "93"}) EXPECT_TRUE(shown("fav.card." + std::string(id)));
  EXPECT_FALSE(shown("fav.spinner"));
  EXPECT_EQ(textOf("fav.title"), "My favourites");
  // Names keep an encoded line break as one; an empty name stays empty.
  EXPECT_EQ(textOf("fav.card.91.name"), "Lina\nK");
  EXPECT_EQ(textOf("fav.card.93.name"), "");
  // Flags from lower-cased symbols.
  EXPECT_EQ(imageOf("fav.card.91.country"), "images/flagss/jo.png");
  EXPECT_EQ(imageOf("fav.card.91.citizenship"), "images/flagss/ps.png");
  // No block button, no gender icon; the message button only where messages are allowed.
  EXPECT_FALSE(byId("fav.card.91.block"));
  EXPECT_FALSE(byId("fav.card.91.gender"));
  EXPECT_TRUE(shown("fav.card.91.message"));
  EXPECT_FALSE(shown("fav.card.92.message"));
  EXPECT_TRUE(shown("fav.card.92.profile"));
}

// 91 and 93 both have gender 2 and differ in hijab, so the pair shows that hijab picks between the
// two female pictures; 92 covers the male one. The empty photo downloads are what bring the
// placeholders up.
TEST_F(Favourites, PlaceholdersWithoutAPhotoFollowGenderAndHijab) {
  openWith(screenFixture("fav_list.txt"));
  EXPECT_EQ(imageOf("fav.card.91.photo"), "images/general/female1.png");  // gender 2, hijab 2
  EXPECT_EQ(imageOf("fav.card.92.photo"), "images/general/male.png");
  EXPECT_EQ(imageOf("fav.card.93.photo"), "images/general/female2.png");  // gender 2, hijab 1
}

struct ListReplyCase {
  const char* name;
  const char* fixture;
};

class FavouritesListReply : public Favourites,
                            public ::testing::WithParamInterface<ListReplyCase> {};

TEST_P(FavouritesListReply, NoListAndNoMessage) {
  openWith(screenFixture(GetParam().fixture));
  EXPECT_FALSE(byId("fav.cards") && byId("fav.card.91"));
  EXPECT_FALSE(shown("fav.spinner"));
  EXPECT_FALSE(topAlert());
  EXPECT_EQ(favSelects(), 1u);
}

// Two replies that yield no card: one with no rows and one that cannot be parsed. In both the
// spinner has to go, and since neither is a lost connection, the select is not repeated.
const ListReplyCase kListReplies[] = {{"Empty", "no_rows.txt"}, {"NotJson", "not_json.txt"}};
INSTANTIATE_TEST_SUITE_P(, FavouritesListReply, ::testing::ValuesIn(kListReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// Two lost connections and then the list make three selects within the 3000 ms. The spinner is
// checked before the clock moves, while no list has arrived.
TEST_F(Favourites, WithoutConnectionTheListIsAskedForAgain) {
  service.serve(kFavSelect, {SimResponse::noConnection(), SimResponse::noConnection(),
                             SimResponse::text(screenFixture("fav_list.txt"))});
  open("fav");
  EXPECT_TRUE(shown("fav.spinner"));
  sim.clock.advance(3000);
  EXPECT_EQ(favSelects(), 3u);
  EXPECT_TRUE(shown("fav.card.91"));
}

TEST_F(Favourites, ProfileOpensWithTheRemoveButtonAndItsOwnBackButton) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", screenFixture("profile_91.txt"));
  auto asked = requestsWith(kProfile);
  ASSERT_EQ(asked.size(), 1u);
  // The value joins language 229, the viewed member 91 and the signed-in member 42, in that order.
  EXPECT_EQ(asked[0].body, "L_ID_ID2=229,@,91,@,42Sv7Qk2LmP9x");
  EXPECT_TRUE(shown("fav.profile"));
  EXPECT_FALSE(shown("fav.card.91"));
  EXPECT_FALSE(shown("fav.back"));
  EXPECT_TRUE(shown("fav.profile.back"));
  EXPECT_TRUE(shown("fav.profile.fav.remove"));
  EXPECT_FALSE(shown("fav.profile.fav.add"));
  EXPECT_TRUE(shown("fav.profile.message"));
  EXPECT_FALSE(byId("fav.profile.joined"));
  EXPECT_EQ(state().viewed.joinDate, "");  // not read on this screen
  EXPECT_EQ(state().viewed.name, "Lina\nK");
  EXPECT_EQ(imageOf("fav.profile.photo"), "images/general/user.png");
  // The page's back button returns to the list as it was.
  ASSERT_TRUE(tapId("fav.profile.back"));
  // The page is removed, so its id is gone; the cards were only hidden and come back without a
  // second select.
  EXPECT_FALSE(byId("fav.profile"));
  EXPECT_TRUE(shown("fav.card.91"));
  EXPECT_TRUE(shown("fav.back"));
  EXPECT_FALSE(shown("fav.profile.back"));
  EXPECT_EQ(favSelects(), 1u);
}

// Two favourites tapped before the first profile arrives, the first answering last: the page
// and its remove button are the second one's.
TEST_F(Favourites, ProfileReplyForAFavouriteNoLongerAwaitedIsDropped) {
  openWith(screenFixture("fav_list.txt"));
  // Both replies are held so the test decides their order; the member id in each body tells the
  // two requests apart.
  auto& first = sim.http.expectPost(kProfile).bodyContains(",@,91,@,").hold();
  auto& second = sim.http.expectPost(kProfile).bodyContains(",@,92,@,").hold();
  ASSERT_TRUE(tapId("fav.card.91.profile"));
  ASSERT_TRUE(tapId("fav.card.92.profile"));
  second.release(R"([{"U_User_Name":"Second","U_Did_I_Like":1}])");
  sim.clock.advance(1000);
  // The reply for 91 comes after the one for 92 has filled the page; if it were taken,
  // `viewed.name` would no longer be "Second".
  first.release(screenFixture("profile_91.txt"));
  sim.clock.advance(1000);
  EXPECT_EQ(state().viewed.name, "Second");
  ASSERT_TRUE(tapId("fav.profile.fav.remove"));
  sim.clock.advance(500);
  auto sent = requestsWith("/favUnFav");
  ASSERT_EQ(sent.size(), 1u);
  // `#92#0` is member 92 with flag 0, so the button acts on the page's member and not on the first
  // one tapped.
  EXPECT_NE(sent[0].body.find("#92#0"), std::string::npos) << sent[0].body;
}

// Sent, and the favourites left before the reply: the accepted message still reaches the log.
TEST_F(Favourites, QuickMessageReachesTheChatLogWhenTheScreenWasLeftBeforeTheReply) {
  openWith(screenFixture("fav_list.txt"));
  // Holding the insert keeps it unanswered while `home` opens, so the log entry has to be written
  // with the favourites already left.
  auto& insert = sim.http.expectPost("/insertMsg").hold();
  ASSERT_TRUE(tapId("fav.card.91.message"));
  ASSERT_TRUE(sim.ui.type("fav.message.text", "Salam"));
  ASSERT_TRUE(tapId("fav.message.ok"));
  sim.clock.advance(100);
  open("home");
  insert.release(R"([{"F1":1}])");
  sim.clock.advance(1200);
  auto log = readDoc("messages/91.chat.velk");
  ASSERT_TRUE(log);
  // 42 is the signed-in member and 91 the recipient, whose id also names the log file.
  EXPECT_NE(log->find(R"("the_Msg":"Salam","Sender_ID":"42","User_ID":"91")"), std::string::npos)
      << *log;
}

TEST_F(Favourites, ProfileRowsTakeScreenElevenLabelsAndNameAndHealthStayOnOneLine) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", screenFixture("profile_91.txt"));
  auto* page = dynamic_cast<ScrollView*>(byId("fav.profile"));
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->horizontalScrollDisabled());
  struct Row {
    int number;
    const char* label;
    bool wrapped;
  };
  // Row 2 is the contrast: its value has a wrap width above 0, while the values of rows 1 and 29
  // have none.
  const Row rows[] = {{1, "Name", false}, {2, "About me", true}, {29, "Health", false}};
  for (const Row& r : rows) {
    const std::string id = "fav.profile.row." + std::to_string(r.number);
    auto* group = dynamic_cast<Group*>(byId(id));
    ASSERT_TRUE(group) << id;
    std::vector<std::string> texts;
    // The label is found by its text among the row's children, so its place in the group does not
    // matter.
    for (std::size_t i = 0; i < group->numChildren(); ++i) {
      if (auto* t = dynamic_cast<Text*>(group->child(i))) texts.push_back(t->text());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), r.label), texts.end()) << id;
    auto* value = dynamic_cast<Text*>(byId(id + ".value"));
    ASSERT_TRUE(value) << id;
    EXPECT_EQ(value->wrapWidth() > 0, r.wrapped) << id;
  }
}

struct BackKeyCase {
  const char* name;
  bool onPage;
};

class FavouritesBackKey : public Favourites, public ::testing::WithParamInterface<BackKeyCase> {};

// The key leaves the screen from either mode; it does not just close the page.
TEST_P(FavouritesBackKey, LeavesForHome) {
  openWith(screenFixture("fav_list.txt"));
  if (GetParam().onPage) openProfileOf("91", screenFixture("profile_91.txt"));
  // Confirms the starting mode; without it the page case could pass from the list.
  ASSERT_EQ(shown("fav.profile"), GetParam().onPage);
  EXPECT_TRUE(sim.system.pressBack());
  EXPECT_TRUE(waitForScene("home", 100));
}

const BackKeyCase kBackKeys[] = {{"List", false}, {"ProfilePage", true}};
INSTANTIATE_TEST_SUITE_P(, FavouritesBackKey, ::testing::ValuesIn(kBackKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// The profile reply decides here, not the list: the card of 91 has a message button in this same
// list fixture, yet the page has none.
TEST_F(Favourites, ProfileOfAMemberWhoTakesNoMessagesHasNoMessageButton) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", screenFixture("profile_91_no_messages.txt"));
  EXPECT_TRUE(shown("fav.profile"));
  EXPECT_FALSE(shown("fav.profile.message"));
}

// The screen passes no `onNothing`, so an unreadable profile must leave the cards and the header's
// back button as they were, with no alert.
TEST_F(Favourites, UnreadableProfileLeavesTheList) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", "not json");
  EXPECT_FALSE(byId("fav.profile"));
  EXPECT_TRUE(shown("fav.card.91"));
  EXPECT_TRUE(shown("fav.back"));
  EXPECT_FALSE(topAlert());
}

TEST_F(Favourites, RemovingAFavouriteSendsFlagZeroAndKeepsTheList) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", screenFixture("profile_91.txt"));
  ASSERT_TRUE(tapId("fav.profile.fav.remove"));
  auto sent = requestsWith(kFavUnFav);
  ASSERT_EQ(sent.size(), 1u);
  // 42 is the signed-in member, 91 the favourite and 0 the flag for removing, joined with `#`.
  EXPECT_EQ(sent[0].body, "U1_U2_FV=42#91#0Sv7Qk2LmP9x");
  const SimAlert* told = topAlert();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title, "Velk");
  EXPECT_EQ(told->message,
            "Removed from your favourites. They stay on this list until you open it again.");
  EXPECT_EQ(told->buttons, std::vector<std::string>{"OK"});
  // Removing does not swap the button for the add one: both are gone, so the page allows one
  // change each time it is opened.
  EXPECT_FALSE(shown("fav.profile.fav.remove"));
  EXPECT_FALSE(shown("fav.profile.fav.add"));
  ASSERT_TRUE(sim.ui.press(0));
  ASSERT_TRUE(tapId("fav.profile.back"));
  EXPECT_TRUE(shown("fav.card.91"));  // until the screen is opened again
  EXPECT_EQ(favSelects(), 1u);
}

TEST_F(Favourites, AnAcceptedQuickMessageGoesToTheChatLog) {
  openWith(screenFixture("fav_list.txt"));
  sendFromCard("91", "Hi, Lina", R"([{"F1":1}])");
  auto sent = requestsWith(kInsertMsg);
  ASSERT_EQ(sent.size(), 1u);
  // The comma becomes `_022_` in the payload, and the log checked below keeps that same form
  // rather than the text as typed.
  EXPECT_EQ(sent[0].body, "I_U_C=42#91#Hi_022_ LinaSv7Qk2LmP9x");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->message, "Your message has been sent.");
  auto log = readDoc("messages/91.chat.velk");
  ASSERT_TRUE(log);
  EXPECT_NE(log->find(R"("the_Msg":"Hi_022_ Lina")"), std::string::npos);
  EXPECT_NE(log->find(R"("Sender_ID":"42")"), std::string::npos);
  // The box is gone and the list is back.
  EXPECT_FALSE(byId("fav.message"));
  EXPECT_TRUE(shown("fav.card.91"));
  EXPECT_EQ(favSelects(), 1u);
}

struct RefusalCase {
  const char* name;
  int code;
  const char* message;
};

class FavouritesRefusal : public Favourites, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FavouritesRefusal, ReloadsTheListWithItsCaptionAndWritesNoLog) {
  openWith(screenFixture("fav_list.txt"));
  sendFromCard("91", "Hello", "[{\"F1\":" + std::to_string(GetParam().code) + "}]");
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->title, "Velk");
  EXPECT_EQ(topAlert()->message, GetParam().message);
  // One select for the visit and one for the reload. The served list is the same both times, which
  // is why card 91 is back at the end.
  EXPECT_EQ(favSelects(), 2u);
  EXPECT_FALSE(readDoc("messages/91.chat.velk"));
  EXPECT_TRUE(shown("fav.card.91"));
}

// Codes 2 to 5 are the refusals, each with its own caption. Code 1 is acceptance and has its own
// test, and 7 serves elsewhere as a code the screen does not know.
const RefusalCase kRefusals[] = {
    {"Blocked", 2, "Sorry, messages between you and this member are blocked."},
    {"Paused", 3, "This member has paused messages for now. Please try again later."},
    {"OtherGenderOnly", 4, "This member accepts messages from the other gender only."},
    {"Inactive", 5, "The message could not be sent because the account is no longer active."},
};
INSTANTIATE_TEST_SUITE_P(, FavouritesRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Favourites, QuickMessageFromThePageReturnsToThePage) {
  openWith(screenFixture("fav_list.txt"));
  openProfileOf("91", screenFixture("profile_91.txt"));
  service.serve(kInsertMsg, R"([{"F1":7}])");
  ASSERT_TRUE(tapId("fav.profile.message"));
  // The box hides the page without closing it, so the page can return later without another
  // profile request.
  EXPECT_FALSE(shown("fav.profile"));
  EXPECT_FALSE(shown("fav.profile.back"));
  // Only white space: OK sends nothing and the box stays.
  ASSERT_TRUE(sim.ui.type("fav.message.text", "  \n "));
  ASSERT_TRUE(tapId("fav.message.ok"));
  sim.clock.advance(1000);
  EXPECT_TRUE(requestsWith(kInsertMsg).empty());
  // The box is still open, so new text can be typed and sent without tapping the message button
  // again.
  ASSERT_TRUE(sim.ui.type("fav.message.text", "Salam"));
  ASSERT_TRUE(tapId("fav.message.ok"));
  sim.clock.advance(1000);
  EXPECT_EQ(requestsWith(kInsertMsg).size(), 1u);
  EXPECT_FALSE(topAlert());  // an unknown code shows nothing
  EXPECT_TRUE(shown("fav.profile"));
  EXPECT_TRUE(shown("fav.profile.back"));
  // The list stays behind the page because `profileMode_` is still set when the box closes.
  EXPECT_FALSE(shown("fav.card.91"));
}

// Cancel comes first, then the same card opens the box again for the unreadable reply, so the test
// also shows that a cancelled box can be reopened.
TEST_F(Favourites, CancelClosesTheBoxAndAnUnreadableReplyToo) {
  openWith(screenFixture("fav_list.txt"));
  ASSERT_TRUE(tapId("fav.card.93.message"));
  ASSERT_TRUE(tapId("fav.message.cancel"));
  EXPECT_FALSE(byId("fav.message"));
  EXPECT_TRUE(shown("fav.card.93"));
  sendFromCard("93", "Hello", "not json");
  EXPECT_FALSE(byId("fav.message"));
  EXPECT_FALSE(topAlert());
  // The reply held no code that accepts the message, so nothing is written to the log.
  EXPECT_FALSE(readDoc("messages/93.chat.velk"));
}

TEST_F(Favourites, BackButtonReturnsHome) {
  openWith(screenFixture("fav_list.txt"));
  ASSERT_TRUE(tapId("fav.back"));
  EXPECT_TRUE(waitForScene("home", 100));
}

}  // namespace
}  // namespace velk
