/*
 * Reads and replaces the cached lookup reply in the documents folder; storing does not check the
 * text, so one that cannot be decoded shows up at the next read.
 */
#include "screens/profile/lookup_values.h"

#include "core/wire/replies.h"

namespace velk {

std::optional<std::vector<std::string>> cachedLookupGroups(const Files& files,
                                                           const std::string& cacheFile) {
  auto text = files.read(Folder::Documents, cacheFile);
  if (!text) return std::nullopt;
  return wire::lookupGroupsFromText(*text);
}

bool storeLookupCache(Files& files, const std::string& cacheFile, const std::string& text) {
  return files.writeAtomic(Folder::Documents, cacheFile, text);
}

}  // namespace velk
