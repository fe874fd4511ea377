#include "service/sql/statement_matcher.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "service/sql/parser.h"
#include "service/sql/shapes.h"
#include "service/sql/unify.h"

namespace velk::service::sql {

namespace {

struct CompiledShape {
  const ShapeDef* def;
  std::vector<Statement> templates;
};

const std::vector<CompiledShape>& compiledShapes() {
  static const std::vector<CompiledShape> shapes = [] {
    std::vector<CompiledShape> out;
    for (const auto& def : shapeTable()) {
      CompiledShape c{&def, {}};
      for (const auto& text : def.templates) {
        std::string why;
        auto st = parseText(text, &why, /*templates=*/true);
        if (!st) std::abort();  // a broken template is a programming error; tests catch it
        c.templates.push_back(std::move(*st));
      }
      out.push_back(std::move(c));
    }
    return out;
  }();
  return shapes;
}

// "-12.3456" style decimals: optional sign, 1 to 3 digits, optional fraction of 1 to 12, and
// within [-limit, limit]. A stored position outside the range the member list accepts would
// make every later list of that member fail.
bool isDecimal(const std::string& s, double limit) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t intDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    ++i;
    if (++intDigits > 3) return false;
  }
  if (intDigits == 0) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::size_t frac = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ++i;
      ++frac;
    }
    if (frac == 0 || frac > 12) return false;
  }
  if (i != s.size()) return false;
  const double v = std::strtod(s.c_str(), nullptr);
  return v >= -limit && v <= limit;
}

// A whole number typed into a text field reaches us in codec form, where the digit groups
// "000" to "009" stand as "eb_eb_0" to "eb_eb_9" (a birth year 2005 is "2eb_eb_5"). Empty
// means "not given", stored as 0.
bool numericText(const std::string& text, long long& out) {
  std::string digits;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 6, "eb_eb_") == 0 && i + 6 < text.size() && text[i + 6] >= '0' &&
        text[i + 6] <= '9') {
      digits += "00";
      digits += text[i + 6];
      i += 7;
    } else {
      digits += text[i++];
    }
  }
  if (digits.empty()) {
    out = 0;
    return true;
  }
  return parseNumber(digits, out);
}

bool applyChecks(const ShapeDef& def, Bindings& b, std::string* why) {
  for (const auto& [slot, check] : def.checks) {
    auto it = b.find(slot);
    if (it == b.end()) continue;
    switch (check) {
      case SlotCheck::Flag:
        if (it->second.isText || it->second.number > 1) {
          if (why) *why = "flag must be 0 or 1";
          return false;
        }
        break;
      case SlotCheck::Latitude:
      case SlotCheck::Longitude:
        if (!it->second.isText ||
            !isDecimal(it->second.text, check == SlotCheck::Latitude ? 90.0 : 180.0)) {
          if (why) *why = "position must be a decimal number";
          return false;
        }
        b[slot + "_num"] = it->second;
        break;
    }
  }
  return true;
}

// Replaces each :name of `query` by ?N (one N per distinct name, in order of first use) and
// lists the parameters. :now is the derived current-time parameter.
bool compileQuery(const std::string& query, const Bindings& b, Match& m) {
  std::map<std::string, int> index;
  std::string out;
  for (std::size_t i = 0; i < query.size();) {
    if (query[i] != ':') {
      out += query[i++];
      continue;
    }
    std::size_t j = i + 1;
    while (j < query.size() &&
           (std::isalnum(static_cast<unsigned char>(query[j])) || query[j] == '_'))
      ++j;
    const std::string name = query.substr(i + 1, j - i - 1);
    auto it = index.find(name);
    if (it == index.end()) {
      const int n = static_cast<int>(m.params.size()) + 1;
      if (name == "now") {
        m.nowParam = n;
        m.params.push_back(Param{false, {}, 0});
      } else {
        auto bound = b.find(name);
        if (bound == b.end()) return false;
        m.params.push_back(bound->second);
      }
      it = index.emplace(name, n).first;
    }
    out += "?" + std::to_string(it->second);
    i = j;
  }
  m.query = std::move(out);
  return true;
}

