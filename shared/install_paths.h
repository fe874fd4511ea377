// Where an installed program finds the files its package put beside it. A program in
// <prefix>/bin reads shared files from <prefix>/share/velk and its settings from /etc/velk
// (prefix /usr) or <prefix>/etc/velk. A program run from the build tree has no such folders
// and keeps the compile-time paths it was given, so both lookups return "" there.
#pragma once

#include <string>

namespace velk {

// The running program's own path (/proc/self/exe); "" when it cannot be read.
std::string runningExecutable();

// <prefix>/share/velk/<relative> for `executable` in <prefix>/bin, when that path exists;
// "" otherwise (also for a program outside a bin folder).
std::string installedShareFile(const std::string& executable, const std::string& relative);

// The settings folder's <relative> (/etc/velk/... for /usr/bin), when it exists; "" otherwise.
std::string installedConfigFile(const std::string& executable, const std::string& relative);

// `installed` when it is not empty, else `buildTree`: the one rule every default path follows.
inline std::string installedOr(const std::string& installed, const std::string& buildTree) {
  return installed.empty() ? buildTree : installed;
}

}  // namespace velk
