// Small helpers shared by the matcher tests.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "service/sql/statement_matcher.h"

namespace velk::service::sql {

inline Param N(long long v) {
  return Param{false, {}, v};
}
inline Param T(std::string s) {
  return Param{true, std::move(s), 0};
}

inline bool operator==(const Param& a, const Param& b) {
  return a.isText == b.isText && (a.isText ? a.text == b.text : a.number == b.number);
}
inline void PrintTo(const Param& p, std::ostream* os) {
  if (p.isText)
    *os << "T(\"" << p.text << "\")";
  else
    *os << "N(" << p.number << ")";
}

inline const char* channelName(Channel c) {
  switch (c) {
    case Channel::Select:
      return "Select";
    case Channel::Update1:
      return "Update1";
    case Channel::Update2:
      return "Update2";
  }
  return "?";
}

// A statement as the app builds it (nullopt when the app refuses to build it), the shape it
// must match and the parameters it must bind.
struct AppCase {
  Channel channel;
  std::optional<std::string> statement;
  std::string shape;
  std::vector<Param> params;
};

inline void expectAppCasesMatch(const std::vector<AppCase>& cases) {
  for (const auto& c : cases) {
    ASSERT_TRUE(c.statement.has_value()) << c.shape;
    SCOPED_TRACE(*c.statement);
    std::string why;
    auto m = match(c.channel, *c.statement, &why);
    ASSERT_TRUE(m.has_value()) << why;
    EXPECT_EQ(m->shape, c.shape);
    EXPECT_EQ(m->params, c.params);
  }
}

}  // namespace velk::service::sql
