// The tokenizer and parser accept exactly the T-SQL subset of the app's statements and
// refuse, with a reason, every byte or construct outside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/sql/parser.h"
#include "service/sql/tokenizer.h"

namespace velk::service::sql {
namespace {

// Renders a token list as one line, so that a whole result can be compared as a single string. The
// prefix shows the kind: W for a plain word, Q for a quoted one, N for a number, S for a string, #
// and $ for the two placeholders; operators stand bare. [a]]b] therefore shows as Q:a]b.
std::string describe(const std::vector<Token>& toks) {
  std::string out;
  for (const auto& t : toks) {
    if (!out.empty()) out += ' ';
    switch (t.kind) {
      case TokenKind::Word:
        out += (t.quotedWord ? "Q:" : "W:") + t.text;
        break;
      case TokenKind::Number:
        out += "N:" + t.text;
        break;
      case TokenKind::String:
        out += "S:" + t.text;
        break;
      case TokenKind::Op:
        out += t.text;
        break;
      case TokenKind::NumberSlot:
        out += "#" + t.text;
        break;
      case TokenKind::TextSlot:
        out += "$" + t.text;
        break;
    }
  }
  return out;
}

// Pins down the tokens' exact text as well as their kinds: quotes and brackets are gone, doubled
// closers are undone, != has become <>, and 007 keeps its zeros because the tokenizer does not
// work out the value.
TEST(Tokenizer, SplitsWhatTheStatementsUse) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"select a.b,c from t", "W:select W:a . W:b , W:c W:from W:t"},
      {"x='it''s' and y<>1", "W:x = S:it's W:and W:y <> N:1"},
      {"x!=1", "W:x <> N:1"},
      {"ID<=43 and ID>=1 and ID<9 and ID>0",
       "W:ID <= N:43 W:and W:ID >= N:1 W:and W:ID < N:9 W:and W:ID > N:0"},
      {"[User Name] \"MsgCount\" [a]]b]", "Q:User Name Q:MsgCount Q:a]b"},
      {"count(*);", "W:count ( * ) ;"},
      {"\t\r\n\f\vx", "W:x"},
      {"'\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 _010_'",
       "S:\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 _010_"},
      {"'a -- b /* c */ ; d'", "S:a -- b /* c */ ; d"},
      {"''", "S:"},
      {"Mota7arrer=007", "W:Mota7arrer = N:007"},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    std::string why;
    auto toks = tokenize(in, &why);
    // An ASSERT, because the next check dereferences toks, which must not happen on an empty
    // optional.
    ASSERT_TRUE(toks.has_value()) << why;
    EXPECT_EQ(describe(*toks), want);
  }
}

// Compares the exact reason, which also fixes the order of the checks: NUL and UTF-8 are tested
// over the whole input before the scan starts, so they win over anything the scan would refuse.
TEST(Tokenizer, RefusesEverythingElse) {
  // The NUL case passes its length, 9, because a string built from the bare literal would end at
  // the NUL. Among the UTF-8 cases, c0 af is an overlong form, ed a0 80 encodes the surrogate
  // U+D800, and e2 82 lacks its third byte, so the closing quote is met where a continuation byte
  // must stand. c2 a0 is well-formed, but U+00A0 does not count as white space.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"select 1 -- x", "comment"},
      {"select /* x */ 1", "comment"},
      {std::string("select\0 1", 9), "NUL byte"},
      {"select '\xff'", "invalid UTF-8"},
      {"select '\xc0\xaf'", "invalid UTF-8"},
      {"select '\xed\xa0\x80'", "invalid UTF-8"},
      {"select '\xe2\x82'", "invalid UTF-8"},
      {"select 'a\x01'", "control character"},
      {"select \x1b", "control character"},
      {"select 'abc", "unterminated string"},
      {"select [abc", "unterminated identifier"},
      {"select []", "empty identifier"},
      {"select 12abc", "malformed number"},
      {"select 1.5", "malformed number"},
      {"select 0x1f", "malformed number"},
      {"select 1e9", "malformed number"},
      {"select @x", "unexpected character"},
      {"select #me", "unexpected character"},
      {"select $me", "unexpected character"},
      {"select a+b", "unexpected character"},
      {"select a-b", "unexpected character"},
      {"select a/b", "unexpected character"},
      {"select a%b", "unexpected character"},
      {"select a|b", "unexpected character"},
      {"select `a`", "unexpected character"},
      {"select \xc2\xa0 1", "unexpected character"},
      {"select N'x'", ""},  // tokenizes, but the parser refuses a word before a string
  };
  for (const auto& [in, reason] : cases) {
    SCOPED_TRACE(in);
    std::string why;
    auto toks = tokenize(in, &why);
    if (reason.empty()) {
      EXPECT_TRUE(toks.has_value());
      EXPECT_FALSE(parseText(in, &why).has_value());
      continue;
    }
    EXPECT_FALSE(toks.has_value());
    EXPECT_EQ(why, reason);
  }
  // With 8 bytes before the text and 1 after it, this is 9 bytes over the limit. The text is
  // otherwise a valid statement, so only the length can be the cause.
  std::string huge = "select '" + std::string(kMaxStatementBytes, 'a') + "'";
  std::string why;
  EXPECT_FALSE(tokenize(huge, &why));
  EXPECT_EQ(why, "statement too long");
}

