// libFuzzer entry: feeds arbitrary bytes to the tokenizer, the parser, the statement matcher
// on every channel and both member-list fragment grammars, and checks the promises a match
// makes: parameters within range and numbered as the query uses them, one statement only.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "service/sql/member_filter.h"
#include "service/sql/parser.h"
#include "service/sql/statement_matcher.h"
#include "service/sql/tokenizer.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

int highestPlaceholder(const std::string& q) {
  int best = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    if (q[i] != '?') continue;
    int n = 0;
    while (i + 1 < q.size() && q[i + 1] >= '0' && q[i + 1] <= '9') n = n * 10 + (q[++i] - '0');
    best = n > best ? n : best;
  }
  return best;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string why;
  (void)velk::service::sql::tokenize(in, &why, false);
  (void)velk::service::sql::parseText(in, &why);
  using velk::service::sql::Channel;
  for (Channel ch : {Channel::Select, Channel::Update1, Channel::Update2}) {
    auto m = velk::service::sql::match(ch, in, &why);
    if (!m) continue;
    check(!m->shape.empty() && !m->seal.empty());
    check(m->query.find(';') == std::string::npos);
    check(highestPlaceholder(m->query) == static_cast<int>(m->params.size()));
    for (const auto& p : m->params)
      if (!p.isText) check(p.number >= 0 && p.number <= 2147483647);
  }
  for (auto* f :
       {&velk::service::sql::parseGenderFragment, &velk::service::sql::parseSearchFilter}) {
    auto conds = f(in, &why);
    if (!conds) continue;
    for (const auto& c : *conds) check(c.value >= 0 && c.value <= 2147483647 && !c.column.empty());
  }
  return 0;
}
