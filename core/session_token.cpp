/*
 * Keeps one token in memory with a copy on disk; plausible() screens both the line read at
 * construction and whatever store() receives, so token_ is either empty or well formed.
 */
#include "core/session_token.h"

namespace velk {

SessionToken::SessionToken(Files& files) : files_(files) {
  if (auto stored = files_.readFirstLine(Folder::Documents, kTokenFile);
      stored && plausible(*stored))
    token_ = std::move(*stored);
}

bool SessionToken::plausible(std::string_view token) {
  if (token.size() < 16 || token.size() > 128) return false;
  for (const char c : token) {
    // The ranges are spelled out, so the locale has no say, and a space or line break fails.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_' || c == '.' || c == '~';
    if (!ok) return false;
  }
  return true;
}

bool SessionToken::store(std::string_view token) {
  if (!plausible(token)) return false;
  token_.assign(token);
  files_.writeAtomic(Folder::Documents, kTokenFile, token_);
  return true;
}

void SessionToken::drop() {
  token_.clear();
  files_.remove(Folder::Documents, kTokenFile);
}

}  // namespace velk