// The same placeholder text is split with templates on and refused with it off. The token's text
// leaves out the sign, which describe puts back from the kind.
TEST(Tokenizer, PlaceholdersOnlyInTemplates) {
  std::string why;
  auto toks = tokenize("User_ID=#me and x=$t", &why, true);
  ASSERT_TRUE(toks);
  EXPECT_EQ(describe(*toks), "W:User_ID = #me W:and W:x = $t");
  EXPECT_FALSE(tokenize("User_ID=#me", &why, false));
}

// These inputs all pass the tokenizer, so each reason comes from the parser.
TEST(Parser, RefusesConstructsOutsideTheSubset) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"select 1 from t; select 2 from t", "more than one statement"},
      {"select 1 from t;;", "more than one statement"},
      {"select 1 from t union select 2 from t", "unexpected text after the statement"},
      {"select 1 from t a join u b on 1=1", "unexpected text after the statement"},
      {"update t set a=1", "update without where"},
      {"delete from t", "delete without where"},
      {"insert into t values (1)", "not a select, update or delete"},
      {"drop table t", "not a select, update or delete"},
      {"exec sp_x", "not a select, update or delete"},
      {"select a from t where not a=1", "unexpected keyword"},
      {"select a from t where a", "expected a comparison"},
      {"select a from t where a is null", "expected a comparison"},
      {"select a from t where a like 'x'", "expected a comparison"},
      {"select a from t where a=(select 1 from t)", "unexpected token"},
      {"select a from t where a='x' 'y'", "unexpected text after the statement"},
      {"select a from t where " + std::string(40, '(') + "a=1" + std::string(40, ')'),
       "nested too deeply"},
      {"select top x a from t", "TOP needs a number"},
      {"select a from", "expected a name"},
      {"select from t", "unexpected keyword"},
  };
  for (const auto& [in, reason] : cases) {
    SCOPED_TRACE(in);
    // Declared inside the loop, so a reason left by one case cannot satisfy the next.
    std::string why;
    EXPECT_FALSE(parseText(in, &why).has_value());
    EXPECT_EQ(why, reason);
  }
}

// The nested AND must come out as one And node with three arguments. unifyAnyOrder compares
// argument counts first, so a tree that kept the nesting would not match a flat template of the
// same meaning.
TEST(Parser, FlattensConditionsAndKeepsAliases) {
  std::string why;
  auto st = parseText(
      "SELECT count(*) n, a.x AS [y] FROM t a, u WHERE (p=1 AND (q=2 AND r=3)) "
      "ORDER BY x DESC, y",
      &why);
  ASSERT_TRUE(st) << why;
  // The sizes are asserted before the elements are indexed; a wrong count ends the test instead of
  // reading past the end.
  ASSERT_EQ(st->select.items.size(), 2u);
  EXPECT_EQ(st->select.items[0].alias, "n");
  EXPECT_EQ(st->select.items[1].alias, "y");
  EXPECT_EQ(st->select.items[1].expr.qualifier, "a");
  ASSERT_EQ(st->select.sources.size(), 2u);
  EXPECT_EQ(st->select.sources[0].alias, "a");
  // A table without an alias keeps an empty one; sourceKey in unify.cpp relies on this to fall
  // back to the table name.
  EXPECT_EQ(st->select.sources[1].alias, "");
  ASSERT_TRUE(st->select.where);
  EXPECT_EQ(st->select.where->kind, Expr::Kind::And);
  EXPECT_EQ(st->select.where->args.size(), 3u);
  ASSERT_EQ(st->select.orderBy.size(), 2u);
  EXPECT_TRUE(st->select.orderBy[0].descending);
  EXPECT_FALSE(st->select.orderBy[1].descending);
}

}  // namespace
}  // namespace velk::service::sql
