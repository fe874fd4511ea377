#pragma once
// Message rows as the service sends them and the chat logs store them (`ID`, `the_Msg`,
// `Sender_ID`, `User_ID`, `Sent_Date`, `Msg_Type`), mapped to and from MessageRow
// (core/model.h). The only place on the app side that spells these keys and the kind codes.
#include <optional>
#include <string>
#include <string_view>

#include "core/model.h"
#include "core/wire/rows.h"

namespace velk::wire {

// A row of a reply or a log; numbers are read as their decimal text. A missing Msg_Type leaves
// the kind absent; codes 1 text, 2 photo, 3 voice note played raised, 4 emote, 5 voice note,
// 6 invitation, anything else Other.
MessageRow messageRowFromJson(const Json& row);

// The code of a kind as it goes into `I_U_C` and `Msg_Type` ("1" for Text); "" for Other,
// which the app never sends.
std::string messageKindCode(MessageKind kind);
// The kind of a code ("3" VoiceRaised); Other for any text that is no code.
MessageKind messageKindOfCode(std::string_view code);

// The array of one row that the app writes for a message it sent: the members ID ("0"),
// the_Msg, Sender_ID, User_ID, Sent_Date and Msg_Type in this order, every value a JSON string,
// no spaces between the tokens. Without a kind the Msg_Type member is left out.
std::string ownRowText(const std::string& content, const std::string& senderId,
                       const std::string& recipientId, const std::string& sentDate,
                       const std::optional<std::string>& kind);
// The same for an echo row: its id is not written (always "0"), its kind by its code.
std::string ownRowText(const MessageRow& echo);

}  // namespace velk::wire
