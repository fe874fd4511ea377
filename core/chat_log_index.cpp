#include "core/chat_log_index.h"

#include <cstring>

#if defined(__x86_64__) || defined(_M_X64)
// Picks the widest vector unit the processor has at run time (AVX2 hashes a long log in a
// quarter of the SSE2 time).
#include <xxh_x86dispatch.h>
#else
#include <xxhash.h>
#endif

namespace velk {
namespace {

constexpr const char* kIndexFolder = "chat-index";
// A version in the magic: an index of another layout is stale, never misread.
constexpr char kMagic[16] = {'v', 'e', 'l', 'k', '-', 'c', 'h', 'a',
                             't', '-', 'i', 'd', 'x', '-', '2', '\n'};

struct Header {
  char magic[16];
  std::uint64_t logSize;
  std::uint64_t logHash;
  std::uint64_t rows;
  FileStamp logStamp;  // all zero when the log could not be stamped
};
struct StoredSpan {
  std::uint32_t offset;
  std::uint32_t length;
};
static_assert(sizeof(Header) == 80 && sizeof(StoredSpan) == 8);

std::string indexPath(const std::string& logFileName) {
  return std::string(kIndexFolder) + "/" + logFileName;
}

// Each span an object of the text. readIndex has bounded the spans by the length the index was
// made for, which the caller has compared with the text's.
bool spansAreObjects(const std::vector<JsonElementSpan>& spans, std::string_view text) {
  for (const JsonElementSpan& s : spans) {
    if (text[s.offset] != '{' || text[s.offset + std::size_t{s.length} - 1] != '}') return false;
  }
  return true;
}

struct Index {
  Header header;
  std::vector<JsonElementSpan> spans;
};

// The index as stored, its spans in order and inside the log's length (whatever the file holds,
// a recalled span never reaches outside the log); nullopt for a missing file or one of another
// layout.
std::optional<Index> readIndex(const Files& files, const std::string& logFileName) {
  const auto stored = files.read(Folder::Temporary, indexPath(logFileName));
  if (!stored || stored->size() < sizeof(Header)) return std::nullopt;
  Index index;
  std::memcpy(&index.header, stored->data(), sizeof(Header));
  const std::size_t body = stored->size() - sizeof(Header);
  if (std::memcmp(index.header.magic, kMagic, sizeof kMagic) != 0 ||
      body % sizeof(StoredSpan) != 0 || index.header.rows != body / sizeof(StoredSpan)) {
    return std::nullopt;
  }
  index.spans.resize(index.header.rows);
  const char* at = stored->data() + sizeof(Header);
  std::uint64_t end = 0;
  for (JsonElementSpan& span : index.spans) {
    StoredSpan s;
    std::memcpy(&s, at, sizeof s);
    at += sizeof s;
    if (s.offset < end || s.length < 2 || std::uint64_t{s.offset} + s.length > index.header.logSize)
      return std::nullopt;
    end = std::uint64_t{s.offset} + s.length;
    span = {s.offset, s.length, true};
  }
  return index;
}

}  // namespace

std::uint64_t chatLogHash(std::string_view text) {
  return XXH3_64bits(text.data(), text.size());
}

std::optional<std::vector<JsonElementSpan>> recallRowSpans(const Files& files,
                                                           const std::string& logFileName,
                                                           std::string_view text) {
  auto index = readIndex(files, logFileName);
  if (!index || index->header.logSize != text.size() ||
      index->header.logHash != chatLogHash(text) || !spansAreObjects(index->spans, text)) {
    return std::nullopt;
  }
  return std::move(index->spans);
}

std::optional<std::vector<JsonElementSpan>> recallRowSpansByStamp(
    const Files& files, const std::string& logFileName, const FileStamp& log,
    std::chrono::nanoseconds trustGap) {
  const auto indexStamp = files.stamp(Folder::Temporary, indexPath(logFileName));
  if (!indexStamp || indexStamp->ctimeNs - log.ctimeNs < trustGap.count()) return std::nullopt;
  auto index = readIndex(files, logFileName);
  // The stamp holds the size too, which bounded the spans.
  if (!index || !(index->header.logStamp == log)) return std::nullopt;
  return std::move(index->spans);
}

void rememberRowSpans(Files& files, const std::string& logFileName, std::string_view text,
                      const std::vector<JsonElementSpan>& objectSpans,
                      const std::optional<FileStamp>& logStamp) {
  // Offsets are 32 bits wide: a log that long is checked at each opening.
  if (text.size() > UINT32_MAX) {
    forgetRowSpans(files, logFileName);
    return;
  }
  files.makeDirectory(Folder::Temporary, kIndexFolder);  // keeps an existing one
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.logSize = text.size();
  header.logHash = chatLogHash(text);
  header.rows = objectSpans.size();
  if (logStamp) header.logStamp = *logStamp;
  std::string out(sizeof header + objectSpans.size() * sizeof(StoredSpan), '\0');
  std::memcpy(out.data(), &header, sizeof header);
  char* at = out.data() + sizeof header;
  for (const JsonElementSpan& span : objectSpans) {
    const StoredSpan s{span.offset, span.length};
    std::memcpy(at, &s, sizeof s);
    at += sizeof s;
  }
  if (!files.writeAtomic(Folder::Temporary, indexPath(logFileName), out)) {
    forgetRowSpans(files, logFileName);
  }
}

void forgetRowSpans(Files& files, const std::string& logFileName) {
  files.remove(Folder::Temporary, indexPath(logFileName));
}

}  // namespace velk
