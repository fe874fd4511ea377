/*
 * Keeps a write count per path in one process-wide table without a lock; both functions must
 * normalise paths alike or their keys would not meet.
 */
#include "platform/api/file_writes.h"

#include <filesystem>
#include <unordered_map>

namespace velk {
namespace {

std::unordered_map<std::string, std::uint64_t>& writes() {
  static std::unordered_map<std::string, std::uint64_t> counts;
  return counts;
}

}  // namespace

void noteFileWritten(const std::string& path) {
  ++writes()[std::filesystem::path(path).lexically_normal().string()];
}

std::uint64_t fileWriteCount(const std::string& path) {
  // Looks up with find(), as indexing would add an entry for every path asked about.
  const auto& counts = writes();
  const auto it = counts.find(std::filesystem::path(path).lexically_normal().string());
  return it == counts.end() ? 0 : it->second;
}

}  // namespace velk
