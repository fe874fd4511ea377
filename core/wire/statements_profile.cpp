/*
 * Builds the SQL text, and one request value, for a member's own record; nothing is sent from
 * here. Builders that take ids pass them through sqlId before joining any text, and a refusal ends
 * the call with nullopt. Free text then goes through memberText and coordinates through
 * coordinateText, while table and column names handed in by the caller, which stand unquoted, are
 * checked first. The preference column list is the only state kept between calls.
 */
#include "core/wire/statements_profile.h"

#include <array>
#include <cmath>
#include "core/number_text.h"

#include "core/wire/sql.h"
#include "shared/codec.h"
#include "shared/preference_columns.h"

namespace velk::statements {
namespace {

// The count must match the names: with one name fewer, the array would end in an empty entry and
// isFreeTextColumn would accept an empty column.
constexpr std::array<std::string_view, 15> kFreeTextColumns = {
    "User_Name",     "User_Notes",       "User_Birth_Year",       "User_Job",
    "User_Height",   "User_Weight",      "User_Lower_Upper_Body", "User_Diseases",
    "User_Hamooleh", "User_Mathhab",     "User_Clothing",         "User_Which_Pets",
    "User_Sports",   "User_Video_Games", "User_Food_Type"};

// A member's typed text as it goes into a statement: encoded, then quoted.
std::string memberText(const std::string& text) {
  // Quoting comes last so that it covers whatever characters the codec puts out.
  return sqlLiteral(unClean(text));
}

// Column names come from the screens' own tables; this only keeps a malformed one out.
bool isPlainName(std::string_view name) {
  // Without this test an empty name would pass, since the loop below would find nothing to reject.
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> profileSave(const std::string& userId, const std::string& password,
                                       const std::string& name, const std::string& phone,
                                       const std::string& email) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Update Users_Info set User_Pwd=" + memberText(password) +
         ", User_Name=" + memberText(name) + ", User_Phone=" + memberText(phone) +
         ", User_Email=" + memberText(email) + " where User_ID=" + *id;
}

std::string coordinateText(double degrees) {
  if (!std::isfinite(degrees)) degrees = 0;
  std::string out = fixedDecimal(degrees, 4);
  // A tiny negative such as -0.00001 rounds to "-0.0000"; the sign is dropped so that zero has a
  // single spelling.
  if (out.empty() || out == "-0.0000") out = "0.0000";
  return out;
}

std::optional<std::string> positionSave(const std::string& userId, double latitude,
                                        double longitude) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  return "Update Users_Info set User_GPS=" + sqlLiteral(coordinateText(latitude)) +
         ", User_GPS2=" + sqlLiteral(coordinateText(longitude)) + " where User_ID=" + *id;
}

bool isFreeTextColumn(std::string_view column) {
  for (auto c : kFreeTextColumns) {
    if (c == column) return true;
  }
  return false;
}

std::optional<std::string> freeTextSave(const std::string& userId, std::string_view column,
                                        const std::string& text) {
  auto id = sqlId(userId);
  // The column is pasted in unquoted, so only an exact, case-sensitive match with the list lets it
  // through.
  if (!id || !isFreeTextColumn(column)) return std::nullopt;
  return "Update Users_Info set " + std::string(column) + "=" + memberText(text) +
         " where User_ID=" + *id;
}

std::optional<std::string> ownProfileValue(const std::string& langId, const std::string& userId) {
  auto lang = sqlId(langId);
  auto id = sqlId(userId);
  if (!lang || !id) return std::nullopt;
  // Language 2 and member 15 give "2,@,15".
  return *lang + ",@," + *id;
}

std::optional<std::string> choicesSave(std::string_view table, const std::string& userId,
                                       const std::vector<Assignment>& pending) {
  auto id = sqlId(userId);
  if (!id || pending.empty() || !isPlainName(table)) return std::nullopt;
  std::string sets;
  for (const auto& [column, value] : pending) {
    // One bad pair abandons the whole save, so no partial update is returned. Values are joined
    // without quotes and therefore have to be digits. Pairs ("A","1") and ("B","2") become
    // "A=1,B=2"; a column listed twice would be written twice.
    if (!isPlainName(column) || !isDecimalId(value)) return std::nullopt;
    if (!sets.empty()) sets += ",";
    sets.append(column).append("=").append(value);
  }
  return "Update " + std::string(table) + " set " + sets + " where User_ID=" + *id;
}

const std::vector<std::string>& preferenceColumns() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The order is that of preferences::kColumns, and preferencesSelect asks for its columns
  // in the same order.
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> names;
    names.reserve(std::size(preferences::kColumns));
    for (const auto& c : preferences::kColumns) names.emplace_back(c.name);
    return names;
  }();
  return columns;
}

std::optional<std::string> preferencesSelect(const std::string& userId) {
  auto id = sqlId(userId);
  if (!id) return std::nullopt;
  std::string cols;
  for (const auto& c : preferenceColumns()) {
    if (!cols.empty()) cols += ", ";
    cols += c;
  }
  return "Select Top 1 " + cols + " from Users_Info2 where User_ID=" + *id;
}

std::string nationalityList() {
  return "Select Country_ID, Country_NameE, Country_Symbol from Countries where Country_ID<241 "
         "order by Order_By, Country_NameE";
}

// Compares the text exactly, so "01" selects nothing; nationalitySave turns the empty result into
// nullopt.
std::string nationalityColumn(const std::string& editedNationality) {
  if (editedNationality == "1") return "User_Country";
  if (editedNationality == "2") return "User_Citizenship";
  if (editedNationality == "3") return "User_Other_Citizenships";
  return "";
}

std::optional<std::string> nationalitySave(const std::string& editedNationality,
                                           const std::string& userId,
                                           const std::string& countryId) {
  auto id = sqlId(userId);
  auto country = sqlId(countryId);
  const std::string column = nationalityColumn(editedNationality);
  if (!id || !country || column.empty()) return std::nullopt;
  return "Update Users_Info set " + column + "=" + *country + " where User_ID=" + *id;
}

}  // namespace velk::statements
