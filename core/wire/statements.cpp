#include "core/wire/statements.h"

#include "core/wire/sql.h"

namespace velk::statements {

std::optional<std::string> unreadCount(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=" + *id;
}

std::string globalSettings() {
  return "Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour, "
         "Hour_Difference, contactUS_W, contactUS_Ph, contactUs_E, Andriod_V, Apple_V, "
         "admin_Google_ID, Is_System_Active, Admin_Message, user_Count from Global_Variables";
}

std::optional<std::string> captions(const std::string& langId) {
  auto id = sqlId(langId);
  if (!id) return std::nullopt;
  return "Select Lua_ID, Phrase_Content, Phrase_ID from Captions where Country_ID=" + *id +
         " order by Lua_ID, Phrase_ID";
}

std::string languages() {
  return "Select Country_ID, Country_NameA, Country_NameE, Country_Symbol, RightToLeft from "
         "Countries where ShowMe=1 order by Order_By";
}

std::optional<std::string> blockedCheck(const std::string& userId, const std::string& deviceId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Select Top 1 Is_Blocked from Users_Info where User_ID=" + *id +
         " or Phone_UDID=" + sqlLiteral(deviceId);
}

std::optional<std::string> reactivateAccount(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Update Users_Info set Account_Deleted=0, Enable_Not=1 where User_ID=" + *id;
}

std::string loginValue(const std::string& deviceId, const std::string& modelName,
                       const std::string& platformName, const std::string& gender) {
  const std::string sep = "@_#_@";
  return deviceId + sep + modelName + sep + platformName + sep + gender;
}

}  // namespace velk::statements
