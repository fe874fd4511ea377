/*
 * Walks a template and a statement side by side and collects the literals that the placeholders
 * meet. unifySelect pairs up the clauses and hands the expressions to unifyExpr, which goes back
 * to unifySelect for the subquery of an IN. One Bindings map is passed through the whole walk, so
 * a name is held to the same literal everywhere, subqueries included. After a false result the map
 * may hold bindings from the parts that did match; where several pairings are tried, each attempt
 * works on a copy.
 */
#include "service/sql/unify.h"

#include <vector>

namespace velk::service::sql {

namespace {

// try_emplace leaves an existing entry alone, so a repeated name is compared with its first
// literal. Numbers are compared by value: #me meeting 7 and then 007 agrees, 7 and then 8 does
// not.
bool bindSlot(const std::string& name, Param value, Bindings& b) {
  auto [it, inserted] = b.try_emplace(name, value);
  if (inserted) return true;
  const Param& old = it->second;
  return old.isText == value.isText && old.text == value.text && old.number == value.number;
}

// The date parts the app's functions use, with their T-SQL abbreviations.
std::string datePart(const Expr& e) {
  // A date part arrives from the parser as a column without qualifier. The empty result means that
  // it is no known part, and unifyExpr refuses the call.
  if (e.kind != Expr::Kind::Column || !e.qualifier.empty()) return {};
  if (sameName(e.name, "hour") || sameName(e.name, "hh")) return "hour";
  if (sameName(e.name, "minute") || sameName(e.name, "mi") || sameName(e.name, "n"))
    return "minute";
  return {};
}

bool isDateFunction(const std::string& name) {
  return sameName(name, "datepart") || sameName(name, "dateadd") || sameName(name, "datediff");
}

// Gives the operator that keeps the meaning when the two sides change places: 5 > a is a < 5.
std::string mirrored(const std::string& op) {
  if (op == "<") return ">";
  if (op == ">") return "<";
  if (op == "<=") return ">=";
  if (op == ">=") return "<=";
  return op;  // = and <>
}

// Matches every template element with a distinct statement element, in any order. The
// bindings of the successful assignment are kept; failed attempts leave no trace.
template <typename T, typename F>
bool unifyAnyOrder(const std::vector<T>& tmpl, const std::vector<T>& stmt, Bindings& b,
                   F&& unifyOne) {
  // With equal sizes, giving each template element its own partner also uses up the whole
  // statement, so no extra condition can remain unmatched. Two empty lists match.
  if (tmpl.size() != stmt.size()) return false;
  std::vector<bool> used(stmt.size(), false);
  // Backtracking search; the lambda receives itself as self in order to recurse. For the template
  // a=#x AND a=1 and the statement a=1 AND a=2, #x first takes 1, the remaining a=1 does not fit
  // a=2, the choice is undone, and #x takes 2.
  auto step = [&](auto& self, std::size_t i, Bindings& cur) -> bool {
    if (i == tmpl.size()) return true;
    for (std::size_t j = 0; j < stmt.size(); ++j) {
      if (used[j]) continue;
      Bindings trial = cur;
      if (!unifyOne(tmpl[i], stmt[j], trial)) continue;
      used[j] = true;
      if (self(self, i + 1, trial)) {
        cur = std::move(trial);
        return true;
      }
      used[j] = false;
    }
    return false;
  };
  return step(step, 0, b);
}

// An item with neither alias nor column name, such as a bare count(*), has an empty key.
std::string itemKey(const SelectItem& it) {
  if (!it.alias.empty()) return it.alias;
  if (it.expr.kind == Expr::Kind::Column) return it.expr.name;
  return {};
}

std::string sourceKey(const Source& s) {
  return s.alias.empty() ? s.table : s.alias;
}

}  // namespace

bool parseNumber(const std::string& digits, long long& out) {
  if (digits.empty()) return false;
  long long v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checked after every digit, so v stays far below the limit of long long however many digits
    // follow. out is written only on success.
    if (v > kMaxNumber) return false;
  }
  out = v;
  return true;
}

