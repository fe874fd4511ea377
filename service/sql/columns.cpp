/*
 * Holds the fixed tables that say which columns a statement may name and what kind of value each
 * one takes. Three tables are written out here, while the preference table is built at compile
 * time from the shared column list, so the two stay in step. Callers get a table from one of the
 * accessors and pass it to findColumn, whose entry supplies both the value rule and the spelling
 * to use.
 */
#include "service/sql/columns.h"

#include <array>

#include "service/sql/parser.h"
#include "shared/preference_columns.h"

namespace velk::service::sql {

namespace {

using V = ColumnValue;

constexpr std::array<AllowedColumn, 34> kAttributes = {{
    {"User_Gender", V::Code},
    {"User_Marital_Status", V::Code},
    {"User_Have_Kids", V::Flag},
    {"User_Want_Kids", V::Flag},
    {"User_Income", V::Code},
    {"User_Own_Business", V::Flag},
    {"User_Car", V::Flag},
    {"User_House", V::Flag},
    {"User_Education", V::Code},
    {"User_Smoking", V::Code},
    {"User_Religion", V::Code},
    {"User_Body_Type", V::Code},
    {"User_Hijab", V::Code},
    {"User_Wants_Hijab", V::Flag},
    {"User_Hairy", V::Flag},
    {"User_Belly", V::Code},
    {"User_Tattoo", V::Flag},
    {"User_Hair_Color", V::Code},
    {"User_Hair_Length", V::Code},
    {"User_Skin_Color", V::Code},
    {"User_Eye_Color", V::Code},
    {"User_Other_Nat_Accepted", V::Flag},
    {"User_Polygammy_Accepted", V::Flag},
    {"User_Misyar_Accepted", V::Flag},
    {"User_Mota7arrer", V::Code},
    {"User_Tidy", V::Code},
    {"User_Music", V::Flag},
    {"User_Movies", V::Flag},
    {"User_Books", V::Flag},
    {"User_News", V::Flag},
    {"User_Travel", V::Flag},
    {"User_Like_Pets", V::Flag},
    {"User_Walking", V::Flag},
    {"User_Fav_Color", V::Code},
}};

constexpr ColumnValue valueOf(preferences::ColumnKind kind) {
  switch (kind) {
    case preferences::ColumnKind::Code:
      return V::Code;
    case preferences::ColumnKind::Flag:
      return V::Flag;
    case preferences::ColumnKind::Bound:
      return V::Bound;
  }
  // Reached only for a value that none of the cases names; it is then held to the rule for codes.
  return V::Code;
}

// The columns the app's preference statements name, with what each may hold.
constexpr auto kPreferences = [] {
  // The size comes from the shared list, so a column added there gets an entry here without an
  // edit.
  std::array<AllowedColumn, preferences::kColumns.size()> columns{};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i] = {preferences::kColumns[i].name, valueOf(preferences::kColumns[i].kind)};
  }
  return columns;
}();

constexpr std::array<AllowedColumn, 15> kFreeText = {{
    {"User_Name", V::Text},
    {"User_Notes", V::Text},
    {"User_Birth_Year", V::NumericText},
    {"User_Job", V::Text},
    {"User_Height", V::NumericText},
    {"User_Weight", V::NumericText},
    {"User_Lower_Upper_Body", V::Text},
    {"User_Diseases", V::Text},
    {"User_Hamooleh", V::Text},
    {"User_Mathhab", V::Text},
    {"User_Clothing", V::Text},
    {"User_Which_Pets", V::Text},
    {"User_Sports", V::Text},
    {"User_Video_Games", V::Text},
    {"User_Food_Type", V::Text},
}};

constexpr std::array<AllowedColumn, 3> kNationality = {{
    {"User_Country", V::Code},
    {"User_Citizenship", V::Code},
    {"User_Other_Citizenships", V::Code},
}};

}  // namespace

// The span views an array with static storage, so it stays valid for the whole run; the same holds
// for the other three accessors.
std::span<const AllowedColumn> attributeColumns() {
  return kAttributes;
}
std::span<const AllowedColumn> preferenceColumns() {
  return kPreferences;
}
std::span<const AllowedColumn> freeTextColumns() {
  return kFreeText;
}
std::span<const AllowedColumn> nationalityColumns() {
  return kNationality;
}

// Scans in order and ignores ASCII case, so "user_gender" finds the entry spelled "User_Gender".
// The result points into the caller's list, not at a copy.
const AllowedColumn* findColumn(std::span<const AllowedColumn> list, std::string_view name) {
  for (const auto& c : list)
    if (sameName(c.name, name)) return &c;
  return nullptr;
}

}  // namespace velk::service::sql
