#include "service/sql/match_cache.h"

#include <string>
#include <unordered_map>

namespace velk::service::sql {
namespace {

// A member's poll is about 90 bytes; longer statements (profile saves, filters) are rare per
// member and not worth the memory.
constexpr std::size_t kLongestKept = 256;
// Per worker thread; at about 400 bytes an entry, a few MiB.
constexpr std::size_t kEntries = 8192;

struct Memory {
  std::unordered_map<std::string, Match> byText;
};

}  // namespace

std::optional<Match> matchCached(Channel channel, std::string_view statement, std::string* whyNot) {
  if (statement.size() > kLongestKept) return match(channel, statement, whyNot);
  thread_local Memory memory;
  std::string key;
  key.reserve(statement.size() + 1);
  key += static_cast<char>('0' + static_cast<int>(channel));
  key += statement;
  if (const auto it = memory.byText.find(key); it != memory.byText.end()) return it->second;
  auto m = match(channel, statement, whyNot);
  if (!m) return m;
  // Full: start afresh rather than track ages; the members polling refill it within seconds.
  if (memory.byText.size() >= kEntries) memory.byText.clear();
  memory.byText.emplace(std::move(key), *m);
  return m;
}

}  // namespace velk::service::sql
