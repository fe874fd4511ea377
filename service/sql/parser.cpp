/*
 * Parses a token list into a syntax tree for one select, update or delete by recursive descent.
 * Each grammar rule is a method that reads from a shared position, moves it past what it accepted
 * and returns false on the first mismatch, which ends the whole parse. Conditions go from cond
 * (OR) through conj (AND) to pred (one comparison, IN or group) and expr (one operand), and it is
 * this chain that gives AND its tighter binding. Nesting depth and list lengths are capped, so
 * hostile or broken input cannot drive the recursion without limit.
 */
#include "service/sql/parser.h"

#include <array>
#include <iterator>
#include <string_view>
#include <unordered_set>

namespace velk::service::sql {

namespace {

// Words that never stand for a table, column or alias when written bare. Anything that could
// start another clause or statement is here, so that "x union select" or "t a join b" cannot
// slip through as an alias.
constexpr std::string_view kReserved[] = {
    "select",    "top",     "from",     "where",  "and",     "or",         "not",      "in",
    "group",     "by",      "order",    "asc",    "desc",    "as",         "update",   "set",
    "delete",    "union",   "join",     "on",     "having",  "into",       "values",   "insert",
    "exec",      "execute", "drop",     "create", "alter",   "is",         "null",     "like",
    "between",   "case",    "when",     "then",   "else",    "end",        "exists",   "all",
    "any",       "some",    "distinct", "with",   "declare", "go",         "truncate", "merge",
    "grant",     "over",    "cross",    "inner",  "outer",   "left",       "right",    "full",
    "intersect", "except",  "limit",    "offset", "waitfor", "openrowset", "output",   "escape",
    "collate",   "percent", "ties",     "option", "for",     "browse",     "shutdown", "kill",
};

// Must equal the length of the longest entry above: it sizes the lower-casing buffer, and longer
// words are taken as not reserved without a lookup. A longer keyword added without raising it
// would never be recognized.
constexpr std::size_t kLongestReserved = 10;  // "openrowset"

// Parentheses, subselects and call arguments each add one level. Depth 12 is still accepted and 13
// is refused, which bounds the use of the call stack.
constexpr int kMaxDepth = 12;
constexpr std::size_t kMaxListItems = 64;

// Good for one call of statement(), since the position and the failure flag are never reset. There
// is no backtracking: after a failure the position stays where it stopped, so a rule must decide
// by looking ahead before it consumes anything optional.
class Parser {
 public:
  // Keywords are classified once per token here, so the name checks made during parsing are plain
  // lookups by index.
  Parser(const std::vector<Token>& t, std::string* why) : toks_(t), why_(why) {
    reserved_.reserve(t.size());
    for (const auto& tok : t) reserved_.push_back(isReservedWord(tok));
  }

  std::optional<Statement> statement() {
    Statement st{};
    if (isKeyword("select")) {
      st.kind = Statement::Kind::Select;
      if (!select(st.select, 0)) return std::nullopt;
    } else if (isKeyword("update")) {
      st.kind = Statement::Kind::Update;
      if (!update(st)) return std::nullopt;
    } else if (isKeyword("delete")) {
      st.kind = Statement::Kind::Delete;
      if (!deleteStmt(st)) return std::nullopt;
    } else {
      return failOpt("not a select, update or delete");
    }
    // One closing semicolon is allowed; after it every token must have been used. "delete from t
    // where a = 1 ; x" is refused as more than one statement, and the same text without the
    // semicolon as unexpected text.
    if (isOp(";")) ++pos_;
    if (pos_ != toks_.size()) {
      const bool afterSemicolon =
          pos_ > 0 && toks_[pos_ - 1].kind == TokenKind::Op && toks_[pos_ - 1].text == ";";
      return failOpt(afterSemicolon || isOp(";") ? "more than one statement"
                                                 : "unexpected text after the statement");
    }
    return st;
  }

