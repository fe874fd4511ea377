// The quick message: reply codes and captions per screen, the chat-log entry, and the box with
// its 500-byte cut.
#include "screens/components/quick_message.h"

#include "members_fixture.h"
#include "screens/components/quick_message_box.h"

namespace velk {
namespace {

using namespace velk::testing;
using Outcome = QuickMessageReply::Outcome;

// Reads the same reply with the captions of both screens. The outcome does not depend on the
// screen, but codes 4 and 5 do change phrase: 98 and 99 on home, 87 and 88 on favourites.
TEST(QuickMessageReply, CodesAndPhrasesPerScreen) {
  struct Case {
    const char* reply;
    Outcome outcome;
    int homePhrase;
    int favPhrase;
  };
  // F1 may be a number or a numeric string. Codes outside 1 to 5, other keys, an empty list and
  // rows that are not objects all give Unknown with phrase 0.
  const Case cases[] = {
      {R"([{"F1":1}])", Outcome::Accepted, 18, 18}, {R"([{"F1":"1"}])", Outcome::Accepted, 18, 18},
      {R"([{"F1":2}])", Outcome::Refused, 19, 19},  {R"([{"F1":3}])", Outcome::Refused, 20, 20},
      {R"([{"F1":4}])", Outcome::Refused, 98, 87},  {R"([{"F1":5}])", Outcome::Refused, 99, 88},
      {R"([{"F1":6}])", Outcome::Unknown, 0, 0},    {R"([{"F1":"yes"}])", Outcome::Unknown, 0, 0},
      {R"([{"F2":1}])", Outcome::Unknown, 0, 0},    {R"([])", Outcome::Unknown, 0, 0},
      {R"([1])", Outcome::Unknown, 0, 0},
  };
  for (const auto& c : cases) {
    Json rows = Json::parse(c.reply);
    auto home = readQuickMessageReply(rows, QuickMessageCaptions::home());
    auto fav = readQuickMessageReply(rows, QuickMessageCaptions::favourites());
    EXPECT_EQ(home.outcome, c.outcome) << c.reply;
    EXPECT_EQ(home.phrase, c.homePhrase) << c.reply;
    EXPECT_EQ(fav.phrase, c.favPhrase) << c.reply;
  }
  // A phrase number means nothing without its caption screen, so the two have to be used together.
  EXPECT_EQ(QuickMessageCaptions::home().captionScreen, 3);
  EXPECT_EQ(QuickMessageCaptions::favourites().captionScreen, 11);
}

TEST(QuickMessageLog, EntryHoldsTheFiveKeysInOrderAsStrings) {
  // Compared as exact text, because key order and string values are part of the format. The
  // message is stored still encoded: "_022_" goes in unchanged.
  EXPECT_EQ(quickMessageLogEntry("Hi_022_ you", "42", "7", "Mon Mar  9 14:05:30 2026"),
            R"([{"ID":"0","the_Msg":"Hi_022_ you","Sender_ID":"42","User_ID":"7",)"
            R"("Sent_Date":"Mon Mar  9 14:05:30 2026"}])");
}

class QuickMessageFiles : public MembersFixture {
 protected:
  // Gives the raw bytes of a member's log, so that a test can check more than the parsed content.
  std::optional<std::string> log(const std::string& id) {
    return sim.files.read(Folder::Documents, "messages/" + id + ".chat.velk");
  }
};

// The log is extended by joining texts, not by parsing and writing it anew. The old text loses its
// closing bracket and the new one its opening bracket, so [a] and [b] become [a,b] and the older
// bytes stay as they were.
TEST_F(QuickMessageFiles, AppendStartsALogOrExtendsItKeepingItsBytes) {
  const std::string first = quickMessageLogEntry("a", "42", "7", "d1");
  const std::string second = quickMessageLogEntry("b", "42", "7", "d2");
  ASSERT_TRUE(appendQuickMessageToChatLog(sim.files, "7", first));
  EXPECT_EQ(*log("7"), first);
  ASSERT_TRUE(appendQuickMessageToChatLog(sim.files, "7", second));
  EXPECT_EQ(*log("7"), first.substr(0, first.size() - 1) + "," + second.substr(1));
  auto rows = parseRows(*log("7"));
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->size(), 2u);
  // An id that is not a plain number is refused, as it becomes part of the file name. An entry
  // that is not JSON is refused too, since joining it would spoil the whole log.
  EXPECT_FALSE(appendQuickMessageToChatLog(sim.files, "../7", first));
  EXPECT_FALSE(appendQuickMessageToChatLog(sim.files, "7", "not json"));
}

// Records what the box reports: each text sent and the number of cancels.
class Box : public MembersFixture {
 protected:
  Box() {
    box = std::make_unique<QuickMessageBox>(
        ctx(), "home.msgbox",
        QuickMessageBox::Actions{[this](const std::string& text) { sent.push_back(text); },
                                 [this] { ++cancelled; }});
  }
  // Gives null when no field exists, which the tests use to see that the native input is gone.
  SimTextInput* field() { return sim.ui.input("home.msgbox.text"); }

  std::unique_ptr<QuickMessageBox> box;
  std::vector<std::string> sent;
  int cancelled = 0;
};

// A blank text sends nothing and leaves the box open. Sending does not close it either: cancel can
// still be tapped afterwards.
TEST_F(Box, OpensAnEmptyCentredBoxAndSendsOnlyTextThatIsNotBlank) {
  box->open(root(), "7");
  ASSERT_TRUE(field());
  EXPECT_TRUE(field()->fieldSetup().multiline);
  EXPECT_TRUE(field()->fieldSetup().centred);
  EXPECT_EQ(field()->fieldSetup().returnKey, "done");
  EXPECT_EQ(field()->text(), "");
  EXPECT_EQ(box->recipientId(), "7");
  sim.ui.type("home.msgbox.text", " \n\t ");
  EXPECT_TRUE(byId("home.msgbox.ok")->handleTap());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(box->isOpen());
  sim.ui.type("home.msgbox.text", " hello ");
  byId("home.msgbox.ok")->handleTap();
  EXPECT_EQ(sent, std::vector<std::string>{" hello "});  // untrimmed, as typed
  byId("home.msgbox.cancel")->handleTap();
  EXPECT_EQ(cancelled, 1);
}

// The cut changes the field itself, so the user sees the 500 bytes that can be sent.
TEST_F(Box, APastedTextIsCutToFiveHundredBytes) {
  box->open(root(), "7");
  sim.ui.type("home.msgbox.text", std::string(600, 'x'));
  EXPECT_EQ(field()->text(), std::string(500, 'x'));
}

// A closed box can be opened again for another member. Destroying it while open must remove the
// native field as well, just as close does.
TEST_F(Box, CloseRemovesTheNativeBoxAndThePanel) {
  box->open(root(), "7");
  box->close();
  EXPECT_FALSE(field());
  EXPECT_FALSE(byId("home.msgbox"));
  EXPECT_FALSE(box->isOpen());
  box->open(root(), "8");
  box.reset();
  EXPECT_FALSE(field());
}

}  // namespace
}  // namespace velk
