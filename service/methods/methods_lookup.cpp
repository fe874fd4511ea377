// getLookupVals / getLookupVals2: the option texts of the choice-valued attributes as one F1
// text, groups joined by "#", options by "@", option k being value id k.
#include <array>
#include <string_view>

#include "service/members/member_record.h"
#include "service/methods/methods.h"
#include "service/text_util.h"

namespace velk::service {
namespace {

constexpr long long kEnglish = 229;

constexpr std::array<std::string_view, 16> kEditorGroups = {
    "User_Gender",    "User_Marital_Status", "User_Income",      "User_Education",
    "User_Smoking",   "User_Religion",       "User_Body_Type",   "User_Hijab",
    "User_Belly",     "User_Hair_Color",     "User_Hair_Length", "User_Skin_Color",
    "User_Eye_Color", "User_Mota7arrer",     "User_Tidy",        "User_Fav_Color"};

constexpr std::array<std::string_view, 11> kPreferenceGroups = {
    "User_Gender",     "User_Marital_Status", "User_Income", "User_Education",
    "User_Smoking",    "User_Religion",       "User_Hijab",  "User_Belly",
    "User_Skin_Color", "User_Mota7arrer",     "User_Tidy"};

std::string group(Store& store, std::string_view column, long long lang) {
  // Table names come from the fixed lists above, never from the request.
  const std::string sql = "SELECT Loockup_Val AS \"v\" FROM " +
                          lookupTableFor(std::string(column)) +
                          " WHERE Country_ID = ?1 ORDER BY Val_ID";
  auto rows = store.exec(sql, {lang});
  // A language without its own texts for a group gets the English ones rather than a gap that
  // would shift every later group.
  if (rows.empty() && lang != kEnglish) rows = store.exec(sql, {kEnglish});
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i) out += '@';
    out += rows[i]["v"].is_string() ? rows[i]["v"].get<std::string>() : rows[i]["v"].dump();
  }
  return out;
}

template <std::size_t N>
Handled lookups(WebService& ws, std::string_view value,
                const std::array<std::string_view, N>& groups, const char* note) {
  const auto lang = parseId(value);
  if (!lang) return badRequest("language is a country id");
  std::string f1;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i) f1 += '#';
    f1 += group(ws.store(), groups[i], *lang);
  }
  return jsonReply(Rows::array({{{"F1", f1}}}), note);
}

}  // namespace

Handled getLookupVals(WebService& ws, std::string_view value) {
  return lookups(ws, value, kEditorGroups, "16 groups");
}

Handled getLookupVals2(WebService& ws, std::string_view value) {
  return lookups(ws, value, kPreferenceGroups, "11 groups");
}

}  // namespace velk::service