 private:
  // Null past the last token, so the checks built on it simply answer no at the end of the input.
  const Token* peek(std::size_t ahead = 0) const {
    return pos_ + ahead < toks_.size() ? &toks_[pos_ + ahead] : nullptr;
  }
  bool isOp(const char* op, std::size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && t->kind == TokenKind::Op && t->text == op;
  }
  bool isKeyword(const char* kw, std::size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && t->kind == TokenKind::Word && !t->quotedWord && sameName(t->text, kw);
  }
  // A quoted word is never reserved, so a table or column may carry a keyword's name if it is
  // quoted. The length test also protects the fixed buffer below, which is written without a
  // further check.
  static bool isReservedWord(const Token& t) {
    if (t.kind != TokenKind::Word || t.quotedWord || t.text.size() > kLongestReserved) return false;
    // The set holds views into kReserved, which has static storage, and is built once on the first
    // call that gets here.
    static const std::unordered_set<std::string_view> words(std::begin(kReserved),
                                                            std::end(kReserved));
    char lower[kLongestReserved];
    for (std::size_t i = 0; i < t.text.size(); ++i) {
      const char c = t.text[i];
      lower[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    return words.contains(std::string_view(lower, t.text.size()));
  }
  bool reservedAt(std::size_t at) const { return at < reserved_.size() && reserved_[at]; }
  // A bare or quoted name that is not a keyword.
  bool isName(std::size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && t->kind == TokenKind::Word && !reservedAt(pos_ + ahead);
  }
  // Keeps the first reason only: the rule that met the bad token reports it, and callers further
  // out cannot replace it with something vaguer. Returning false lets a rule fail in one
  // statement.
  bool fail(const char* reason) {
    if (why_ && !failed_) *why_ = reason;
    failed_ = true;
    return false;
  }
  std::nullopt_t failOpt(const char* reason) {
    fail(reason);
    return std::nullopt;
  }
  bool expectOp(const char* op) {
    if (!isOp(op)) return fail("unexpected token");
    ++pos_;
    return true;
  }
  bool expectKeyword(const char* kw) {
    if (!isKeyword(kw)) return fail("unexpected token");
    ++pos_;
    return true;
  }
  bool name(std::string& out) {
    if (!isName()) return fail("expected a name");
    out = toks_[pos_++].text;
    return true;
  }

  // SELECT [TOP n] items FROM sources [WHERE cond] [GROUP BY exprs] [ORDER BY items].
  bool select(Select& s, int depth) {
    // A subselect comes back through here with a greater depth, so this check also limits IN
    // inside IN.
    if (depth > kMaxDepth) return fail("nested too deeply");
    if (!expectKeyword("select") || !top(s)) return false;
    if (!list(s.items, "too many items",
              [&](SelectItem& item) { return expr(item.expr, depth) && alias(item.alias); }))
      return false;
    if (!expectKeyword("from")) return false;
    if (!list(s.sources, "too many tables",
              [&](Source& src) { return name(src.table) && alias(src.alias); }))
      return false;
    if (isKeyword("where")) {
      ++pos_;
      Expr c;
      if (!cond(c, depth)) return false;
      s.where = std::move(c);
    }
    if (isKeyword("group")) {
      ++pos_;
      if (!expectKeyword("by") ||
          !list(s.groupBy, "too many items", [&](Expr& e) { return expr(e, depth); }))
        return false;
    }
    if (isKeyword("order")) {
      ++pos_;
      if (!expectKeyword("by") || !list(s.orderBy, "too many items", [&](OrderItem& o) {
            return expr(o.expr, depth) && direction(o);
          }))
        return false;
    }
    return true;
  }

  // TOP n or TOP (n), if there.
  bool top(Select& s) {
    if (!isKeyword("top")) return true;
    ++pos_;
    const bool paren = isOp("(");
    if (paren) ++pos_;
    const Token* t = peek();
    if (!t || t->kind != TokenKind::Number) return fail("TOP needs a number");
    // Stored as the token's text; its range is not checked here. A slot token is not accepted in
    // this place.
    s.top = t->text;
    ++pos_;
    return !paren || expectOp(")");
  }

  // [AS] name after an item or a table, if there.
  bool alias(std::string& out) {
    if (isKeyword("as")) {
      ++pos_;
      return name(out);
    }
    // A bare alias is optional, and the reserved list is what ends it: in "from t where" the word
    // "where" is no name, so the alias is left alone and the clause is read next.
    if (isName()) out = toks_[pos_++].text;
    return true;
  }

  // ASC or DESC after an order item, if there.
  bool direction(OrderItem& o) {
    // ASC is consumed without setting anything, so it gives the same tree as no direction at all.
    if (isKeyword("asc")) {
      ++pos_;
    } else if (isKeyword("desc")) {
      ++pos_;
      o.descending = true;
    }
    return true;
  }

  // One or more comma-separated items, each read by `item`, at most kMaxListItems.
  template <typename T, typename ReadItem>
  bool list(std::vector<T>& out, const char* tooMany, ReadItem item) {
    // The cap is tested before each item is read, so the 65th is refused. In the loop condition
    // ++pos_ is there to step over the comma; its value is at least 1, so it never ends the loop.
    // A trailing comma makes the next item fail.
    do {
      if (out.size() >= kMaxListItems) return fail(tooMany);
      T next;
      if (!item(next)) return false;
      out.push_back(std::move(next));
    } while (isOp(",") && ++pos_);
    return true;
  }

  // The WHERE clause is mandatory, so a statement that would change every row for lack of one is
  // refused. Assigned values are read by expr, which has no rule for comparisons or subselects.
  bool update(Statement& st) {
    if (!expectKeyword("update") || !name(st.table) || !expectKeyword("set")) return false;
    do {
      if (st.sets.size() >= kMaxListItems) return fail("too many assignments");
      Assignment a;
      if (!name(a.column) || !expectOp("=") || !expr(a.value, 0)) return false;
      st.sets.push_back(std::move(a));
    } while (isOp(",") && ++pos_);
    if (!isKeyword("where")) return fail("update without where");
    ++pos_;
    Expr c;
    if (!cond(c, 0)) return false;
    st.where = std::move(c);
    return true;
  }

  // FROM may be left out, but WHERE may not, as for updates.
  bool deleteStmt(Statement& st) {
    if (!expectKeyword("delete")) return false;
    if (isKeyword("from")) ++pos_;
    if (!name(st.table)) return false;
    if (!isKeyword("where")) return fail("delete without where");
    ++pos_;
    Expr c;
    if (!cond(c, 0)) return false;
    st.where = std::move(c);
    return true;
  }

  // Splices a part of the same kind into its parent, so grouping that changes nothing leaves no
  // trace: "(a = 1 and b = 2) and c = 3" becomes one And with three arguments. A part of another
  // kind is kept as a single argument.
  static void append(Expr& into, Expr&& part) {
    if (part.kind == into.kind) {
      for (auto& a : part.args) into.args.push_back(std::move(a));
    } else {
      into.args.push_back(std::move(part));
    }
  }

  // Reads conditions joined by OR. A lone one is passed through without an Or node around it. "a =
  // 1 or b = 2 and c = 3" gives an Or of a = 1 and an And of the other two, because conj takes the
  // whole AND run first.
  bool cond(Expr& out, int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    Expr first;
    if (!conj(first, depth)) return false;
    if (!isKeyword("or")) {
      out = std::move(first);
      return true;
    }
    Expr any{Expr::Kind::Or};
    append(any, std::move(first));
    while (isKeyword("or")) {
      ++pos_;
      if (any.args.size() >= kMaxListItems) return fail("too many conditions");
      Expr next;
      if (!conj(next, depth)) return false;
      append(any, std::move(next));
    }
    out = std::move(any);
    return true;
  }

  // Reads predicates joined by AND, and likewise passes a lone one through unwrapped.
  bool conj(Expr& out, int depth) {
    Expr first;
    if (!pred(first, depth)) return false;
    if (!isKeyword("and")) {
      out = std::move(first);
      return true;
    }
    Expr all{Expr::Kind::And};
    append(all, std::move(first));
    while (isKeyword("and")) {
      ++pos_;
      if (all.args.size() >= kMaxListItems) return fail("too many conditions");
      Expr next;
      if (!pred(next, depth)) return false;
      append(all, std::move(next));
    }
    out = std::move(all);
    return true;
  }

  // A leading parenthesis is read as a grouped condition, so an operand in parentheses, as in "(a)
  // = 1", is refused: inside the group a comparison is expected.
  bool pred(Expr& out, int depth) {
    if (isOp("(")) {
      ++pos_;
      if (!cond(out, depth + 1)) return false;
      return expectOp(")");
    }
    Expr lhs;
    if (!expr(lhs, depth)) return false;
    bool negated = false;
    // NOT is accepted only directly before IN, hence the look at two tokens. Only NOT is consumed
    // here, and the next check takes IN for both forms.
    if (isKeyword("not") && isKeyword("in", 1)) {
      negated = true;
      ++pos_;
    }
    if (isKeyword("in")) {
      ++pos_;
      if (!expectOp("(")) return false;
      auto sub = std::make_shared<Select>();
      // Only a subselect may stand in the parentheses; a list of values such as "in (1, 2)" fails
      // on the missing SELECT.
      if (!select(*sub, depth + 1)) return false;
      if (!expectOp(")")) return false;
      out = Expr{negated ? Expr::Kind::NotIn : Expr::Kind::In};
      out.args.push_back(std::move(lhs));
      out.sub = std::move(sub);
      return true;
    }
    const Token* t = peek();
    static constexpr std::array kOps = {"=", "<>", "<", ">", "<=", ">="};
    if (t && t->kind == TokenKind::Op) {
      for (const char* op : kOps) {
        if (t->text == op) {
          ++pos_;
          Expr rhs;
          if (!expr(rhs, depth)) return false;
          out = Expr{Expr::Kind::Compare};
          // The operator's spelling is kept in `name`, with the left operand first and the right
          // one second in `args`.
          out.name = op;
          out.args.push_back(std::move(lhs));
          out.args.push_back(std::move(rhs));
          return true;
        }
      }
    }
    return fail("expected a comparison");
  }

  // Reads one operand: a literal, a slot, a column or a function call. There is no arithmetic, so
  // whatever follows the operand is left to the calling rule.
  bool expr(Expr& out, int depth) {
    if (depth > kMaxDepth) return fail("nested too deeply");
    const Token* t = peek();
    if (!t) return fail("unexpected end");
    switch (t->kind) {
      case TokenKind::Number:
        out = Expr{Expr::Kind::Number};
        out.text = t->text;
        ++pos_;
        return true;
      case TokenKind::String:
        out = Expr{Expr::Kind::Text};
        out.text = t->text;
        ++pos_;
        return true;
      case TokenKind::NumberSlot:
        out = Expr{Expr::Kind::NumberSlot};
        out.text = t->text;
        ++pos_;
        return true;
      case TokenKind::TextSlot:
        out = Expr{Expr::Kind::TextSlot};
        out.text = t->text;
        ++pos_;
        return true;
      case TokenKind::Op:
        return fail("unexpected token");
      case TokenKind::Word:
        break;
    }
    // Tested before the call form, so a reserved word cannot serve as a function name either:
    // "left(" is refused.
    if (reservedAt(pos_)) return fail("unexpected keyword");
    // Only a bare word can start a call; a quoted one before a parenthesis is read as a column.
    if (!t->quotedWord && isOp("(", 1)) {
      out = Expr{Expr::Kind::Call};
      out.name = t->text;
      pos_ += 2;
      // The star is accepted only as the sole argument, as in count(*). Empty parentheses give a
      // call without arguments.
      if (isOp("*")) {
        ++pos_;
        out.args.push_back(Expr{Expr::Kind::Star});
      } else if (!isOp(")")) {
        do {
          if (out.args.size() >= 8) return fail("too many arguments");
          Expr a;
          if (!expr(a, depth + 1)) return false;
          out.args.push_back(std::move(a));
        } while (isOp(",") && ++pos_);
      }
      return expectOp(")");
    }
    out = Expr{Expr::Kind::Column};
    out.name = t->text;
    ++pos_;
    // At most one qualifier is read. For "a.b" the first word moves to `qualifier` and the second
    // becomes the name; in "a.b.c" the second dot is left unread and the statement is refused.
    if (isOp(".")) {
      ++pos_;
      out.qualifier = std::move(out.name);
      out.name.clear();
      if (!name(out.name)) return false;
    }
    return true;
  }

  // A reference, so the token vector must outlive the parser.
  const std::vector<Token>& toks_;
  std::vector<bool> reserved_;  // per token: a keyword that cannot be a name
  std::string* why_;
  // Index of the next unread token; it only ever grows.
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace

// Folds only the letters A to Z, by adding 32 ('G' is 71, 'g' is 103), so the result does not
// depend on the locale and other bytes must match exactly.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// `whyNot` may be null; it is written only when the parse fails.
std::optional<Statement> parse(const std::vector<Token>& tokens, std::string* whyNot) {
  return Parser(tokens, whyNot).statement();
}

// A tokenizer refusal leaves its own reason in `whyNot`. `templates` only affects the tokenizer;
// the parser accepts slot tokens wherever an operand may stand.
std::optional<Statement> parseText(std::string_view text, std::string* whyNot, bool templates) {
  auto toks = tokenize(text, whyNot, templates);
  if (!toks) return std::nullopt;
  return parse(*toks, whyNot);
}

}  // namespace velk::service::sql
