/*
 * Turns the two filter fragments of a member-list request into typed conditions and renders those
 * as SQL with numbered parameters. Both parsers cut the text into tokens under a length limit and
 * read each five-token condition through the same helper, which takes the column spelling from an
 * allowlist. Only that spelling, fixed operators, parameter numbers and the caller's alias reach
 * the SQL; the values go into the parameter list.
 */
#include "service/sql/member_filter.h"

#include <array>

#include "service/sql/parser.h"
#include "service/sql/tokenizer.h"
#include "service/sql/unify.h"
#include "shared/preference_columns.h"

namespace velk::service::sql {

namespace {

// The search screen's pick columns (compared with "="): the picks of the partner preferences.
constexpr auto kPickColumns = [] {
  // Relies on the shared list keeping its pick columns first: only the leading kPickColumnCount
  // entries are taken.
  std::array<std::string_view, preferences::kPickColumnCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = preferences::kColumns[i].name;
  return names;
}();
// The bound columns (compared with ">=" and "<=").
constexpr std::array<std::string_view, 2> kBoundColumns = {"User_Height", "User_Weight"};

// Repeated columns are not refused, so this cap, not the number of known columns, bounds a filter.
constexpr std::size_t kMaxConditions = 64;

std::nullopt_t fail(std::string* whyNot, const char* reason) {
  if (whyNot) *whyNot = reason;
  return std::nullopt;
}

bool isWord(const Token& t, const char* w) {
  return t.kind == TokenKind::Word && !t.quotedWord && sameName(t.text, w);
}
bool isOp(const Token& t, const char* op) {
  return t.kind == TokenKind::Op && t.text == op;
}

// Reads "a . <column> <op> <digits>" at tokens[i], advancing i.
bool condition(const std::vector<Token>& t, std::size_t& i, Condition& out, std::string* why) {
  // The length test comes first so that the reads up to i + 4 stay inside the vector. On failure i
  // is left where it was.
  if (i + 5 > t.size() || !isWord(t[i], "a") || !isOp(t[i + 1], ".") ||
      t[i + 2].kind != TokenKind::Word || t[i + 3].kind != TokenKind::Op ||
      t[i + 4].kind != TokenKind::Number) {
    fail(why, "malformed condition");
    return false;
  }
  const std::string& col = t[i + 2].text;
  const std::string& op = t[i + 3].text;
  if (op == "=") {
    out.op = Condition::Op::Eq;
    const std::string_view* found = nullptr;
    for (const auto& c : kPickColumns)
      if (sameName(c, col)) found = &c;
    if (!found) {
      fail(why, "column not allowed");
      return false;
    }
    // Keeps the allowlist's spelling, not the sender's, because this string is later written into
    // SQL.
    out.column = std::string(*found);
  } else if (op == ">=" || op == "<=") {
    out.op = op == ">=" ? Condition::Op::Ge : Condition::Op::Le;
    const std::string_view* found = nullptr;
    for (const auto& c : kBoundColumns)
      if (sameName(c, col)) found = &c;
    if (!found) {
      fail(why, "column not allowed");
      return false;
    }
    out.column = std::string(*found);
  } else {
    fail(why, "operator not allowed");
    return false;
  }
  if (!parseNumber(t[i + 4].text, out.value)) {
    // A bound is whatever run of digits the member typed; a refused filter would stay in
    // the app and break every list load until the search screen is opened again, so a
    // bound beyond any height or weight compares as the largest number.
    if (out.op == Condition::Op::Eq) {
      fail(why, "number out of range");
      return false;
    }
    out.value = kMaxNumber;
  }
  i += 5;
  return true;
}

std::optional<std::vector<Token>> tokens(std::string_view text, std::string* why) {
  // Checked before tokenizing, so an oversized text is refused without being scanned.
  if (text.size() > kMaxFilterBytes) return fail(why, "filter too long");
  return tokenize(text, why);
}

}  // namespace

std::optional<std::vector<Condition>> parseGenderFragment(std::string_view fragment,
                                                          std::string* whyNot) {
  auto t = tokens(fragment, whyNot);
  if (!t) return std::nullopt;
  std::vector<Condition> out;
  if (t->empty()) return out;
  if (!isWord((*t)[0], "and")) return fail(whyNot, "malformed gender fragment");
  std::size_t i = 1;
  Condition c;
  if (!condition(*t, i, c, whyNot)) return std::nullopt;
  // All tokens must be used up by now, so a second condition after the gender is refused, as is a
  // value other than 1 or 2.
  if (i != t->size() || c.column != "User_Gender" || c.op != Condition::Op::Eq ||
      (c.value != 1 && c.value != 2))
    return fail(whyNot, "malformed gender fragment");
  out.push_back(std::move(c));
  return out;
}

std::optional<std::vector<Condition>> parseSearchFilter(std::string_view filter,
                                                        std::string* whyNot) {
  auto t = tokens(filter, whyNot);
  if (!t) return std::nullopt;
  std::vector<Condition> out;
  std::size_t i = 0;
  while (i < t->size()) {
    // AND belongs between conditions only: a leading one fails as a malformed condition, and a
    // trailing one leaves too few tokens for the condition that must follow.
    if (!out.empty()) {
      if (!isWord((*t)[i], "and")) return fail(whyNot, "conditions must be joined by AND");
      ++i;
    }
    if (out.size() >= kMaxConditions) return fail(whyNot, "too many conditions");
    Condition c;
    if (!condition(*t, i, c, whyNot)) return std::nullopt;
    out.push_back(std::move(c));
  }
  return out;
}

// Values are appended in the order their placeholders are numbered: with firstParam 5, two
// conditions give ?5 and ?6. For ?N to be the Nth entry of `params`, firstParam must be
// params.size() + 1 on entry.
std::string renderConditions(const std::vector<Condition>& conds, std::string_view alias,
                             int firstParam, std::vector<Param>& params) {
  std::string sql;
  int n = firstParam;
  for (const auto& c : conds) {
    sql += " AND ";
    sql += alias;
    sql += ".";
    sql += c.column;
    sql += c.op == Condition::Op::Eq ? " = ?" : c.op == Condition::Op::Ge ? " >= ?" : " <= ?";
    sql += std::to_string(n++);
    params.push_back(Param{false, {}, c.value});
  }
  return sql;
}

}  // namespace velk::service::sql
