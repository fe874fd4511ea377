// What the send control takes, how the insertMsg reply reads, and the emote picker's grid.
#include "screens/messages/send_rules.h"

#include <gtest/gtest.h>

#include "shared/codec.h"

namespace velk::messages {
namespace {

// Checks the rules of sending on literal input, without a screen or a service: which text is
// accepted and in what form, how the insertMsg reply becomes an outcome with a phrase number, and
// where the emote picker puts its thumbnails.
TEST(SendRules, OnlyTextWithContentIsSentInCodecForm) {
  // Spaces, tabs and line breaks alone count as no content, so the result is empty.
  for (const char* blank : {"", " ", " \n\t \r\n"}) EXPECT_FALSE(textToSend(blank)) << blank;
  auto sent = textToSend("a # b");
  ASSERT_TRUE(sent);
  EXPECT_EQ(*sent, unClean("a # b"));
  EXPECT_EQ(sent->find('#'), std::string::npos) << "a # must not shift the four fields";
  EXPECT_STREQ(voiceKind(false), "3");
  EXPECT_STREQ(voiceKind(true), "5");
}

TEST(SendRules, EveryReplyCode) {
  struct Case {
    const char* reply;
    SendReply::Outcome outcome;
    int phrase;
  };
  using O = SendReply::Outcome;
  // F1 reads the same as a number or as digits in a string. Refusals 2 to 5 map in order to
  // phrases 91 to 94; an unknown, fractional, unreadable or absent code is ignored with phrase 0.
  const std::vector<Case> cases = {
      {R"([{"F1":1}])", O::Stored, 0},
      {R"([{"F1":"1"}])", O::Stored, 0},
      {R"([{"F1":2}])", O::Refused, 91},
      {R"([{"F1":"3"}])", O::Refused, 92},
      {R"([{"F1":4}])", O::Refused, 93},
      {R"([{"F1":5}])", O::Refused, 94},
      {R"([{"F1":6}])", O::Ignored, 0},
      {R"([{"F1":2.5}])", O::Ignored, 0},
      {R"([{"F1":"x"}])", O::Ignored, 0},
      {R"([{"F2":1}])", O::Ignored, 0},
      {"[]", O::Ignored, 0},
      {"[1]", O::Ignored, 0},
  };
  for (const auto& c : cases) {
    SendReply r = readSendReply(Json::parse(c.reply));
    EXPECT_EQ(r.outcome, c.outcome) << c.reply;
    EXPECT_EQ(r.phrase, c.phrase) << c.reply;
  }
}

TEST(SendRules, PickerGridStartsANewRowBeforeTheRightMargin) {
  // 980 wide, thumbnails 100 wide drawn at 200: x = 25, 225, 425, 625, 825 (825 > 780 breaks).
  auto spots = emotePickerLayout(980, 100);
  ASSERT_EQ(spots.size(), 31u);
  EXPECT_EQ(spots[0].emote, 1);
  EXPECT_EQ(spots[0].x, 25);
  EXPECT_EQ(spots[0].y, 25);
  EXPECT_EQ(spots[3].x, 625);
  EXPECT_EQ(spots[4].x, 25);
  EXPECT_EQ(spots[4].y, 300);
  // Four thumbnails fit per row, so index 30 falls in row 30 / 4 = 7 counted from 0, with 275
  // between rows.
  EXPECT_EQ(spots[30].y, 25 + 275 * 7);
  // A panel narrower than one thumbnail still places each one, one per row.
  auto narrow = emotePickerLayout(100, 100);
  EXPECT_EQ(narrow[1].x, 25);
  EXPECT_EQ(narrow[1].y, 300);
}

}  // namespace
}  // namespace velk::messages