// The template's kind picks the case. A placeholder accepts only a literal of its own type, not a
// column or a call.
bool unifyExpr(const Expr& t, const Expr& s, Bindings& b) {
  switch (t.kind) {
    case Expr::Kind::NumberSlot: {
      long long v = 0;
      if (s.kind != Expr::Kind::Number || !parseNumber(s.text, v)) return false;
      return bindSlot(t.text, Param{false, {}, v}, b);
    }
    case Expr::Kind::TextSlot:
      if (s.kind != Expr::Kind::Text) return false;
      return bindSlot(t.text, Param{true, s.text, 0}, b);
    case Expr::Kind::Number: {
      long long tv = 0, sv = 0;
      return s.kind == Expr::Kind::Number && parseNumber(t.text, tv) && parseNumber(s.text, sv) &&
             tv == sv;
    }
    case Expr::Kind::Text:
      return s.kind == Expr::Kind::Text && s.text == t.text;
    case Expr::Kind::Star:
      return s.kind == Expr::Kind::Star;
    case Expr::Kind::Column:
      return s.kind == Expr::Kind::Column && sameName(t.qualifier, s.qualifier) &&
             sameName(t.name, s.name);
    case Expr::Kind::Call: {
      if (s.kind != Expr::Kind::Call || !sameName(t.name, s.name) || t.args.size() != s.args.size())
        return false;
      std::size_t first = 0;
      // The first argument is compared as a date part, since as columns hh and hour would differ.
      // The index into s.args is valid because the argument counts were found equal above.
      if (isDateFunction(t.name) && !t.args.empty()) {
        const std::string part = datePart(t.args[0]);
        if (part.empty() || part != datePart(s.args[0])) return false;
        first = 1;
      }
      for (std::size_t i = first; i < t.args.size(); ++i)
        if (!unifyExpr(t.args[i], s.args[i], b)) return false;
      return true;
    }
    case Expr::Kind::Compare: {
      if (s.kind != Expr::Kind::Compare) return false;
      if (s.name == t.name) {
        // The first operand may bind a name before the second fails; the copy keeps that out of
        // the mirrored attempt below. For the template a=#x and the statement 5=a, the direct
        // attempt fails and the mirrored one binds 5.
        Bindings trial = b;
        if (unifyExpr(t.args[0], s.args[0], trial) && unifyExpr(t.args[1], s.args[1], trial)) {
          b = std::move(trial);
          return true;
        }
      }
      if (mirrored(s.name) == t.name) {
        Bindings trial = b;
        if (unifyExpr(t.args[0], s.args[1], trial) && unifyExpr(t.args[1], s.args[0], trial)) {
          b = std::move(trial);
          return true;
        }
      }
      return false;
    }
    case Expr::Kind::And:
    case Expr::Kind::Or:
      return s.kind == t.kind && unifyAnyOrder(t.args, s.args, b, unifyExpr);
    case Expr::Kind::In:
    case Expr::Kind::NotIn:
      return s.kind == t.kind && unifyExpr(t.args[0], s.args[0], b) && t.sub && s.sub &&
             unifySelect(*t.sub, *s.sub, b);
  }
  return false;
}

bool unifySelect(const Select& t, const Select& s, Bindings& b) {
  if (t.top.has_value() != s.top.has_value()) return false;
  if (t.top) {
    long long tv = 0, sv = 0;
    if (!parseNumber(*t.top, tv) || !parseNumber(*s.top, sv) || tv != sv) return false;
  }
  // Items pair up by reply key and tables by alias, so both must be unambiguous in the
  // statement; the template's are by construction.
  if (t.items.size() != s.items.size() || t.sources.size() != s.sources.size()) return false;
  for (const auto& ti : t.items) {
    // The inner loop runs on after a hit so that a second item with the same key is noticed.
    const SelectItem* found = nullptr;
    for (const auto& si : s.items) {
      if (!sameName(itemKey(ti), itemKey(si))) continue;
      if (found) return false;  // the same reply key twice
      found = &si;
    }
    if (!found || !unifyExpr(ti.expr, found->expr, b)) return false;
  }
  for (const auto& ts : t.sources) {
    const Source* found = nullptr;
    for (const auto& ss : s.sources) {
      if (!sameName(sourceKey(ts), sourceKey(ss))) continue;
      if (found) return false;  // the same alias twice
      found = &ss;
    }
    if (!found || !sameName(ts.table, found->table)) return false;
  }
  if (t.where.has_value() != s.where.has_value()) return false;
  if (t.where && !unifyExpr(*t.where, *s.where, b)) return false;
  if (!unifyAnyOrder(t.groupBy, s.groupBy, b, unifyExpr)) return false;
  if (t.orderBy.size() != s.orderBy.size()) return false;
  // Sort keys are compared position by position, because their order changes the result.
  for (std::size_t i = 0; i < t.orderBy.size(); ++i) {
    if (t.orderBy[i].descending != s.orderBy[i].descending) return false;
    if (!unifyExpr(t.orderBy[i].expr, s.orderBy[i].expr, b)) return false;
  }
  return true;
}

}  // namespace velk::service::sql
