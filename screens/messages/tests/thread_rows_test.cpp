// The thread's rules per row: history and fetch forms of every kind, the id marked read, and
// the turn of the poll cycle.
#include "screens/messages/thread_rows.h"
#include "core/wire/message_rows.h"
#include "core/wire/replies.h"

#include <gtest/gtest.h>

namespace velk::messages {
namespace {

// Builds message rows by hand and checks the decisions taken on them without a view. One row can
// be judged twice, by historyDrawing when it comes from history and by fetchAction when it has
// just been fetched, and the two may differ. Rows made here go from member 12 to member 5 unless a
// test changes that, and a missing kind leaves givenKind unset. Further tests cover the id to mark
// read, the poll cycle's next turn and the placing of dates.
MessageRow row(std::optional<std::string> kind, std::string content, std::string id = "1") {
  MessageRow r;
  r.id = std::move(id);
  if (kind) r.givenKind = wire::messageKindOfCode(*kind);
  r.content = std::move(content);
  r.senderId = "12";
  r.recipientId = "5";
  return r;
}

TEST(ThreadRows, HistoryAndFetchFormsOfEveryKind) {
  struct Case {
    const char* name;
    MessageRow row;
    bool photoCached;
    RowDrawing history;
    FetchAction fetch;
  };
  // The cached flag affects history alone: an uncached p.jpg is skipped there, while a fetched one
  // is downloaded in both cases. A quick message, which has no kind, is drawn from history but
  // skipped on fetch. An emote needs a number that is in the table, so 32 is skipped.
  const std::vector<Case> cases = {
      {"text", row("1", "hi"), false, RowDrawing::Text, FetchAction::Text},
      {"quick message", row(std::nullopt, "hi"), false, RowDrawing::Text, FetchAction::Skip},
      {"emote", row("4", "7"), false, RowDrawing::Emote, FetchAction::Emote},
      {"emote not a number", row("4", "x"), false, RowDrawing::Skip, FetchAction::Skip},
      {"emote out of table", row("4", "32"), false, RowDrawing::Skip, FetchAction::Skip},
      {"voice raised", row("3", "a.wav"), false, RowDrawing::Voice, FetchAction::DownloadVoice},
      {"voice", row("5", "a.wav"), false, RowDrawing::Voice, FetchAction::DownloadVoice},
      {"voice empty", row("5", ""), false, RowDrawing::Skip, FetchAction::Skip},
      {"voice path", row("3", "../cred.velk"), false, RowDrawing::Voice, FetchAction::Skip},
      {"photo cached", row("2", "p.jpg"), true, RowDrawing::Photo, FetchAction::DownloadPhoto},
      {"photo gone", row("2", "p.jpg"), false, RowDrawing::Skip, FetchAction::DownloadPhoto},
      {"photo path", row("2", "a/p.jpg"), true, RowDrawing::Skip, FetchAction::Skip},
      {"invitation", row("6", "room"), false, RowDrawing::Skip, FetchAction::OfferInvitation},
      {"invitation empty", row("6", ""), false, RowDrawing::Skip, FetchAction::Skip},
      {"unknown kind", row("9", "x"), false, RowDrawing::Skip, FetchAction::Skip},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(historyDrawing(c.row, c.photoCached), c.history) << c.name;
    EXPECT_EQ(fetchAction(c.row), c.fetch) << c.name;
  }
}

TEST(ThreadRows, VoiceRowsWithAPathAreDrawnButNeverPlayed) {
  // The row's name holds a path, so it is refused as media even though history still draws the
  // row.
  EXPECT_FALSE(mediaNameUsable(row("3", "../cred.velk")));
  EXPECT_TRUE(mediaNameUsable(row("3", "12_2026_3_9_14_5_30.wav")));
}

TEST(ThreadRows, SidesBySender) {
  MessageRow mine = row("1", "x");
  // The side follows from the sender compared with the other member's id: sender 5 is not 12, so
  // this row is one's own.
  mine.senderId = "5";
  EXPECT_TRUE(isOtherMembersRow(row("1", "x"), "12"));
  EXPECT_FALSE(isOtherMembersRow(mine, "12"));
}

TEST(ThreadRows, HighestIdComparesAsNumbers) {
  // The result is an optional, so it is dereferenced only where at least one id is made of digits.
  EXPECT_EQ(*highestFetchedId({row("1", "", "40"), row("1", "", "43"), row("1", "", "41")}), "43");
  // Compared as text, "9" would beat "10" and the newer message would be left out.
  EXPECT_EQ(*highestFetchedId({row("1", "", "9"), row("1", "", "10")}), "10");
  EXPECT_EQ(*highestFetchedId({row("1", "", "0099"), row("1", "", "100")}), "100");
  // Leading zeros are dropped from the result, so 007 comes back as 7.
  EXPECT_EQ(*highestFetchedId({row("1", "", "007")}), "7");
  EXPECT_EQ(*highestFetchedId({row("1", "", "0")}), "0");
  // An id that is not digits never reaches the statement.
  EXPECT_EQ(*highestFetchedId({row("1", "", "99 or 1=1"), row("1", "", "4")}), "4");
  EXPECT_FALSE(highestFetchedId({row("1", "", "x"), row("1", "", "")}));
  EXPECT_FALSE(highestFetchedId({}));
}

TEST(ThreadRows, FetchRepliesWithoutRows) {
  EXPECT_TRUE(wire::carriesMessageRows(Json::parse(R"([{"ID":40}])")));
  EXPECT_TRUE(wire::carriesMessageRows(Json::parse(R"([{"ID":"40"},{"x":1}])")));
  // One row with a non-null ID is enough to count as message rows; an empty array, a bare number
  // or a null ID is not.
  for (const char* none : {"[]", R"([{"the_Msg":"x"}])", "[1]", R"([{"ID":null}])"}) {
    EXPECT_FALSE(wire::carriesMessageRows(Json::parse(none))) << none;
  }
}

TEST(ThreadRows, PollCycleTurns) {
  // With a count of 0 the second argument makes no difference; with 3 it decides between fetching
  // and ending the cycle.
  EXPECT_EQ(nextPollTurn(0, true), PollTurn::WaitAgain);
  EXPECT_EQ(nextPollTurn(0, false), PollTurn::WaitAgain);
  EXPECT_EQ(nextPollTurn(3, true), PollTurn::Fetch);
  EXPECT_EQ(nextPollTurn(3, false), PollTurn::End);
  // While another member's messages stay unread, the thread fetches every 5.5 s.
  EXPECT_EQ(kPollPeriodMs + kFetchDelayMs, 5500);
}

TEST(ThreadRows, DatesStayInsideTheThreadView) {
  struct Case {
    const char* name;
    double iconX, dateWidth, expected;
  };
  // In a view 1000 wide a date keeps 20 from each edge. At width 400 its centre therefore lies
  // between 200 + 20 = 220 and 1000 - 220 = 780. A date of 1200 cannot fit, so it is centred at
  // 500.
  const Case cases[] = {
      {"fits under the icon", 500, 200, 500},
      {"left edge", 150, 400, 220},
      {"right edge", 900, 400, 780},
      {"wider than the view", 150, 1200, 500},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dateCentreX(c.iconX, c.dateWidth, 1000), c.expected) << c.name;
}

}  // namespace
}  // namespace velk::messages
