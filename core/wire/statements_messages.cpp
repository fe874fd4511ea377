#include "core/wire/statements_messages.h"

#include "core/wire/sql.h"

namespace velk::statements {

std::optional<std::string> unreadConversations(const std::string& userId) {
  auto me = sqlId(userId);
  if (!me) return std::nullopt;
  return "Select Sender_ID, User_Name, Count(*) as TheCount from MsgsV where Status=1 and "
         "Sender_ID<>" +
         *me + " and User_ID=" + *me + " group by Sender_ID,User_Name";
}

std::optional<std::string> threadUnread(const std::string& otherId, const std::string& userId) {
  auto other = sqlId(otherId);
  auto me = sqlId(userId);
  if (!other || !me) return std::nullopt;
  return "Select ID, the_Msg, Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
         "Status=1 and Sender_ID=" +
         *other + " and User_ID=" + *me + " order by ID";
}

std::optional<std::string> markThreadRead(const std::string& highestId, const std::string& otherId,
                                          const std::string& userId) {
  auto upto = sqlId(highestId);
  auto other = sqlId(otherId);
  auto me = sqlId(userId);
  if (!upto || !other || !me) return std::nullopt;
  return "Update User_Messages set Status=0 where ID<=" + *upto + " and Sender_ID=" + *other +
         " and User_ID=" + *me;
}

std::string approveInvitation(const std::string& roomName) {
  return "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
         "where the_Msg=" +
         sqlLiteral(roomName) + ")";
}

std::optional<std::string> sendMessageValue(const std::string& senderId,
                                            const std::string& recipientId,
                                            const std::string& content, const std::string& kind) {
  if (!isDecimalId(senderId) || !isDecimalId(recipientId) || !isDecimalId(kind)) {
    return std::nullopt;
  }
  // A "#" would shift the fields the service splits on.
  if (content.find('#') != std::string::npos) return std::nullopt;
  return senderId + "#" + recipientId + "#" + content + "#" + kind;
}

std::optional<std::string> reportValue(const std::string& reportedId) {
  return sqlId(reportedId);
}

}  // namespace velk::statements
