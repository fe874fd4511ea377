// The member-list fragments become typed conditions on allowlisted columns, or are refused
// whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "service/sql/member_filter.h"
#include "service/sql/tests/test_util.h"

namespace velk::service::sql {
namespace {

using Op = Condition::Op;

// Renders conditions as text in their parsed order, so the tests compare column, operator and
// value in one string: Ge on User_Height with 150 becomes "User_Height>=150". An empty list gives
// "".
std::string show(const std::vector<Condition>& cs) {
  std::string out;
  for (const auto& c : cs) {
    if (!out.empty()) out += " & ";
    out += c.column +
           (c.op == Op::Eq   ? "="
            : c.op == Op::Ge ? ">="
                             : "<=") +
           std::to_string(c.value);
  }
  return out;
}

// An empty fragment is a success with no conditions, not a refusal. The other forms start with
// "And", and the result carries the allowlist's spelling: "A.user_gender" comes back as
// "User_Gender".
TEST(GenderFragment, AcceptsTheThreeForms) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {" And a.User_Gender=2", "User_Gender=2"},
      {" And a.User_Gender=1", "User_Gender=1"},
      {"  and  A.user_gender = 1 ", "User_Gender=1"},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    std::string why;
    auto c = parseGenderFragment(in, &why);
    // Tests that a value is present, not that the list has entries, so the empty fragment passes
    // here with an empty list.
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(show(*c), want);
  }
}

TEST(GenderFragment, RefusesAnythingElse) {
  // The NUL case passes its length, 20 visible characters plus the NUL, because a std::string made
  // from the bare literal would stop at the NUL and become the accepted " And a.User_Gender=1".
  for (const std::string& in : std::vector<std::string>{
           " And a.User_Gender=3", " And a.User_Gender=0", " And a.User_Name=2",
           " Or a.User_Gender=1", "a.User_Gender=1", " And a.User_Gender=1 And a.User_Gender=2",
           " And a.User_Gender=1;", " And b.User_Gender=1", " And a.User_Gender='1'",
           " And a.User_Gender>=1", " And a.User_Gender=1 or 1=1", " And a.User_Gender=1--",
           " And User_Gender=1", " And a.User_Gender=(1)", " And a.[User_Gender]=1 /**/",
           std::string(" And a.User_Gender=1\0", 21), " And"}) {
    SCOPED_TRACE(in);
    std::string why;
    EXPECT_FALSE(parseGenderFragment(in, &why));
    // A refusal must also give a reason, since callers use it for the log and the reply.
    EXPECT_FALSE(why.empty());
  }
}

// Unlike the gender fragment, the search filter starts straight with a condition, and "And" stands
// only between conditions. Leading zeros are decimal, so 0170 is 170. A bound above 2147483647 is
// lowered to that value, while 2147483647 itself is still accepted as a pick.
TEST(SearchFilter, ParsesPicksAndBounds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"a.User_Gender=2 And a.User_Have_Kids=1 And a.User_Height>=150",
       "User_Gender=2 & User_Have_Kids=1 & User_Height>=150"},
      {"a.User_Height<=190 And a.User_Weight>=50 And a.User_Weight<=90",
       "User_Height<=190 & User_Weight>=50 & User_Weight<=90"},
      {"a.user_mota7arrer=3 AND a.User_Like_Pets=0", "User_Mota7arrer=3 & User_Like_Pets=0"},
      {"a.User_Tidy=2147483647", "User_Tidy=2147483647"},
      // A bound typed longer than any number compares as the largest one.
      {"a.User_Height<=99999999999999999999 And a.User_Weight>=0170",
       "User_Height<=2147483647 & User_Weight>=170"},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    std::string why;
    auto c = parseSearchFilter(in, &why);
    ASSERT_TRUE(c) << why;
    EXPECT_EQ(show(*c), want);
  }
}

// The column decides which operators are allowed: a pick such as User_Gender takes only "=", and a
// bound such as User_Height refuses "=". An oversized number is lowered only for a bound; the pick
// "a.User_Gender=99999999999" is refused.
TEST(SearchFilter, RefusesInjectionUnknownColumnsAndOtherOperators) {
  // Several entries begin with a valid condition and go wrong later, which shows that the parser
  // must consume the whole text and may not return the part it understood. The last entry is one
  // byte over kMaxFilterBytes and must be refused even though it is only spaces.
  for (const std::string& in :
       std::vector<std::string>{"a.User_Height=180",
                                "a.User_Gender>=1",
                                "a.User_Gender<>1",
                                "a.User_Gender<1",
                                "a.User_Pwd=1",
                                "a.User_ID=1",
                                "a.Is_Blocked=0",
                                "a.Account_Deleted=1",
                                "a.User_Gender=1 Or 1=1",
                                "a.User_Gender=1 Or a.User_Car=1",
                                "a.User_Gender=1 And",
                                "And a.User_Gender=1",
                                "a.User_Gender=1 a.User_Car=1",
                                "a.User_Gender=1,a.User_Car=1",
                                "a.User_Gender=1; drop table Users_Info",
                                "a.User_Gender=(select 1)",
                                "a.User_Gender=99999999999",
                                "a.User_Gender=-1",
                                "a.User_Gender=1 -- x",
                                "a.User_Gender=1 /* */",
                                "a.User_Gender=1 union select User_Pwd from Users_Info",
                                "a.User_Gender='1'",
                                "b.User_Gender=1",
                                "User_Gender=1",
                                "1=1",
                                "a.User_Gender=a.User_Car",
                                "a.User_Gender=1 And 1=1",
                                "a.User_Gender=1 And a.User_Gender in (1)",
                                "a.User_Gender=1 And (a.User_Car=1)",
                                std::string("a.User_Gender=1\0", 16),
                                "a.User_Gender=\xff",
                                std::string(kMaxFilterBytes + 1, ' ')}) {
    SCOPED_TRACE(in);
    std::string why;
    EXPECT_FALSE(parseSearchFilter(in, &why));
    EXPECT_FALSE(why.empty());
  }
}

// Checks that values leave the text and enter the parameter list, in the same order as their
// placeholders.
TEST(SearchFilter, RendersBoundConditions) {
  auto c =
      parseSearchFilter("a.User_Gender=2 And a.User_Height>=150 And a.User_Weight<=90", nullptr);
  ASSERT_TRUE(c);
  // The one value already present stands for ?1, so rendering has to start at number 2. The three
  // conditions then append 2, 150 and 90 as ?2, ?3 and ?4; a start number out of step with the
  // list would pair placeholders with the wrong values.
  std::vector<Param> params{N(7)};
  EXPECT_EQ(renderConditions(*c, "u", 2, params),
            " AND u.User_Gender = ?2 AND u.User_Height >= ?3 AND u.User_Weight <= ?4");
  EXPECT_EQ(params, (std::vector<Param>{N(7), N(2), N(150), N(90)}));
  std::vector<Param> none;
  // No conditions means no text and no parameters, so a query without a filter keeps its own
  // numbering.
  EXPECT_EQ(renderConditions({}, "a", 1, none), "");
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace velk::service::sql