bool unifyFixedSets(const std::vector<Assignment>& tmpl, const std::vector<Assignment>& stmt,
                    Bindings& b) {
  if (tmpl.size() != stmt.size()) return false;
  std::vector<bool> used(stmt.size(), false);
  for (const auto& ta : tmpl) {
    bool found = false;
    for (std::size_t j = 0; j < stmt.size() && !found; ++j) {
      if (used[j] || !sameName(ta.column, stmt[j].column)) continue;
      if (!unifyExpr(ta.value, stmt[j].value, b)) return false;
      used[j] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

// The value set in an allowlisted column, as a parameter of its kind; the reason when the
// value is not of that kind.
const char* pickValue(const AllowedColumn& col, const Expr& v, Param& p) {
  switch (col.value) {
    case ColumnValue::Code:
    case ColumnValue::Flag:
      if (v.kind != Expr::Kind::Number || !parseNumber(v.text, p.number) ||
          (col.value == ColumnValue::Flag && p.number > 1))
        return "value out of range";
      return nullptr;
    case ColumnValue::Bound:
      if (v.kind != Expr::Kind::Number) return "value out of range";
      if (!parseNumber(v.text, p.number)) p.number = kMaxNumber;
      return nullptr;
    case ColumnValue::Text:
      if (v.kind != Expr::Kind::Text) return "value must be a text";
      p.isText = true;
      p.text = v.text;
      return nullptr;
    case ColumnValue::NumericText:
      if (v.kind != Expr::Kind::Text || !numericText(v.text, p.number))
        return "value must be a whole number";
      return nullptr;
  }
  return "value out of range";
}

// SET list of a pick shape: distinct allowlisted columns with values of their kind. Builds
// "col = :pN, ..." with the allowlist's spelling and binds pN.
bool pickSets(const ShapeDef& def, const std::vector<Assignment>& sets, Bindings& b,
              std::vector<std::string>& columns, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (sets.empty() || sets.size() > def.maxPicks) return refuse("wrong number of columns");
  std::vector<const AllowedColumn*> seen;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const AllowedColumn* col = findColumn(def.pick, sets[i].column);
    if (!col) return refuse("column not allowed");
    if (std::find(seen.begin(), seen.end(), col) != seen.end()) return refuse("column set twice");
    seen.push_back(col);
    Param p;
    if (const char* reason = pickValue(*col, sets[i].value, p)) return refuse(reason);
    b["p" + std::to_string(i + 1)] = p;
    columns.emplace_back(col->name);
  }
  return true;
}

// The query of a pick shape: "UPDATE t SET c1 = :p1, ... WHERE <where>", or for an upsert
// shape (keyed by :me) an INSERT of the member's row that updates it when it exists.
std::string pickQuery(const ShapeDef& def, const std::string& table,
                      const std::vector<std::string>& columns) {
  std::string q;
  if (!def.upsert) {
    q = "UPDATE " + table + " SET ";
    for (std::size_t i = 0; i < columns.size(); ++i)
      q += (i ? ", " : "") + columns[i] + " = :p" + std::to_string(i + 1);
    return q + " WHERE " + def.query;
  }
  // Casts give PostgreSQL the parameter types that a SELECT list cannot infer.
  q = "INSERT INTO " + table + " (User_ID";
  for (const auto& c : columns) q += ", " + c;
  q += ") SELECT CAST(:me AS INTEGER)";
  for (std::size_t i = 0; i < columns.size(); ++i)
    q += ", CAST(:p" + std::to_string(i + 1) + " AS INTEGER)";
  q += " WHERE EXISTS (SELECT 1 FROM Users_Info WHERE User_ID = :me) ON CONFLICT (User_ID) DO "
       "UPDATE SET ";
  for (std::size_t i = 0; i < columns.size(); ++i)
    q += (i ? ", " : "") + columns[i] + " = excluded." + columns[i];
  return q;
}

std::optional<Match> tryShape(const CompiledShape& c, const Statement& st, std::string* why) {
  const ShapeDef& def = *c.def;
  for (const Statement& t : c.templates) {
    if (t.kind != st.kind) continue;
    Bindings b;
    std::string query = def.query;
    switch (st.kind) {
      case Statement::Kind::Select:
        if (!unifySelect(t.select, st.select, b)) continue;
        break;
      case Statement::Kind::Delete:
        if (!sameName(t.table, st.table) || !unifyExpr(*t.where, *st.where, b)) continue;
        break;
      case Statement::Kind::Update: {
        if (!sameName(t.table, st.table) || !unifyExpr(*t.where, *st.where, b)) continue;
        if (def.pick.empty()) {
          if (!unifyFixedSets(t.sets, st.sets, b)) continue;
        } else {
          std::vector<std::string> columns;
          if (!pickSets(def, st.sets, b, columns, why)) return std::nullopt;
          query = pickQuery(def, t.table, columns);
        }
        break;
      }
    }
    if (!applyChecks(def, b, why)) return std::nullopt;
    Match m;
    m.shape = def.name;
    m.seal = def.seal;
    m.returnsRows = st.kind == Statement::Kind::Select;
    if (auto me = b.find("me"); me != b.end() && !me->second.isText) m.member = me->second.number;
    if (!compileQuery(query, b, m)) std::abort();  // query names an unbound slot
    return m;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Match> match(Channel channel, std::string_view statement, std::string* whyNot) {
  std::string why;
  auto st = parseText(statement, &why);
  if (!st) {
    if (whyNot) *whyNot = why;
    return std::nullopt;
  }
  std::string shapeWhy;
  for (const auto& c : compiledShapes()) {
    if (c.def->channel != channel) continue;
    std::string thisWhy;
    if (auto m = tryShape(c, *st, &thisWhy)) return m;
    // "column not allowed" from one pick shape says less than any other shape's reason.
    if (!thisWhy.empty() && (shapeWhy.empty() || shapeWhy == "column not allowed"))
      shapeWhy = thisWhy;
  }
  if (whyNot) *whyNot = shapeWhy.empty() ? "not an allowed statement" : shapeWhy;
  return std::nullopt;
}

void fillNow(Match& m, long long unixSeconds) {
  if (m.nowParam > 0 && static_cast<std::size_t>(m.nowParam) <= m.params.size())
    m.params[m.nowParam - 1] = Param{false, {}, unixSeconds};
}

std::vector<std::string> shapeNames(Channel channel) {
  std::vector<std::string> out;
  for (const auto& def : shapeTable())
    if (def.channel == channel) out.push_back(def.name);
  return out;
}

}  // namespace velk::service::sql
