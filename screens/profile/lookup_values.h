#pragma once
// The lookup values: the option texts of the choice-valued attributes, as groups of options
// joined by "@", option k being value id k. A cache file holds the reply text exactly, and is
// read with the reply's mapper (core/wire/replies.h). Groups are matched to attributes by
// position only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/files.h"

namespace velk {

// The groups of a cache file in the documents folder; nullopt when the file is missing or
// does not decode (the caller then asks the service and overwrites it).
std::optional<std::vector<std::string>> cachedLookupGroups(const Files& files,
                                                           const std::string& cacheFile);

// Replaces the cache file with `text` in one step, so a crash never leaves half a cache that
// would then be ignored on every start.
bool storeLookupCache(Files& files, const std::string& cacheFile, const std::string& text);

}  // namespace velk
