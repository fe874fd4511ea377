// The messages screen on the sim backend: the list, a thread with its history, fetch, mark-read
// and poll cycle, sending a text with its echo, and the back action through the views.
#include <gtest/gtest.h>

#include "engine/sprite.h"
#include "messages_fixture.h"
#include "shared/codec.h"

namespace velk::testing {
namespace {

// Two text messages from member 12 to member 42. Their ids, 40 and 43, are not consecutive; the
// higher one is the bound expected when the thread is marked read.
const char* kTwoRows =
    R"([{"ID":40,"the_Msg":"hello","Sender_ID":12,"User_ID":42,"Sent_Date":"d1","Msg_Type":1},)"
    R"({"ID":43,"the_Msg":"again","Sender_ID":12,"User_ID":42,"Sent_Date":"d2","Msg_Type":1}])";

TEST_F(MessagesScreenTest, UnreadRowOpensTheThreadWhichStoresAndMarksReadAndBackWalksOut) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":3}])");
  service.serve(kThreadFetch, kTwoRows);
  service.serve(kMarkRead, "ok");
  // A log from an earlier visit, with one message of the member's own. It has no Msg_Type, and the
  // row must still be read and kept.
  writeDoc("messages/12.chat.velk",
           R"([{"ID":"0","the_Msg":"mine","Sender_ID":"42","User_ID":"12","Sent_Date":"d0"}])");
  open();
  EXPECT_EQ(scene(), "messages");
  // Messages the member sent are left out by Sender_ID<>42, and grouping by sender gives one row
  // with a count for each conversation.
  EXPECT_EQ(bodiesWith(kUnreadList, "QueryValueS1"),
            std::vector<std::string>{
                "Select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
                "Sender_ID<>42 and User_ID=42 group by Sender_ID,User_Name"});
  EXPECT_EQ(textOf("messages.label.12"), "ID. 12 - A");
  EXPECT_EQ(textOf("messages.count.12"), "(3)");

  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(600);
  // The count is cleared as soon as the thread opens, without waiting for a new list.
  EXPECT_EQ(textOf("messages.count.12"), "");
  EXPECT_EQ(textOf("messages.title"), "A");  // the name from the unread list
  EXPECT_FALSE(shown("messages.listButton"));
  auto fetches = requestsWith(kThreadFetch);
  ASSERT_EQ(fetches.size(), 1u);
  // The request must carry the seal the settings hold for this query.
  EXPECT_EQ(sealOf(fetches[0].body), settings.get("seals", "sealSelectMsg"));
  sim.clock.advance(600);
  // The bound is the highest id fetched, 43, so a message that arrives after the fetch has a
  // higher id and stays unread until it has been fetched too.
  EXPECT_EQ(bodiesWith(kMarkRead, "QueryValueU"),
            std::vector<std::string>{
                "Update User_Messages set Status=0 where ID<=43 and Sender_ID=12 and User_ID=42"});
  ChatLog stored = readChatLog(sim.files, "12.chat.velk");
  // One stored row and two fetched ones make three, with the history first: "mine" at 0, "hello"
  // at 1, "again" at 2.
  ASSERT_EQ(stored.rows.size(), 3u);
  EXPECT_EQ(stored.rows[0].content, "mine");
  EXPECT_EQ(stored.rows[2].content, "again");
  EXPECT_TRUE(sim.find("New"));

  // Counted before the tap, so that the one request more can only come from going back.
  const auto unreadBefore = requestsWith(kUnreadList).size();
  ASSERT_TRUE(tapId("messages.back"));
  sim.clock.advance(600);
  EXPECT_EQ(scene(), "messages");
  EXPECT_EQ(textOf("messages.title"), "9/1");
  EXPECT_EQ(requestsWith(kUnreadList).size(), unreadBefore + 1) << "the list is asked anew";
  // The first back went from the thread to the list within the same scene; only this second one
  // leaves for home.
  ASSERT_TRUE(tapId("messages.back"));
  EXPECT_TRUE(waitForScene("home", 1000));
}

