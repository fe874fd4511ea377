#pragma once
// The quick message: a short text sent to a member from a card or a profile page without
// opening the chat. This file holds the rules every screen that offers it shares: the reply
// codes and their captions, and the chat-log entry of an accepted message.
#include <string>

#include "core/wire/rows.h"
#include "platform/api/files.h"

namespace velk {

// A message longer than this many bytes is cut while the member types.
inline constexpr std::size_t kQuickMessageMaxBytes = 500;

// Alert phrases of one caption screen for the insertMsg reply codes F1 = 1 to 5.
struct QuickMessageCaptions {
  int captionScreen;
  int accepted;                                // F1 1
  int refused2, refused3, refused4, refused5;  // F1 2 to 5
  int title = 7;
  int button = 8;

  static QuickMessageCaptions home();        // screen 3: 18, 19, 20, 98, 99
  static QuickMessageCaptions favourites();  // screen 11: 18, 19, 20, 87, 88
};

struct QuickMessageReply {
  enum class Outcome {
    Accepted,  // F1 1: the chat log gets the entry
    Refused,   // F1 2 to 5: the list is loaded again
    Unknown,   // any other F1, or none: nothing but closing the box
  };
  Outcome outcome = Outcome::Unknown;
  int phrase = 0;  // the alert's message phrase; 0 for Unknown (no alert)
};

// Reads F1 of the first row (a number or a text holding one).
QuickMessageReply readQuickMessageReply(const Json& rows, const QuickMessageCaptions& captions);

// The chat-log entry of an accepted quick message: a JSON array of one object with ID "0",
// the_Msg (the text as sent, in codec form), Sender_ID, User_ID (the recipient) and Sent_Date,
// in this order, every value a JSON string; no Msg_Type (the chat shows it as text).
std::string quickMessageLogEntry(const std::string& codecText, const std::string& senderId,
                                 const std::string& recipientId, const std::string& sentDate);

// Appends the entry to the recipient's chat log `messages/<id>.chat.velk`; false, changing
// nothing, when the recipient id is not decimal digits or the write fails.
bool appendQuickMessageToChatLog(Files& files, const std::string& recipientId,
                                 const std::string& entry);

}  // namespace velk
