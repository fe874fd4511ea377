#include "core/wire/statements_home.h"

#include "core/state.h"
#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk::statements {
namespace {

const char* word(bool flag) {
  return flag ? "true" : "false";
}

// "a#b" when both are ids.
std::optional<std::string> idPair(const std::string& a, const std::string& b) {
  auto first = sqlId(a);
  auto second = sqlId(b);
  if (!first || !second) return std::nullopt;
  return *first + "#" + *second;
}

}  // namespace

std::string genderFragment(bool oppositeGenderOnly, const std::string& gender) {
  if (!oppositeGenderOnly) return "";
  if (gender == "1") return " And a.User_Gender=2";
  if (gender == "2") return " And a.User_Gender=1";
  return "";
}

std::optional<std::string> memberListValue(const AppState& state, const ListOptions& options) {
  const CurrentUser& user = state.user;
  if (user.id.empty()) return "all";
  auto id = sqlId(user.id);
  auto lang = sqlId(state.languageId);
  if (!id || !lang) return std::nullopt;
  const std::string sep = ",@,";
  return std::string(word(options.option1)) + sep + word(options.option2) + sep +
         genderFragment(user.searchOppositeGender, user.gender) + sep + user.latitude + sep +
         user.longitude + sep + state.session.email + sep + state.searchFilter + sep +
         std::to_string(kListedMembers) + sep + *lang + sep + *id + sep + user.citizenship + sep +
         user.country + sep + word(options.option3);
}

std::optional<std::string> profileValue(const std::string& langId, const std::string& memberId,
                                        const std::string& viewerId) {
  auto lang = sqlId(langId);
  auto member = sqlId(memberId);
  auto viewer = sqlId(viewerId);
  if (!lang || !member || !viewer) return std::nullopt;
  return *lang + ",@," + *member + ",@," + *viewer;
}

std::optional<std::string> favouriteValue(const std::string& userId, const std::string& memberId,
                                          bool add) {
  auto pair = idPair(userId, memberId);
  if (!pair) return std::nullopt;
  return *pair + (add ? "#1" : "#0");
}

std::optional<std::string> quickMessageValue(const std::string& senderId,
                                             const std::string& recipientId,
                                             const std::string& text) {
  auto pair = idPair(senderId, recipientId);
  if (!pair) return std::nullopt;
  return *pair + "#" + unClean(text);
}

std::optional<std::string> blockValue(const std::string& userId, const std::string& memberId) {
  return idPair(userId, memberId);
}

std::optional<std::string> allowMessagesUpdate(const std::string& userId, bool allow) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return std::string("Update Users_Info set User_Allow_Messages=") + (allow ? "1" : "0") +
         " where User_ID=" + *id;
}

std::optional<std::string> offlineUpdate(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Update Users_Info set Status=0 where User_ID=" + *id;
}

std::optional<std::string> nextAnnouncement(std::int64_t lastShown, const std::string& langId) {
  auto lang = sqlId(langId);
  if (!lang) return std::nullopt;
  // br.br is read as a non-negative number; anything below counts as "nothing shown yet".
  const std::int64_t last = lastShown < 0 ? 0 : lastShown;
  return "Select Top 1 ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type from AnnV "
         "where ID>" +
         std::to_string(last) + " and Status=1 and Country_ID=" + *lang + " order by ID";
}

std::optional<std::string> pushIdValue(const std::string& userId,
                                       const std::string& registrationId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return *id + "@_#_@" + unClean(registrationId);
}

}  // namespace velk::statements
