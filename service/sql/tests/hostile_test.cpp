// The hostile-statement table (hostile_cases.txt, shared with the protocol tests over HTTP):
// every case is either refused or runs as the expected shape with its payload bound whole
// as one parameter.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "service/sql/member_filter.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tests/hostile_cases.h"

namespace velk::service::sql {
namespace {

using hostile::loadCases;
using hostile::unescape;

// Replays each row of the table through `match`. A "refuse" row must give no match; a "bind:" row
// must give the named shape and, when a payload follows the name, hold that payload as one text
// parameter.
TEST(HostileStatements, AreRefusedOrBoundAsData) {
  const auto cases = loadCases();
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE("hostile_cases.txt line " + std::to_string(c.line));
    std::string why;
    auto m = match(c.channel, c.statement, &why);
    if (c.expect == "refuse") {
      EXPECT_FALSE(m.has_value()) << "accepted as " << (m ? m->shape : "") << ": "
                                  << c.statement.substr(0, 300);
      continue;
    }
    ASSERT_EQ(c.expect.rfind("bind:", 0), 0u) << c.expect;
    const std::string rest = c.expect.substr(5);
    // Only the first colon splits, so a payload may contain colons itself: "blocked_flag:a:b"
    // gives the shape "blocked_flag" and the text "a:b". Without a colon, substr takes the whole
    // rest as the shape.
    const auto colon = rest.find(':');
    const std::string shape = rest.substr(0, colon);
    ASSERT_TRUE(m.has_value()) << why << ": " << c.statement.substr(0, 300);
    EXPECT_EQ(m->shape, shape);
    if (colon == std::string::npos) continue;
    std::string text;
    ASSERT_TRUE(unescape(rest.substr(colon + 1), text));
    bool bound = false;
    // Equality with a single parameter is required, so a payload that was cut short or spread over
    // two parameters fails.
    for (const auto& p : m->params) bound = bound || (p.isText && p.text == text);
    EXPECT_TRUE(bound) << "payload not bound whole: " << text.substr(0, 100);
    // The payload is data: it never becomes part of the query text.
    if (text.size() > 3) {
      EXPECT_EQ(m->query.find(text), std::string::npos);
    }
  }
}

// Rows hold a field name, a verdict and an escaped text, split by tabs. "gender" goes to the
// gender parser and other names go to the search parser; accepted and refused rows are both
// checked.
TEST(HostileFragments, OnlyTheAppsFormsAreAccepted) {
  std::ifstream f(VELK_SQL_HOSTILE_FRAGMENTS, std::ios::binary);
  ASSERT_TRUE(f.good()) << VELK_SQL_HOSTILE_FRAGMENTS;
  std::string line;
  int n = 0, cases = 0;
  while (std::getline(f, line)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE("hostile_fragments.txt line " + std::to_string(n));
    const auto t1 = line.find('\t');
    const auto t2 = line.find('\t', t1 + 1);
    ASSERT_NE(t2, std::string::npos);
    const std::string field = line.substr(0, t1);
    const bool accept = line.substr(t1 + 1, t2 - t1 - 1) == "accept";
    std::string text;
    ASSERT_TRUE(unescape(line.substr(t2 + 1), text));
    std::string why;
    const bool ok = field == "gender" ? parseGenderFragment(text, &why).has_value()
                                      : parseSearchFilter(text, &why).has_value();
    EXPECT_EQ(ok, accept) << field << ": " << text;
    ++cases;
  }
  // A table with nothing but comments would otherwise pass without checking anything.
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace velk::service::sql
