// A reply's first rows: decoded up to a bound while the whole text is still checked, and the
// web-service client handing a screen no more rows (and no more stored text) than it asked for.
#include <gtest/gtest.h>

#include "core/state.h"
#include "core/testkit/core_testkit.h"
#include "core/web_service.h"
#include "core/wire/rows.h"

namespace velk {
namespace {

// Ids count from 0, so rowsOf(2) is `[{"ID":0,"T":"x"},{"ID":1,"T":"x"}]`. A shorter result has
// the same leading rows as a longer one, which lets rowsOf(n) serve as the expected text of the
// first n.
std::string rowsOf(int count) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    out += (i ? "," : "") + std::string("{\"ID\":") + std::to_string(i) + ",\"T\":\"x\"}";
  }
  return out + "]";
}

TEST(FirstRows, KeepsTheFirstRowsAndTheirTextAndRefusesWhatParseRowsRefuses) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxRows;
    std::optional<std::size_t> rows;  // nullopt: refused
    std::string kept;
  };
  // In MixedElements the space after the kept comma stays, while those outside the kept elements
  // go. BrokenPastTheKeptRows asks for one row and is still refused for damage after the third.
  const std::vector<Case> cases = {
      {"Fewer", rowsOf(2), 5, 2, rowsOf(2)},
      {"Exactly", rowsOf(3), 3, 3, rowsOf(3)},
      {"More", rowsOf(5), 2, 2, rowsOf(2)},
      {"MixedElements", R"( [1, {"a":"b"} ,"t"] )", 2, 2, R"([1, {"a":"b"}])"},
      {"Empty", "[]", 4, 0, "[]"},
      {"BrokenPastTheKeptRows", rowsOf(3).substr(0, rowsOf(3).size() - 1) + ",{]", 1, {}, ""},
      {"NotAnArray", R"({"a":1})", 1, {}, ""},
      {"NestedTooDeep", "[" + std::string(40, '[') + std::string(40, ']') + "]", 1, {}, ""},
  };
  for (const auto& c : cases) {
    std::string kept;
    auto rows = parseFirstRows(c.text, c.maxRows, &kept);
    ASSERT_EQ(rows.has_value(), c.rows.has_value()) << c.name;
    if (!rows) continue;
    EXPECT_EQ(rows->size(), *c.rows) << c.name;
    // The kept text has to stand on its own: decoding it again must give the very rows that were
    // returned with it.
    EXPECT_EQ(parseRows(kept), rows) << c.name;
    // Where nothing had to be cut, the exact bytes are left open and only the decoded rows count.
    if (c.kept != c.text) {
      EXPECT_EQ(kept, c.kept) << c.name;
    }
  }
}

TEST(FirstRows, AHundredThousandRowsYieldTheFirstFortyOne) {
  const std::string text = rowsOf(100000);
  std::string kept;
  auto rows = parseFirstRows(text, 41, &kept);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 41u);
  EXPECT_EQ((*rows)[40]["ID"], 40);
  EXPECT_EQ(kept, rowsOf(41));
}

TEST(FirstRows, TheClientHandsOnOnlyTheRowsAskedForWithTheirText) {
  SimPlatform sim;
  Settings settings = testing::shippedSettings();
  AppState state;
  WebService web(sim.clock, sim.http, sim.files, settings, state);
  Lifetime owner;
  sim.http.expectPost("/GeneralSQL").reply(rowsOf(100000));
  // Stays empty until the callback runs, so a reply that was never handed on can't pass for one
  // with no rows.
  std::optional<std::size_t> got;
  std::string text;
  RequestOptions options;
  options.maxRows = 200;
  options.onRowsAndText = [&](const Json& rows, const std::string& t) {
    got = rows.size();
    text = t;
  };
  web.select({owner.watch(), ""}, "s", Seal::SelectMsg, {}, {}, std::move(options));
  // The callback must have run by the time the simulated clock has moved on; without this step
  // nothing moves the clock after the request.
  sim.clock.advance(1000);
  ASSERT_EQ(got, 200u);
  EXPECT_EQ(text, rowsOf(200));
}

}  // namespace
}  // namespace velk
