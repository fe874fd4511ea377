#include "shared/install_paths.h"

#include <filesystem>
#include <system_error>

namespace velk {
namespace fs = std::filesystem;

namespace {

// <prefix> for <prefix>/bin/<name>; empty when the program is not in a bin folder.
fs::path prefixOf(const std::string& executable) {
  if (executable.empty()) return {};
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(executable, ec);
  if (ec || exe.parent_path().filename() != "bin") return {};
  return exe.parent_path().parent_path();
}

std::string existing(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec) ? p.string() : std::string();
}

}  // namespace

std::string runningExecutable() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::string installedShareFile(const std::string& executable, const std::string& relative) {
  const fs::path prefix = prefixOf(executable);
  if (prefix.empty()) return "";
  return existing(prefix / "share" / "velk" / relative);
}

std::string installedConfigFile(const std::string& executable, const std::string& relative) {
  const fs::path prefix = prefixOf(executable);
  if (prefix.empty()) return "";
  // The FHS keeps the settings of /usr's programs in /etc, not /usr/etc.
  const fs::path etc = prefix == "/usr" ? fs::path("/etc") : prefix / "etc";
  return existing(etc / "velk" / relative);
}

}  // namespace velk
