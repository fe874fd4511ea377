// Reader of the hostile-statement table (hostile_cases.txt), for the tests that replay it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "service/sql/statement_matcher.h"

namespace velk::service::sql::hostile {

// Undoes the file's escapes: \\ \t \n \r \xNN.
inline bool unescape(const std::string& in, std::string& out) {
  // Starts from empty so a caller may reuse `out`; after a false return it can hold a partly
  // decoded text.
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    // Moves on to the escape letter; a lone backslash at the end has none and fails.
    if (++i >= in.size()) return false;
    switch (in[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // With `i` on the x, both digits must exist at i + 1 and i + 2, so a text ending in \x4 is
        // refused.
        if (i + 2 >= in.size()) return false;
        out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

struct HostileCase {
  int line;
  Channel channel;
  std::string expect;  // "refuse" or "bind:<shape>[:<text>]"
  std::string statement;
};

inline std::vector<HostileCase> loadCases() {
  std::ifstream f(VELK_SQL_HOSTILE_CASES, std::ios::binary);
  EXPECT_TRUE(f.good()) << VELK_SQL_HOSTILE_CASES;
  std::vector<HostileCase> out;
  std::string line;
  int n = 0;
  while (std::getline(f, line)) {
    // Counted before blanks and comments are skipped, so the number is the real line in the table.
    ++n;
    if (line.empty() || line[0] == '#') continue;
    const auto t1 = line.find('\t');
    // Without a first tab, t1 + 1 wraps to 0 and this search fails too, so testing t2 covers both
    // tabs.
    const auto t2 = line.find('\t', t1 + 1);
    EXPECT_NE(t2, std::string::npos) << "line " << n;
    if (t2 == std::string::npos) continue;
    HostileCase c{n, Channel::Select, line.substr(t1 + 1, t2 - t1 - 1), {}};
    const std::string ch = line.substr(0, t1);
    // A channel name other than the two update names is read as Select.
    c.channel = ch == "Update1"   ? Channel::Update1
                : ch == "Update2" ? Channel::Update2
                                  : Channel::Select;
    EXPECT_TRUE(unescape(line.substr(t2 + 1), c.statement)) << "line " << n;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace velk::service::sql::hostile
