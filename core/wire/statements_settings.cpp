/*
 * Builds the settings screen's statements as text, each limited to one member by an id that sqlId
 * has accepted.
 */
#include "core/wire/statements_settings.h"

#include "core/wire/sql.h"

namespace velk::statements {

namespace {
// Matched to AccountFlagValues by index alone, so reordering one without the other would store
// flags under the wrong columns.
constexpr std::array<const char*, 5> kFlagColumns = {
    "Enable_Not", "Opp_Gender_Search", "Opp_Gender_Allow", "Same_Country_Only", "Same_Nat_Only"};
}  // namespace

std::optional<std::string> accountFlags(const std::string& userId, const AccountFlagValues& flags) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  std::string out = "Update Users_Info set ";
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i > 0) out += ", ";
    out += kFlagColumns[i];
    // Flags starting true, false give "Enable_Not=1, Opp_Gender_Search=0".
    out += flags[i] ? "=1" : "=0";
  }
  return out + " where User_ID=" + *id;
}

std::optional<std::string> unblockAll(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Delete from User_Blocking where User_ID=" + *id;
}

std::optional<std::string> deleteAccount(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  // The row stays in Users_Info and is only marked.
  return "Update Users_Info set Account_Deleted=1, Enable_Not=0 where User_ID=" + *id;
}

}  // namespace velk::statements
