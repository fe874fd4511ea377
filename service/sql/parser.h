// Parser for the small T-SQL subset the app's statements (and the service's shape
// templates) are written in: one SELECT, UPDATE or DELETE, optionally followed by a single
// ";" and nothing else.
//
//   select  := SELECT [TOP n | TOP (n)] item {, item} FROM source {, source}
//              [WHERE cond] [GROUP BY expr {, expr}] [ORDER BY expr [ASC|DESC] {, ...}]
//   item    := expr [[AS] alias]          source := table [[AS] alias]
//   update  := UPDATE table SET column = expr {, column = expr} WHERE cond
//   delete  := DELETE [FROM] table WHERE cond
//   cond    := conj {OR conj}             conj := pred {AND pred}
//   pred    := ( cond ) | expr op expr | expr [NOT] IN ( select )
//   expr    := column | qualifier.column | number | 'text' | name ( args ) | COUNT(*)
//
// No other construct exists here (no JOIN, UNION, HAVING, NOT, arithmetic, variables), so
// anything outside the statements the app sends fails already at this step. Nested AND/OR
// are flattened, "!=" is "<>", and redundant parentheses around conditions disappear, so
// that the shape comparison sees one canonical tree.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/sql/tokenizer.h"

namespace velk::service::sql {

struct Select;

struct Expr {
  enum class Kind {
    Column,      // qualifier (may be empty) . name
    Number,      // text = digits
    Text,        // text = string content
    NumberSlot,  // template: #name
    TextSlot,    // template: $name
    Star,        // the * of COUNT(*)
    Call,        // name ( args )
    Compare,     // args[0] op args[1]
    And,
    Or,
    In,     // args[0] IN (sub)
    NotIn,  // args[0] NOT IN (sub)
  };
  Kind kind;
  std::string qualifier;  // Column
  std::string name;       // Column name, Call name, Compare operator
  std::string text;       // Number digits, Text content, slot name
  std::vector<Expr> args;
  std::shared_ptr<Select> sub;  // In / NotIn
};

struct SelectItem {
  Expr expr;
  std::string alias;  // empty when none was written
};

struct Source {
  std::string table;
  std::string alias;
};

struct OrderItem {
  Expr expr;
  bool descending = false;
};

struct Select {
  std::optional<std::string> top;  // digits
  std::vector<SelectItem> items;
  std::vector<Source> sources;
  std::optional<Expr> where;
  std::vector<Expr> groupBy;
  std::vector<OrderItem> orderBy;
};

struct Assignment {
  std::string column;
  Expr value;
};

struct Statement {
  enum class Kind { Select, Update, Delete };
  Kind kind;
  Select select;                 // Kind::Select
  std::string table;             // Update / Delete
  std::vector<Assignment> sets;  // Update
  std::optional<Expr> where;     // Update / Delete (always present there)
};

// Parses a token list. On failure returns nullopt and a short reason in `whyNot`.
std::optional<Statement> parse(const std::vector<Token>& tokens, std::string* whyNot);

// Tokenizes and parses in one step.
std::optional<Statement> parseText(std::string_view text, std::string* whyNot,
                                   bool templates = false);

// ASCII case-insensitive comparison of names and keywords.
bool sameName(std::string_view a, std::string_view b);

}  // namespace velk::service::sql
