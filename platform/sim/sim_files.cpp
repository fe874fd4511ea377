/*
 * Builds minimal image and sound files in strings and writes such strings to disk. The put helpers
 * append integers in the byte order each format needs: high byte first for JPEG and PNG, low byte
 * first for WAV and for the block lengths inside the PNG's zlib stream. The builders touch no
 * disk; writeBytes does, and it reports the path once the write has succeeded.
 */
#include "platform/sim/sim_files.h"

#include "platform/api/file_writes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace velk {

namespace {

void put16(std::string& s, unsigned v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v >> 16);
  put16(s, v & 0xFFFF);
}
void putLe16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void putLe32(std::string& s, std::uint32_t v) {
  putLe16(s, v & 0xFFFF);
  putLe16(s, v >> 16);
}

// Table-driven CRC-32 as PNG requires it; the table is built once, on the first call.
std::uint32_t crc32(const std::string& data) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void pngChunk(std::string& out, const std::string& type, const std::string& data) {
  // The length counts the data alone, while the CRC covers type and data.
  put32(out, static_cast<std::uint32_t>(data.size()));
  std::string typed = type + data;
  out += typed;
  put32(out, crc32(typed));
}

}  // namespace

std::string flatJpeg(int width, int height) {
  // JPEG stores each side in 16 bits; zero or negative sizes become 1.
  width = std::clamp(width, 1, 65535);
  height = std::clamp(height, 1, 65535);
  std::string j = "\xFF\xD8";
  j += "\xFF\xDB";
  // Segment lengths include their own two bytes: 2 + 1 table id + 64 entries = 67.
  put16(j, 67);
  j += '\0';
  j += std::string(64, '\x01');
  j += "\xFF\xC0";
  put16(j, 11);
  j += '\x08';
  put16(j, static_cast<unsigned>(height));
  put16(j, static_cast<unsigned>(width));
  j += std::string("\x01\x01\x11\x00", 4);
  // One Huffman code ("0", length 1) per table: DC category 0 and AC end-of-block.
  for (char tableClass : {'\x00', '\x10'}) {
    j += "\xFF\xC4";
    put16(j, 20);
    j += tableClass;
    j += '\x01';
    j += std::string(15, '\0');
    j += '\0';
  }
  j += "\xFF\xDA";
  put16(j, 8);
  j += std::string("\x01\x01\x00\x00\x3F\x00", 6);
  // Each 8x8 block is "00": DC difference 0, then end of block. Pad the last byte with ones.
  std::size_t blocks = static_cast<std::size_t>((width + 7) / 8) * ((height + 7) / 8);
  std::size_t bits = blocks * 2;
  j += std::string(bits / 8, '\0');
  // A 1x1 image has one block, so 2 bits: no whole byte, then 0xFF >> 2 = 0x3F, which is 00 and
  // six ones.
  if (bits % 8) j += static_cast<char>(0xFF >> (bits % 8));
  j += "\xFF\xD9";
  return j;
}

std::string blankPng(int width, int height) {
  width = std::clamp(width, 1, 1 << 15);
  height = std::clamp(height, 1, 1 << 15);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, static_cast<std::uint32_t>(width));
  put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
  pngChunk(png, "IHDR", ihdr);
  std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    raw += std::string(rowBytes, '\xFF');
  }
  // zlib stream of stored blocks.
  std::string z("\x78\x01", 2);
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    // A stored block holds at most 65535 bytes and gives its length twice, the second time
    // inverted. At 1080x1920 a row is 1 + 135 bytes, so 261120 bytes split into three full blocks
    // and a last one of 64515.
    std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    z += static_cast<char>(last ? 1 : 0);
    putLe16(z, static_cast<unsigned>(n));
    putLe16(z, static_cast<unsigned>(~n & 0xFFFF));
    z += raw.substr(at, n);
    at += n;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes closes the zlib stream, high byte first.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  pngChunk(png, "IDAT", z);
  pngChunk(png, "IEND", "");
  return png;
}

std::string silentWav(int milliseconds) {
  // 8 kHz is 8 samples per millisecond, and zero or less counts as 1 ms. 1000 ms gives 8000
  // samples, 16000 data bytes and a RIFF size of 16036.
  std::uint32_t samples = static_cast<std::uint32_t>(std::max(1, milliseconds) * 8);
  std::uint32_t dataBytes = samples * 2;
  std::string w = "RIFF";
  putLe32(w, 36 + dataBytes);
  w += "WAVEfmt ";
  putLe32(w, 16);
  putLe16(w, 1);      // PCM
  putLe16(w, 1);      // mono
  putLe32(w, 8000);   // sample rate
  putLe32(w, 16000);  // byte rate
  putLe16(w, 2);      // block align
  putLe16(w, 16);     // bits
  w += "data";
  putLe32(w, dataBytes);
  w += std::string(dataBytes, '\0');
  return w;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes, so the check after it also catches errors that buffered writes had not shown
  // yet.
  out.close();
  if (!out) return false;
  noteFileWritten(path);
  return true;
}

}  // namespace velk
