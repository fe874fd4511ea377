// The chat's statements and body values as they go on the wire.
#include "core/wire/statements_messages.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

// Status 1 selects the unread messages and markThreadRead sets it to 0. Its ID<=43 bound keeps
// messages that arrive after 43 unread. The content of sendMessageValue goes out as given, so the
// caller encodes it first.
TEST(MessageStatements, ExactTexts) {
  EXPECT_EQ(*statements::unreadConversations("5"),
            "Select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
            "Sender_ID<>5 and User_ID=5 group by Sender_ID,User_Name");
  EXPECT_EQ(*statements::threadUnread("12", "5"),
            "Select ID, the_Msg, Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
            "Status=1 and Sender_ID=12 and User_ID=5 order by ID");
  EXPECT_EQ(*statements::markThreadRead("43", "12", "5"),
            "Update User_Messages set Status=0 where ID<=43 and Sender_ID=12 and User_ID=5");
  EXPECT_EQ(*statements::sendMessageValue("5", "12", "hi_sp_there", "1"), "5#12#hi_sp_there#1");
  EXPECT_EQ(*statements::reportValue("12"), "12");
}

// The room name is text, so it cannot be checked for digits like an id. It becomes a quoted
// literal instead, and there is a statement for any name.
TEST(MessageStatements, RoomNameIsALiteralWithQuotesDoubled) {
  EXPECT_EQ(statements::approveInvitation("room's 7"),
            "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
            "where the_Msg='room''s 7')");
  // The quote after the x is doubled and so stays part of the text; the literal ends at the last
  // quote, with the rest of the name inside it.
  EXPECT_EQ(statements::approveInvitation("x') or 1=1 --"),
            "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
            "where the_Msg='x'') or 1=1 --')");
}

// Every id argument is spoiled in turn while the others stay valid. Even a trailing space, as in
// "12 ", is enough for a refusal.
TEST(MessageStatements, AnyIdThatIsNotDigitsGivesNothing) {
  for (const char* bad : {"", "1 or 1=1", "12 ", "-3", "4;drop"}) {
    EXPECT_FALSE(statements::unreadConversations(bad)) << bad;
    EXPECT_FALSE(statements::threadUnread(bad, "5")) << bad;
    EXPECT_FALSE(statements::threadUnread("12", bad)) << bad;
    EXPECT_FALSE(statements::markThreadRead(bad, "12", "5")) << bad;
    EXPECT_FALSE(statements::markThreadRead("43", bad, "5")) << bad;
    EXPECT_FALSE(statements::markThreadRead("43", "12", bad)) << bad;
    EXPECT_FALSE(statements::sendMessageValue(bad, "12", "x", "1")) << bad;
    EXPECT_FALSE(statements::sendMessageValue("5", bad, "x", "1")) << bad;
    EXPECT_FALSE(statements::sendMessageValue("5", "12", "x", bad)) << bad;
    EXPECT_FALSE(statements::reportValue(bad)) << bad;
  }
  // A "#" in the content would make five fields of four.
  EXPECT_FALSE(statements::sendMessageValue("5", "12", "a#b", "1"));
}

}  // namespace
}  // namespace velk
