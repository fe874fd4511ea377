#include "service/sql/match_cache.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velk::service::sql {
namespace {

// A member's poll is about 90 bytes; longer statements (profile saves, filters) are rare per
// member and not worth the memory.
constexpr std::size_t kLongestKept = 256;
// Per worker thread; at about 400 bytes an entry, a few MiB.
constexpr std::size_t kEntries = 8192;

// Looked up by the statement's view, so that a hit allocates nothing.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Memory {
  // One map per channel: the same text on another channel is another statement.
  std::array<std::unordered_map<std::string, Match, TextHash, std::equal_to<>>, 3> byText;
  std::size_t entries = 0;
};

}  // namespace

const Match* matchCachedRef(Channel channel, std::string_view statement, std::string* whyNot) {
  // A statement too long to keep is matched into this thread's scratch.
  thread_local std::optional<Match> scratch;
  if (statement.size() > kLongestKept) {
    scratch = match(channel, statement, whyNot);
    return scratch ? &*scratch : nullptr;
  }
  thread_local Memory memory;
  auto& byText = memory.byText.at(static_cast<std::size_t>(channel));
  if (const auto it = byText.find(statement); it != byText.end()) return &it->second;
  auto m = match(channel, statement, whyNot);
  if (!m) return nullptr;
  // Full: start afresh rather than track ages; the members polling refill it within seconds.
  if (memory.entries >= kEntries) {
    for (auto& map : memory.byText) map.clear();
    memory.entries = 0;
  }
  ++memory.entries;
  return &byText.emplace(std::string(statement), std::move(*m)).first->second;
}

std::optional<Match> matchCached(Channel channel, std::string_view statement, std::string* whyNot) {
  const Match* m = matchCachedRef(channel, statement, whyNot);
  if (!m) return std::nullopt;
  return *m;
}

}  // namespace velk::service::sql
