/*
 * Files caption rows in a nested map, screen number to phrase number to decoded text, and answers
 * lookups without ever inserting. A reply is parsed into rows first, then built; either step
 * failing leaves the reset table, so earlier captions are lost.
 */
#include "core/captions.h"

#include <cmath>

#include "shared/codec.h"

namespace velk {
namespace {

std::optional<int> wholeNumber(const Json& row, const char* key) {
  auto n = rowNumber(row, key);
  // Checked before the cast, which is undefined for a double outside int's range; 12.5 and 2e9
  // both give nullopt.
  if (!n || !std::isfinite(*n) || *n != std::floor(*n) || std::fabs(*n) > 1e9) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

void CaptionTable::reset() {
  screens_.clear();
  screens_[1][1] = "";
}

bool CaptionTable::build(const Json& rows) {
  reset();
  if (!rows.is_array()) return false;
  std::optional<int> current;
  for (const Json& row : rows) {
    auto screen = wholeNumber(row, "Lua_ID");
    auto phrase = wholeNumber(row, "Phrase_ID");
    if (!screen || !phrase) continue;
    // Screens 1, 2, 1 in turn leave screen 1 with only its last run of phrases.
    if (!current || *screen != *current) {
      current = screen;
      screens_[*screen].clear();
    }
    auto content = row.find("Phrase_Content");
    if (content != row.end() && content->is_string()) {
      screens_[*screen][*phrase] = reClean(content->get_ref<const std::string&>());
    } else {
      screens_[*screen][*phrase] = reClean(rowString(row, "Phrase_Content"));
    }
  }
  if (!current) {
    reset();
    return false;
  }
  return true;
}

bool CaptionTable::buildFromReply(std::string_view replyText) {
  auto rows = parseRows(replyText);
  if (!rows) {
    reset();
    return false;
  }
  return build(*rows);
}

const std::string& CaptionTable::text(int screen, int phrase) const {
  // Static, so the reference returned for a missing caption outlives the call; a found one lasts
  // only until the next reset or build.
  static const std::string empty;
  auto s = screens_.find(screen);
  if (s == screens_.end()) return empty;
  auto p = s->second.find(phrase);
  return p == s->second.end() ? empty : p->second;
}

bool CaptionTable::has(int screen, int phrase) const {
  auto s = screens_.find(screen);
  return s != screens_.end() && s->second.contains(phrase);
}

size_t CaptionTable::phraseCount(int screen) const {
  auto s = screens_.find(screen);
  return s == screens_.end() ? 0 : s->second.size();
}

}  // namespace velk