TEST_F(MessagesScreenTest, PollFetchesOnlyWhileTheCounterReportsUnread) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, "[]");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  // The poll looks at this counter and not at the service. At zero it must stay silent, however
  // many periods go by.
  state().unreadMessageCount = 0;
  // More than three periods of 5.5 s, so a poll that ignored the counter would have sent several
  // requests. The one found is the fetch made on opening.
  sim.clock.advance(20000);
  EXPECT_EQ(requestsWith(kThreadFetch).size(), 1u) << "no new message: no request";
  state().unreadMessageCount = 2;
  // One period plus 600 ms for the reply. Where in its cycle the poll stood when the counter
  // changed is not fixed here, hence at least two fetches and not exactly two.
  sim.clock.advance(5500 + 600);
  EXPECT_GE(requestsWith(kThreadFetch).size(), 2u);
  const auto before = requestsWith(kThreadFetch).size();
  sim.clock.advance(5500);
  EXPECT_EQ(requestsWith(kThreadFetch).size(), before + 1) << "every 5.5 s, one at a time";
}

TEST_F(MessagesScreenTest, SentTextShowsAndIsStoredAtOnceRefusalsOnlyAlert) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, "[]");
  // The replies are used in this order: F1 of 1 accepts the first text, F1 of 3 refuses the
  // second.
  service.serve("/insertMsg", std::vector<SimResponse>{SimResponse::text(R"([{"F1":1}])"),
                                                       SimResponse::text(R"([{"F1":3}])")});
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(600);

  // The box draws no background: the framed face behind it is the screen's.
  ASSERT_TRUE(sim.ui.input("messages.box"));
  EXPECT_TRUE(sim.ui.input("messages.box")->fieldSetup().multiline);
  EXPECT_TRUE(sim.ui.input("messages.box")->fieldSetup().noBackground);
  EXPECT_EQ(sim.ui.input("messages.box")->fieldSetup().placeholder, "9/8");
  // The box stands inside its face with the same margin on both sides, so text that starts at
  // either edge (right to left in Arabic) keeps clear of the border.
  const CanvasRect box = sim.ui.input("messages.box")->fieldSetup().frame;
  ASSERT_TRUE(byId("messages.boxFrame"));
  const CanvasRect face = byId("messages.boxFrame")->canvasBounds();
  EXPECT_GE(box.x - face.x, 5);
  EXPECT_NEAR(box.x - face.x, (face.x + face.w) - (box.x + box.w), 0.5);
  ASSERT_TRUE(sim.ui.type("messages.box", "  \n "));
  ASSERT_TRUE(tapId("messages.send"));
  EXPECT_TRUE(requestsWith("/insertMsg").empty()) << "white space sends nothing";

  ASSERT_TRUE(sim.ui.type("messages.box", "a # b"));
  ASSERT_TRUE(tapId("messages.send"));
  sim.clock.advance(600);
  auto sends = bodiesWith("/insertMsg", "I_U_C");
  ASSERT_EQ(sends.size(), 1u);
  // The text contains "#", the very character that separates the four parts. It is expected in the
  // form unClean gives it, both in the request and in the log.
  EXPECT_EQ(sends[0], "42#12#" + unClean("a # b") + "#1");
  // The whole file is compared, so this fixes the format too: values are strings, and the echo
  // carries ID 0 in place of an id from the service.
  EXPECT_EQ(log("12"), R"([{"ID":"0","the_Msg":")" + unClean("a # b") +
                           R"(","Sender_ID":"42","User_ID":"12","Sent_Date":")" +
                           posixDateTime(sim.clock.localNow()) + R"(","Msg_Type":"1"}])");
  EXPECT_EQ(sim.ui.input("messages.box")->text(), "");

  ASSERT_TRUE(sim.ui.type("messages.box", "refused"));
  ASSERT_TRUE(tapId("messages.send"));
  sim.clock.advance(600);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->message, "9/92");
  // Still the one row of the accepted message.
  EXPECT_EQ(readChatLog(sim.files, "12.chat.velk").rows.size(), 1u) << "nothing stored";
  EXPECT_EQ(sim.ui.input("messages.box")->text(), "refused") << "the refused text stays typed";
}

