/*
 * Identifies generated files from their leading bytes and takes a size or duration from the
 * headers, without decoding picture or sound data. Each probe loads a bounded prefix through
 * readPrefix, checks it, then reads fixed offsets (PNG), walks segments or chunks (JPEG, WAVE) or
 * scans for a sync (MP3). PNG and JPEG numbers are big-endian, WAVE numbers little-endian.
 */
#include "tools/assets/file_probe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace velk::assets {
namespace {

// Generated files are at most a few MB; the probes read a bounded prefix.
std::vector<unsigned char> readPrefix(const std::string& file, size_t limit) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes;
  if (!in) return bytes;
  bytes.resize(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  // A file shorter than limit gives a shorter vector, a missing or empty one an empty vector, so
  // callers test size() before indexing.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

uint32_t be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t le32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}
uint16_t le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::optional<PixelSize> pngSize(const std::string& file) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto b = readPrefix(file, 33);
  // 33 bytes cover the signature (8) and the whole IHDR chunk: length 4, type 4, data 13, CRC 4.
  // The CRC is not compared.
  if (b.size() < 33 || std::memcmp(b.data(), kSig, 8) != 0) return std::nullopt;
  if (be32(b.data() + 8) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  uint32_t w = be32(b.data() + 16), h = be32(b.data() + 20);
  if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return std::nullopt;
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelSize> jpegSize(const std::string& file) {
  auto b = readPrefix(file, 1 << 20);
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (b[i] != 0xFF) return std::nullopt;
    unsigned char marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    size_t len = (size_t{b[i + 2]} << 8) | b[i + 3];
    if (len < 2) return std::nullopt;
    // C4, C8 and CC lie inside the start-of-frame range but carry no frame size, so they are
    // stepped over like other segments.
    bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 9 > b.size()) return std::nullopt;
      int h = (b[i + 5] << 8) | b[i + 6];
      int w = (b[i + 7] << 8) | b[i + 8];
      if (w == 0 || h == 0) return std::nullopt;
      return PixelSize{w, h};
    }
    // len counts its own two bytes but not the marker: a 16-byte segment at offset 2 leads to
    // offset 20.
    i += 2 + len;
  }
  return std::nullopt;
}

std::optional<int> wavDurationMs(const std::string& file) {
  auto b = readPrefix(file, 1 << 16);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  uint32_t byteRate = 0;
  size_t i = 12;
  while (i + 8 <= b.size()) {
    uint32_t size = le32(b.data() + i + 4);
    if (std::memcmp(b.data() + i, "fmt ", 4) == 0 && i + 24 <= b.size()) {
      if (le16(b.data() + i + 8) != 1) return std::nullopt;  // PCM only
      byteRate = le32(b.data() + i + 16);
    } else if (std::memcmp(b.data() + i, "data", 4) == 0) {
      if (byteRate == 0 || size == 0) return std::nullopt;
      // Uses the sizes in the headers, so the samples may run past the prefix. 88200 bytes at
      // 176400 per second give 500 ms; 64 bits keep size * 1000 from overflowing.
      return static_cast<int>(uint64_t{size} * 1000 / byteRate);
    }
    i += 8 + size + (size & 1);
  }
  return std::nullopt;
}

bool looksLikeMp3(const std::string& file) {
  auto b = readPrefix(file, 1 << 16);
  size_t i = 0;
  if (b.size() >= 10 && std::memcmp(b.data(), "ID3", 3) == 0) {
    // Tag size is a 28-bit "synchsafe" integer.
    size_t tag = (size_t{b[6]} << 21) | (size_t{b[7]} << 14) | (size_t{b[8]} << 7) | b[9];
    i = 10 + tag;
  }
  // The first frame may follow some padding; look a little way ahead for the sync.
  for (size_t end = std::min(b.size(), i + 4096); i + 4 <= end; ++i) {
    // Eleven set bits form the sync. Rejecting layer bits 00 and bitrate index 15 keeps a run of
    // 0xFF bytes from passing as a frame.
    if (b[i] == 0xFF && (b[i + 1] & 0xE0) == 0xE0 && ((b[i + 1] >> 1) & 3) != 0 &&
        (b[i + 2] >> 4) != 0xF) {
      return true;
    }
  }
  return false;
}

}  // namespace velk::assets
