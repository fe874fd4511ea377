#include "screens/profile/lookup_values.h"

#include "core/wire/rows.h"
#include "shared/codec.h"

namespace velk {

std::optional<std::vector<std::string>> lookupGroups(std::string_view text) {
  auto rows = parseRows(text);
  if (!rows) return std::nullopt;
  const Json* row = firstRow(*rows);
  if (!row) return std::nullopt;
  auto f1 = rowText(*row, "F1");
  if (!f1) return std::nullopt;
  return split(*f1, "#");
}

std::optional<std::vector<std::string>> cachedLookupGroups(const Files& files,
                                                           const std::string& cacheFile) {
  auto text = files.read(Folder::Documents, cacheFile);
  if (!text) return std::nullopt;
  return lookupGroups(*text);
}

bool storeLookupCache(Files& files, const std::string& cacheFile, const std::string& text) {
  return files.writeAtomic(Folder::Documents, cacheFile, text);
}

}  // namespace velk