// The member sends and leaves the chat before the reply: the echo still goes into the log.
TEST_F(MessagesScreenTest, SentMessageReachesTheLogWhenTheMemberLeftBeforeTheReply) {
  // The reply is held back until release() below, so the test decides that it comes after the
  // scene has changed.
  auto& insert = sim.http.expectPost("/insertMsg").hold();
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, "[]");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  ASSERT_TRUE(sim.ui.type("messages.box", "see you"));
  ASSERT_TRUE(tapId("messages.send"));
  // Enough for the request to go out, while its reply is still being held.
  sim.clock.advance(100);
  sim.scenes.gotoScene("home");
  sim.clock.advance(600);
  ASSERT_EQ(scene(), "home");
  // The reply arrives with the home scene showing, so writing the echo must not depend on the
  // thread still being on screen.
  insert.release(R"([{"F1":1}])");
  sim.clock.advance(1200);
  ChatLog stored = readChatLog(sim.files, "12.chat.velk");
  ASSERT_EQ(stored.rows.size(), 1u);
  EXPECT_EQ(stored.rows[0].content, "see you");
  EXPECT_EQ(stored.rows[0].senderId, "42");
  EXPECT_EQ(stored.rows[0].recipientId, "12");
}

// The reply is no JSON, so there are no rows to list. The conversations come from the log files
// instead, whose names give the member's id but neither a name nor a count: "ID. 5" and an empty
// count.
TEST_F(MessagesScreenTest, UnreadableReplyShowsTheStoredListAndAsksNoMore) {
  service.serve(kUnreadList, "<html>500</html>");
  writeDoc("messages/5.chat.velk", "[]");
  writeDoc("messages/9.chat.velk", "[]");
  open();
  // Three seconds without a second request show that the bad reply is not answered by asking
  // again.
  sim.clock.advance(3000);
  EXPECT_EQ(textOf("messages.label.5"), "ID. 5");
  EXPECT_EQ(textOf("messages.label.9"), "ID. 9");
  EXPECT_EQ(textOf("messages.count.5"), "");
  EXPECT_EQ(requestsWith(kUnreadList).size(), 1u);
}

