// Small helpers shared by the matcher tests.
#pragma once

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

}  // namespace velk::service::sql
