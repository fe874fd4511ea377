// Reading the settings file: the shipped file, comments, missing keys and malformed input.
#include "shared/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velk {
namespace {

// Pins down the settings reader through its two ways in: load for a file on disk and parse for
// text in memory. Both give a result that tests false on failure and fill the error text, and on
// success values are looked up by section and key. The shipped file is compared with literal
// values, so changing one of them there means changing it here too.
TEST(Settings, ReadsTheShippedFile) {
  std::string error;
  auto s = Settings::load(VELK_CONFIG_FILE, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->service("mainURL1"), "http://127.0.0.1:18080/webservice1.asmx/");
  EXPECT_EQ(s->service("phpURL3"), "http://127.0.0.1:18083/upload.php/");
  for (const char* seal :
       {"sealService", "sealUpdate", "sealUpdate2", "sealLogin", "sealSelectGlobal",
        "sealSelectCaptions", "sealSelectUser", "sealSelectMsg", "sealUpdateMsg"}) {
    EXPECT_EQ(s->seal(seal).size(), 11u) << seal;
  }
  EXPECT_EQ(s->push("senderNumber"), "104385562917");
  EXPECT_EQ(s->push("testRegistrationId"), "");
  EXPECT_EQ(s->link("storeListing"), "https://velk.app/get");
}

TEST(Settings, CommentsSectionsAndMissingKeys) {
  auto s = Settings::parse(
      "; top comment\n# another\n[service]\n  mainURL1 = http://h/x/ \r\n\n[links]\nwhatsAppBase="
      "https://wa.me/\nempty=\n");
  ASSERT_TRUE(s);
  // The input line has leading blanks, blanks around '=' and a blank plus \r at its end, and all
  // of them are trimmed.
  EXPECT_EQ(s->service("mainURL1"), "http://h/x/");
  EXPECT_EQ(s->link("whatsAppBase"), "https://wa.me/");
  EXPECT_EQ(s->link("empty"), "");
  EXPECT_EQ(s->link("absent"), "");
  EXPECT_EQ(s->get("nosection", "mainURL1"), "");
  // Keys belong to their section only.
  EXPECT_EQ(s->link("mainURL1"), "");
}

TEST(Settings, ValueKeepsEqualsSigns) {
  auto s = Settings::parse("[links]\nvideoRoomURL=https://x/?a=b\n");
  ASSERT_TRUE(s);
  // Only the first '=' splits key from value, so the query string keeps its own.
  EXPECT_EQ(s->link("videoRoomURL"), "https://x/?a=b");
}

TEST(Settings, MalformedInputIsReportedWithItsLine) {
  struct Bad {
    std::string text;
    std::string expect;
  };
  for (const auto& bad : std::vector<Bad>{{"[service]\nno equals here\n", "line 2"},
                                          {"[service\nk=v\n", "line 1"},
                                          {"[service]\n=value\n", "line 2"}}) {
    std::string error;
    EXPECT_FALSE(Settings::parse(bad.text, &error));
    EXPECT_NE(error.find(bad.expect), std::string::npos) << error;
  }
}

TEST(Settings, MissingFileIsReportedByName) {
  std::string error;
  EXPECT_FALSE(Settings::load("/nonexistent/velk.ini", &error));
  EXPECT_NE(error.find("/nonexistent/velk.ini"), std::string::npos);
}

}  // namespace
}  // namespace velk
