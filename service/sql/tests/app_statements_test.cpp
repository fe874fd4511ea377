// The statements exactly as the app builds them (core/statements.h) match their shapes,
// with the app's values as the bound parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/wire/statements.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tests/test_util.h"

namespace velk::service::sql {
namespace {

TEST(AppStatements, MatchTheirShapes) {
  const std::vector<AppCase> cases = {
      {Channel::Select, velk::statements::unreadCount("42"), "unread_count", {N(42)}},
      {Channel::Select, velk::statements::globalSettings(), "global_settings", {N(0)}},
      {Channel::Select, velk::statements::captions("229"), "captions", {N(229)}},
      {Channel::Select, velk::statements::languages(), "language_list", {}},
      {Channel::Select,
       velk::statements::blockedCheck("42", "dev-1"),
       "blocked_flag",
       {N(42), T("dev-1")}},
      // A device id is not a member's text: it arrives as a literal with doubled quotes.
      {Channel::Select,
       velk::statements::blockedCheck("7", "x' or '1'='1"),
       "blocked_flag",
       {N(7), T("x' or '1'='1")}},
      {Channel::Update2, velk::statements::reactivateAccount("42"), "reactivation", {N(42)}},
  };
  expectAppCasesMatch(cases);
}

}  // namespace
}  // namespace velk::service::sql
