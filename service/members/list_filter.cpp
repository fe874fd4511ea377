/*
 * Turns the conditions read by the sql grammars into ListCondition values whose column and
 * operator can go into query text. Both parse functions pass the grammar's result straight to
 * convert, which checks the column names and spells out the operators.
 */
#include "service/members/list_filter.h"

#include <algorithm>
#include <cctype>

#include "service/sql/member_filter.h"

namespace velk::service {
namespace {

// The column goes into our query text, so besides the grammar's allowlist we insist on a plain
// identifier here as well.
bool plainIdentifier(const std::string& s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_';
  });
}

// A refusal by the grammar passes through with whyNot as the grammar left it. One column that
// fails the check refuses the whole list, so a caller never gets part of a filter. An empty list
// stays an empty list, distinct from nullopt.
std::optional<std::vector<ListCondition>> convert(std::optional<std::vector<sql::Condition>> conds,
                                                  std::string* whyNot) {
  if (!conds) return std::nullopt;
  std::vector<ListCondition> out;
  for (const auto& c : *conds) {
    if (!plainIdentifier(c.column)) {
      if (whyNot) *whyNot = "column not allowed";
      return std::nullopt;
    }
    const char* op = c.op == sql::Condition::Op::Eq   ? "="
                     : c.op == sql::Condition::Op::Ge ? ">="
                                                      : "<=";
    out.push_back({c.column, op, c.value});
  }
  return out;
}

}  // namespace

std::optional<std::vector<ListCondition>> parseGenderFragment(std::string_view text,
                                                              std::string* whyNot) {
  return convert(sql::parseGenderFragment(text, whyNot), whyNot);
}

std::optional<std::vector<ListCondition>> parseSearchFilter(std::string_view text,
                                                            std::string* whyNot) {
  return convert(sql::parseSearchFilter(text, whyNot), whyNot);
}

}  // namespace velk::service
