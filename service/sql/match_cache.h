// A per-thread memory of statements matched before, in front of `match`: the unread-count poll
// that every app sends every few seconds is then matched once per member and worker, not
// tokenized, parsed and unified again on each request. Only accepted statements are kept,
// keyed by their channel and exact text, so a hit returns exactly what `match` returned for
// the same input (match is a pure function of them); refusals always take the full matcher.
//
// Thread-safe: each thread has its own memory, bounded in entries and statement length.
#pragma once

#include <optional>
#include <string_view>

#include "service/sql/statement_matcher.h"

namespace velk::service::sql {

std::optional<Match> matchCached(Channel channel, std::string_view statement, std::string* whyNot);

// The same without a copy: the match, or null on refusal. The pointer stays valid until the
// calling thread's next call of either function.
const Match* matchCachedRef(Channel channel, std::string_view statement, std::string* whyNot);

}  // namespace velk::service::sql
