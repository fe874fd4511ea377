#pragma once
// The lookup values: the option texts of the choice-valued attributes. A reply (and a cache
// file, which holds the reply text exactly) is a JSON array whose first element carries `F1`:
// groups joined by "#", options by "@", option k being value id k. Groups are matched to
// attributes by position only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/files.h"

namespace velk {

// The groups of a reply or cache text; nullopt when it is not a JSON array whose first
// element holds `F1`.
std::optional<std::vector<std::string>> lookupGroups(std::string_view text);

// The groups of a cache file in the documents folder; nullopt when the file is missing or
// does not decode (the caller then asks the service and overwrites it).
std::optional<std::vector<std::string>> cachedLookupGroups(const Files& files,
                                                           const std::string& cacheFile);

// Replaces the cache file with `text` in one step, so a crash never leaves half a cache that
// would then be ignored on every start.
bool storeLookupCache(Files& files, const std::string& cacheFile, const std::string& text);

}  // namespace velk