// Several unread lists in flight (the list button tapped twice, back while one is pending):
// the list is the last reply's, each member once.
TEST_F(MessagesScreenTest, ListIsRebuiltFromTheLastReplyNotAddedTo) {
  // Walks the whole tree of the stage and counts the objects with this id. Looking an object up by
  // its id would give one result even if the row had been drawn twice.
  auto countIds = [this](const std::string& id) {
    // Held in a std::function taken by reference, because the lambda has to call itself for nested
    // groups.
    std::function<int(const Group&)> count = [&](const Group& group) {
      int n = 0;
      for (std::size_t i = 0; i < group.numChildren(); ++i) {
        DisplayObject* child = group.child(i);
        if (child->id() == id) ++n;
        if (auto* g = dynamic_cast<const Group*>(child)) n += count(*g);
      }
      return n;
    };
    sim.stage.settle();
    return count(sim.stage.root());
  };
  auto& lists = sim.http.expectPost("/GeneralSQL").bodyContains(kUnreadList).hold().always();
  open();
  ASSERT_TRUE(tapId("messages.listButton"));
  ASSERT_TRUE(tapId("messages.listButton"));
  // Opening asks once and each tap on the list button asks again, without waiting for the pending
  // reply.
  ASSERT_EQ(requestsWith(kUnreadList).size(), 3u);
  lists.release(R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  sim.clock.advance(1200);
  EXPECT_EQ(countIds("messages.row.12"), 1);
  EXPECT_FALSE(shown("messages.spinner"));
}

TEST_F(MessagesScreenTest, ReportBlockAndDeleteFromTheThread) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, kTwoRows);
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  ASSERT_TRUE(readDoc("messages/12.chat.velk"));

  // Reporting: confirmed even though nothing answers the request.
  ASSERT_TRUE(tapId("messages.report"));
  ASSERT_EQ(sim.ui.topAlert()->message, "9/10");
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.runUntilIdle();
  // The report carries only the reported member's id, whereas blocking below sends both, as 42#12.
  EXPECT_EQ(bodiesWith("/reportUserSpam", "U1"), std::vector<std::string>{"12"});
  EXPECT_EQ(sim.ui.topAlert()->message, "9/13");
  // The report control goes once it has been used, so the same thread cannot be reported twice in
  // a row.
  EXPECT_FALSE(shown("messages.report"));
  ASSERT_TRUE(sim.ui.press(0));

  // Blocking: the log goes, the thread stays with its rows.
  ASSERT_TRUE(tapId("messages.block"));
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.runUntilIdle();
  EXPECT_EQ(bodiesWith("/blockUserByUser", "U1_U2"), std::vector<std::string>{"42#12"});
  EXPECT_EQ(sim.ui.topAlert()->message, "9/11");
  // Only the stored log is removed. The title and the rows already drawn stay until the member
  // leaves the thread.
  EXPECT_FALSE(readDoc("messages/12.chat.velk"));
  EXPECT_EQ(textOf("messages.title"), "A");
  EXPECT_TRUE(sim.find("hello"));
  ASSERT_TRUE(sim.ui.press(0));

  // Deleting, declined and then accepted: back at the list.
  writeDoc("messages/12.chat.velk", "[]");
  // Blocking took the log away, so an empty one was put back above; otherwise neither answer to
  // the question would make a visible difference.
  ASSERT_TRUE(tapId("messages.delete"));
  // Button 1 declines and button 0 accepts.
  ASSERT_TRUE(sim.ui.press(1));
  sim.clock.runUntilIdle();
  EXPECT_TRUE(readDoc("messages/12.chat.velk"));
  ASSERT_TRUE(tapId("messages.delete"));
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.runUntilIdle();
  EXPECT_FALSE(readDoc("messages/12.chat.velk"));
  EXPECT_EQ(textOf("messages.title"), "9/1");
  // The list button belongs to the list and is hidden in a thread, so seeing it confirms the way
  // back.
  EXPECT_TRUE(shown("messages.listButton"));
}

// An invitation is a row of kind 6 whose text is the room's name. It is stored and marked read
// like other rows, but opening the room waits for the member's yes and then for the service to
// take the approval.
TEST_F(MessagesScreenTest, InvitationIsStoredMarkedReadAndOpensOnlyAfterTheApproval) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":2}])");
  service.serve(kThreadFetch,
                R"([{"ID":50,"the_Msg":"hi","Sender_ID":12,"User_ID":42,"Msg_Type":1},)"
                R"({"ID":51,"the_Msg":"ro'om 7","Sender_ID":12,"User_ID":42,"Msg_Type":6}])");
  // The first approval is lost and the second answered, which makes the screen send it again.
  service.serve("Approval=1",
                std::vector<SimResponse>{SimResponse::noConnection(), SimResponse::text("ok")});
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  ASSERT_TRUE(sim.ui.topAlert());
  EXPECT_EQ(sim.ui.topAlert()->message, "9/98");
  // Both the text and the invitation are in the log while the question is still open, so they do
  // not depend on the answer.
  EXPECT_EQ(readChatLog(sim.files, "12.chat.velk").rows.size(), 2u);
  EXPECT_EQ(bodiesWith(kMarkRead, "QueryValueU").size(), 1u);
  ASSERT_TRUE(sim.ui.press(0));
  sim.clock.advance(300);
  EXPECT_TRUE(sim.system.openedLinks().empty()) << "no room before the approval is answered";
  sim.clock.advance(1500);
  auto approvals = bodiesWith("Approval=1", "QueryValueU");
  ASSERT_GE(approvals.size(), 2u) << "sent again after no connection";
  // The apostrophe in ro'om is doubled, as SQL requires inside a quoted string; a single one would
  // end the string early and break the statement.
  EXPECT_EQ(approvals.back(),
            "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
            "where the_Msg='ro''om 7')");
  // In the link the same name is percent encoded instead: the apostrophe becomes %27 and the space
  // %20.
  EXPECT_EQ(sim.system.openedLinks(),
            std::vector<std::string>{"https://meet.velk.app/room/r/ro%27om%207"});
}

