#pragma once
// What the check of a chat log found, remembered beside it: the log's stamp (core of
// platform/api/files.h), length and a hash of its bytes, and where its rows lie. A thread of
// ten thousand rows then opens by reading the index and the rows it shows instead of checking
// every byte as JSON again; a log changed in any way since (another writer, a disk fault) is
// checked anew.
//
// The index is a cache in the temporary folder, "chat-index/<log file name>": a missing,
// unreadable or stale one costs only a new check, and none is ever trusted beyond the bytes it
// was made for. Downloaded media (plain names, no separators) cannot land in that folder.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_scan.h"
#include "platform/api/files.h"

namespace velk {

// The hash the index is keyed by (64-bit XXH3).
std::uint64_t chatLogHash(std::string_view text);

// The spans of the object rows of `text` as a check of exactly these bytes found them (the
// elements of the array that are objects, in order); nullopt when no index is remembered for
// them, or the remembered one does not fit them.
std::optional<std::vector<JsonElementSpan>> recallRowSpans(const Files& files,
                                                           const std::string& logFileName,
                                                           std::string_view text);

// How much older than its index a log must be for its stamp alone to vouch for its bytes: a
// rewrite of the same size in the same tick of the file system's clock would keep the times,
// and the clock's tick is at most a few milliseconds.
inline constexpr std::chrono::milliseconds kStampTrustGap{100};

// The same spans, found without reading the log: when the index was made for the version the
// file's stamp `log` names, and that version was at least `trustGap` older than the index.
std::optional<std::vector<JsonElementSpan>> recallRowSpansByStamp(
    const Files& files, const std::string& logFileName, const FileStamp& log,
    std::chrono::nanoseconds trustGap = kStampTrustGap);

// Remembers `objectSpans` as the object rows of `text`, the log's content, and `logStamp` as the
// stamp of the file holding exactly that text (nullopt when the caller cannot vouch for one: the
// index is then recalled by the bytes only). A failed write leaves no index behind (the next
// opening checks the log).
void rememberRowSpans(Files& files, const std::string& logFileName, std::string_view text,
                      const std::vector<JsonElementSpan>& objectSpans,
                      const std::optional<FileStamp>& logStamp);

void forgetRowSpans(Files& files, const std::string& logFileName);

}  // namespace velk
