/*
 * Recognises a PNG or JPEG by its first bytes and reads the pixel size out of its header fields.
 * The PNG size sits at fixed offsets, while a JPEG is walked segment by segment up to its frame
 * header. Files are tried on their first 256 KB, and read to the end only if that gives no size.
 */
#include "engine/image_header.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace velk {

namespace {

// Reads a big-endian number: bytes 0x01 0x2C give 300. The caller must have checked that at +
// bytes lies within the data.
std::uint32_t be(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

std::optional<ImageSize> pngSize(std::string_view b) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  std::uint32_t w = be(b, 16, 4), h = be(b, 20, 4);
  // The upper limit keeps both values within int for the casts below.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageSize> jpegSize(std::string_view b) {
  // Starts after the two-byte start marker, which the caller has checked.
  std::size_t i = 2;
  while (i + 1 < b.size()) {
    if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
    auto marker = static_cast<unsigned char>(b[i + 1]);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame header before data
    if (i + 4 > b.size()) return std::nullopt;
    std::uint32_t len = be(b, i + 2, 2);
    if (len < 2) return std::nullopt;
    bool sof =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      if (i + 9 > b.size()) return std::nullopt;
      // The marker, length and precision take five bytes, then come height and width, in that
      // order.
      std::uint32_t h = be(b, i + 5, 2), w = be(b, i + 7, 2);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{static_cast<int>(w), static_cast<int>(h)};
    }
    // The length counts its own two bytes but not the marker; below 2 it was refused above.
    i += 2 + len;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> imageSizeFromBytes(std::string_view bytes) {
  static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  if (bytes.substr(0, 8) == kPng) return pngSize(bytes);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xD8)
    return jpegSize(bytes);
  return std::nullopt;
}

std::optional<ImageSize> imageSizeOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Headers sit near the start; a JPEG's metadata can push its frame header back a little.
  std::string head(std::size_t{256} * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  auto size = imageSizeFromBytes(head);
  // A short read sets the stream's fail state, which here means that the whole file has been
  // tried.
  if (size || !in) return size;
  std::ostringstream rest;
  rest << in.rdbuf();
  return imageSizeFromBytes(head + rest.str());
}

}  // namespace velk