// Before any captions have loaded the labels of a new emote and a new voice note read in English.
TEST_F(MessagesScreenTest, NewEmoteAndVoiceLabelsFallBackToEnglishWithoutCaptions) {
  // Dropped before the screen opens, so the labels are made with no captions from the start.
  state().captions.reset();
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  service.serve(kThreadFetch, R"([{"ID":61,"the_Msg":"3","Sender_ID":12,"User_ID":42,)"
                              R"("Msg_Type":4},{"ID":70,"the_Msg":"v1.wav","Sender_ID":12,)"
                              R"("User_ID":42,"Sent_Date":"d","Msg_Type":3}])");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  EXPECT_TRUE(sim.find("New emote tap to play"));
  EXPECT_TRUE(sim.find("New audio tap to play"));
}

TEST_F(MessagesScreenTest, EmotePickedIsSentPlayedAtOnceAndBringsTheThreadBack) {
  service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
  // Two rows of kind 4, whose text should be the emote's number. "x" is none and gets no row,
  // while "3" does.
  service.serve(kThreadFetch, R"([{"ID":60,"the_Msg":"x","Sender_ID":12,"User_ID":42,)"
                              R"("Msg_Type":4},{"ID":61,"the_Msg":"3","Sender_ID":12,)"
                              R"("User_ID":42,"Msg_Type":4}])");
  service.serve("/insertMsg", R"([{"F1":1}])");
  open();
  ASSERT_TRUE(tapId("messages.row.12"));
  sim.clock.advance(1200);
  EXPECT_FALSE(byId("messages.emote.x")) << "an emote that is no number is not drawn";
  EXPECT_TRUE(shown("messages.emote.3"));
  EXPECT_TRUE(sim.find("9/101")) << "the new emote's label, a caption of our own";

  ASSERT_TRUE(tapId("messages.emoteButton"));
  EXPECT_FALSE(shown("messages.thread"));
  ASSERT_TRUE(tapId("messages.pick.7"));
  // The clock has not moved since the tap, so no reply can have arrived yet.
  EXPECT_TRUE(shown("messages.emoteAnimation")) << "played before the reply comes";
  auto* sprite = dynamic_cast<Sprite*>(byId("messages.emoteAnimation"));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->xScale(), 1) << "emote 7 plays at its own size";
  sim.clock.advance(600);
  // Sent like a text, with the emote's number as the content and 4 as the kind.
  EXPECT_EQ(bodiesWith("/insertMsg", "I_U_C"), std::vector<std::string>{"42#12#7#4"});
  ChatLog log = readChatLog(sim.files, "12.chat.velk");
  ASSERT_FALSE(log.rows.empty());
  // The echo goes to the end of the log, after the two fetched rows.
  EXPECT_EQ(log.rows.back().content, "7");
  EXPECT_EQ(log.rows.back().givenKind, MessageKind::Emote);
  // 2.6 s after the pick the animation has ended, removed itself and given the thread back.
  sim.clock.advance(2000);
  EXPECT_FALSE(byId("messages.emoteAnimation"));
  EXPECT_TRUE(shown("messages.thread"));

  // Emote 3: eight frames four times over, doubled, 4 s in all.
  ASSERT_TRUE(tapId("messages.emote.3"));
  // The sprite is looked up again because the earlier pointer belonged to the animation that is
  // now gone.
  sprite = dynamic_cast<Sprite*>(byId("messages.emoteAnimation"));
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->xScale(), 2);
  // The two checks enclose the end of the animation: still there at 3.9 s, gone at 4.1 s.
  sim.clock.advance(3900);
  EXPECT_TRUE(byId("messages.emoteAnimation"));
  sim.clock.advance(200);
  EXPECT_FALSE(byId("messages.emoteAnimation"));
}

}  // namespace
}  // namespace velk::testing
