// The home screen's pure rules: the back-key table and what an announcement may use.
#include <gtest/gtest.h>

#include "core/wire/replies.h"
#include "screens/home/announcement.h"
#include "screens/home/back_key.h"

namespace velk {
namespace {

TEST(BackKey, Table) {
  using A = BackKeyAction;
  struct Case {
    const char* name;
    // The rows below fill this by position, so a member added in the middle of BackKeySituation
    // shifts their meaning without a compile error. The second value is the debounce flag, and
    // values left out keep their defaults. ProfileCloses sets both the third and fourth flags and
    // expects the profile to close before the box.
    BackKeySituation s;
    A action;
  };
  // The platform delivers a press only where there is a back: the device's key, or the desktop
  // window's on every platform; the table is the same for all.
  const Case cases[] = {
      {"MessagesGoesBackItself", {"messages"}, A::ScreenGoesBack},
      {"MessagesDebounced", {"messages", true}, A::Consume},
      {"NoScreenYet", {""}, A::LeaveToSystem},
      {"ClosedScreenOpensHome", {"", false, false, false, true}, A::OpenHome},
      {"ClosedScreenDebounced", {"", true, false, false, true}, A::Consume},
      {"DebouncedConsumes", {"fav", true}, A::Consume},
      {"OtherScreenOpensHome", {"settings"}, A::OpenHome},
      {"TermsFromTheMenuOpenHome", {"disclaimer2"}, A::OpenHome},
      {"ProfileCloses", {"home", false, true, true}, A::CloseProfile},
      {"BoxCloses", {"home", false, false, true}, A::CloseQuickMessage},
      {"HomeListLeavesIt", {"home"}, A::LeaveToSystem},
      {"HomeDebounced", {"home", true, true}, A::Consume},
  };
  for (const auto& c : cases) EXPECT_EQ(backKeyAction(c.s), c.action) << c.name;
}

// The quoted "12" must come out as the number 12. In the texts "_001_" becomes "!", and the pair
// "_025__026_" becomes a single line feed, not two characters.
TEST(Announcement, ReadsIdKindAndDecodedTexts) {
  auto a = wire::announcementFromRows(Json::parse(
      R"([{"ID":"12","Title":"Hi_001_","Ann_Content":"a_025__026_b","URL":"x.png","Ann_Type":4}])"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, 12);
  EXPECT_EQ(a->title, "Hi!");
  EXPECT_EQ(a->content, "a\nb");
  EXPECT_EQ(a->kind, Announcement::Kind::RaisedSound);
  EXPECT_EQ(a->pitch(), 1.6);
  // Without a positive whole id there is no announcement: an empty list, zero, a negative, a word,
  // a fraction, a missing ID and a row that is not an object are each refused.
  for (const char* none : {R"([])", R"([{"ID":0}])", R"([{"ID":-3}])", R"([{"ID":"x"}])",
                           R"([{"ID":1.5}])", R"([{"Title":"t"}])", R"([7])"}) {
    EXPECT_FALSE(wire::announcementFromRows(Json::parse(none))) << none;
  }
  // An unknown type does not discard the announcement; it only falls into Other.
  EXPECT_EQ(wire::announcementFromRows(Json::parse(R"([{"ID":1,"Ann_Type":9}])"))->kind,
            Announcement::Kind::Other);
  EXPECT_EQ(wire::announcementFromRows(Json::parse(R"([{"ID":1,"Ann_Type":"3"}])"))->pitch(), 1.0);
}

TEST(Announcement, OnlyPlainFileNamesAndWebLinks) {
  for (const char* good : {"ann1.png", "a-b_c.mp3", "X.JPG"}) {
    EXPECT_TRUE(plainMediaFileName(good)) << good;
  }
  // Two dots are refused inside a name too, as in "x..png", and so is a leading dot.
  for (const char* bad :
       {"", "../x.png", "a/b.png", "a\\b.png", "..", ".hidden", "a b.png", "x..png", "c:x.png"}) {
    EXPECT_FALSE(plainMediaFileName(bad)) << bad;
  }
  for (const char* good : {"http://velk.app/x", "https://velk.app", "HTTPS://A.B"}) {
    EXPECT_TRUE(openableLink(good)) << good;
  }
  for (const char* bad : {"", "javascript:alert(1)", "file:///etc/passwd", "tel:123", "https://",
                          "intent://x", "ftp://a"}) {
    EXPECT_FALSE(openableLink(bad)) << bad;
  }
}

}  // namespace
}  // namespace velk
