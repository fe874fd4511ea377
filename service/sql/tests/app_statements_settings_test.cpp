// The settings and favourites statements exactly as the app builds them match their shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wire/statements_favourites.h"
#include "core/wire/statements_settings.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tests/test_util.h"

namespace velk::service::sql {
namespace {

// Passes statements from the app's own builders through the matcher, so a change that parts a
// builder's text from its shape fails here. The flags case expects its booleans as 1 or 0 in call
// order, followed by the member id.
TEST(AppSettingsStatements, MatchTheirShapes) {
  const std::vector<AppCase> cases = {
      {Channel::Update1,
       velk::statements::accountFlags("42", {true, false, true, false, true}),
       "settings_flags",
       {N(1), N(0), N(1), N(0), N(1), N(42)}},
      {Channel::Update2, velk::statements::unblockAll("42"), "unblock_all", {N(42)}},
      {Channel::Update2, velk::statements::deleteAccount("42"), "delete_account", {N(42)}},
  };
  expectAppCasesMatch(cases);
}

TEST(AppSettingsStatements, FavouritesSelectMatchesItsShape) {
  auto statement = velk::statements::favourites("42", "229");
  // The builder returns an optional, so a refusal must end the test before the next lines
  // dereference it.
  ASSERT_TRUE(statement);
  std::string why;
  auto m = match(Channel::Select, *statement, &why);
  ASSERT_TRUE(m.has_value()) << why;
  EXPECT_EQ(m->shape, "favourites");
  EXPECT_EQ(m->seal, "sealService");
  EXPECT_EQ(m->member, 42);
}

}  // namespace
}  // namespace velk::service::sql
