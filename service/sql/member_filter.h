// The two SQL fragments that travel inside the member-list request (`QueryValueMain`): the
// gender fragment (field 3) and the search filter (field 7). They are never pasted into a
// query: each is parsed by its own small grammar into typed conditions whose columns come
// from an allowlist, and the member-list query binds their values.
//
//   gender fragment := ""  |  AND a.User_Gender = 1  |  AND a.User_Gender = 2
//   search filter   := ""  |  condition { AND condition }
//   condition       := a.<pick column> = <digits>
//                    | a.User_Height >= <digits> | a.User_Height <= <digits>
//                    | a.User_Weight >= <digits> | a.User_Weight <= <digits>
//
// Keywords and names in any case, any white space between tokens (the app writes none
// inside a condition and one space around "And"); <pick column> is one of the 21 columns
// of the search screen; pick values are 0..2147483647, a longer bound counts as 2147483647.
// Anything else is refused whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/sql/statement_matcher.h"

namespace velk::service::sql {

struct Condition {
  enum class Op { Eq, Ge, Le };
  std::string column;  // Users_Info column, spelled as in the schema, without the "a."
  Op op = Op::Eq;
  long long value = 0;
};

// Longest filter accepted, in bytes (21 picks and 4 bounds need well under 1 KiB).
inline constexpr std::size_t kMaxFilterBytes = 4096;

std::optional<std::vector<Condition>> parseGenderFragment(std::string_view fragment,
                                                          std::string* whyNot);
std::optional<std::vector<Condition>> parseSearchFilter(std::string_view filter,
                                                        std::string* whyNot);

// Renders conditions for a query that reads Users_Info under `alias`, numbering parameters
// from `firstParam`: " AND a.User_Gender = ?5 AND a.User_Height >= ?6" (empty for no
// conditions), and appends their values to `params`.
std::string renderConditions(const std::vector<Condition>& conds, std::string_view alias,
                             int firstParam, std::vector<Param>& params);

}  // namespace velk::service::sql
