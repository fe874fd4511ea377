// Structural comparison of a parsed statement with a parsed shape template.
//
// A template is written in the same T-SQL subset as the statements, with #name standing
// for a number and $name for a text. Comparison is by meaning where the app's words allow
// more than one rendering: names and keywords in any case, conditions joined by AND (or OR)
// in any order, either side of = and <> (and a mirrored < > <= >=), select items and tables
// in any order (matched by reply key and alias), GROUP BY columns in any order, ORDER BY in
// the template's order (ASC optional), the date parts HOUR/hh and MINUTE/mi/n. Everything
// else must be the same: the same tables, aliases, columns, functions, fixed numbers and
// placeholders. A placeholder binds the literal it meets; a name used twice must meet equal
// literals both times.
#pragma once

#include <map>
#include <string>

#include "service/sql/parser.h"
#include "service/sql/statement_matcher.h"

namespace velk::service::sql {

// Placeholder name -> bound literal.
using Bindings = std::map<std::string, Param>;

// Largest number a #placeholder accepts: every id and code column is a 32-bit INTEGER.
inline constexpr long long kMaxNumber = 2147483647;

// Parses unsigned decimal digits into 0..kMaxNumber; false when out of range.
bool parseNumber(const std::string& digits, long long& out);

bool unifyExpr(const Expr& tmpl, const Expr& stmt, Bindings& b);
bool unifySelect(const Select& tmpl, const Select& stmt, Bindings& b);

}  // namespace velk::service::sql
