// The two SQL fragments of the member-list request, read by their own small grammars (no SQL
// from the request ever reaches the database): the gender fragment (" And a.User_Gender=2")
// and the search filter ("a.User_Religion=1 And a.User_Height>=170 ...").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service {

struct ListCondition {
  std::string column;  // a Users_Info column from the allowlist, e.g. "User_Height"
  std::string op;      // "=", ">=" or "<="
  long long value = 0;
};

// nullopt (with a short reason) when the text is not of the grammar; an empty list for "".
std::optional<std::vector<ListCondition>> parseGenderFragment(std::string_view text,
                                                              std::string* whyNot);
std::optional<std::vector<ListCondition>> parseSearchFilter(std::string_view text,
                                                            std::string* whyNot);

}  // namespace velk::service
