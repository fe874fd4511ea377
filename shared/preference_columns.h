#pragma once
// The partner-preference columns of Users_Info2, as the app's statements name them and as
// velk-service accepts them: one list for both sides, so that a column added here is both sent
// and allowed. The first kPickColumnCount are picks (a lookup code or a yes/no answer, compared
// with "=" in a member search); the last four are the height and weight ranges.
#include <array>
#include <cstddef>
#include <string_view>

namespace velk::preferences {

enum class ColumnKind {
  Code,   // a lookup code
  Flag,   // 0 or 1
  Bound,  // a number the member typed, the low or high end of a range
};

struct Column {
  std::string_view name;
  ColumnKind kind;
};

inline constexpr std::size_t kPickColumnCount = 21;

inline constexpr std::array<Column, 25> kColumns = {{
    {"User_Gender", ColumnKind::Code},
    {"User_Marital_Status", ColumnKind::Code},
    {"User_Have_Kids", ColumnKind::Flag},
    {"User_Want_Kids", ColumnKind::Flag},
    {"User_Income", ColumnKind::Code},
    {"User_Own_Business", ColumnKind::Flag},
    {"User_Car", ColumnKind::Flag},
    {"User_House", ColumnKind::Flag},
    {"User_Education", ColumnKind::Code},
    {"User_Smoking", ColumnKind::Code},
    {"User_Religion", ColumnKind::Code},
    {"User_Hijab", ColumnKind::Code},
    {"User_Belly", ColumnKind::Code},
    {"User_Tattoo", ColumnKind::Flag},
    {"User_Skin_Color", ColumnKind::Code},
    {"User_Other_Nat_Accepted", ColumnKind::Flag},
    {"User_Polygammy_Accepted", ColumnKind::Flag},
    {"User_Misyar_Accepted", ColumnKind::Flag},
    {"User_Mota7arrer", ColumnKind::Code},
    {"User_Tidy", ColumnKind::Code},
    {"User_Like_Pets", ColumnKind::Flag},
    {"User_Height1", ColumnKind::Bound},
    {"User_Height2", ColumnKind::Bound},
    {"User_Weight1", ColumnKind::Bound},
    {"User_Weight2", ColumnKind::Bound},
}};

static_assert(kPickColumnCount <= kColumns.size());

}  // namespace velk::preferences
