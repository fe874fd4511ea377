/*
 * Generates the demo pictures and sounds in memory, as complete JPEG and WAV byte strings.
 * demoPicture picks a painter that computes a colour from the coordinates, and encodeJpeg calls it
 * pixel by pixel, turns each 8x8 block into three colour planes and passes them to encodeBlock.
 * That function transforms, quantises and Huffman-codes a plane through a BitWriter that appends
 * to the same string as the headers. The tables written in the headers must be the ones used for
 * coding, or a decoder would misread the scan. demoSound synthesises its samples first, because
 * the WAV header states their size.
 */
#include "service/demo/media.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace velk::service::demo {
namespace {

// Maps a position in the zigzag scan to row * 8 + column; position 2, for example, is index 8, the
// start of the second row.
constexpr std::array<int, 64> kZigzag = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The example tables of the JPEG standard (natural order).
constexpr std::array<int, 64> kLumaQuant = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChromaQuant = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// bits[i] is the number of codes of length i + 1, and values lists the symbols in code order. The
// counts must add up to values.size(), since buildCodes indexes values by them.
struct HuffTable {
  std::array<std::uint8_t, 16> bits;
  std::vector<std::uint8_t> values;
};

const HuffTable kDcLuma = {{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0},
                           {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffTable kDcChroma = {{0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
const HuffTable kAcLuma = {
    {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
    {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
     0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
     0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
     0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
     0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
     0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
     0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
     0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
     0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
     0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
     0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};
const HuffTable kAcChroma = {
    {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
    {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
     0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
     0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
     0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
     0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
     0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
     0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
     0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
     0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
     0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
     0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}};

// A length of 0 marks a symbol without a code; put would write nothing for it.
struct Code {
  std::uint16_t bits = 0;
  int length = 0;
};

// Assigns canonical codes: consecutive within a length, then doubled for the next length. For
// kDcLuma, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110. A decoder
// rebuilds the same codes from the counts and values in the file.
std::array<Code, 256> buildCodes(const HuffTable& table) {
  std::array<Code, 256> codes{};
  std::uint16_t code = 0;
  std::size_t k = 0;
  for (int len = 1; len <= 16; ++len) {
    for (int i = 0; i < table.bits[len - 1]; ++i) codes[table.values[k++]] = {code++, len};
    code <<= 1;
  }
  return codes;
}

// Packs bits into bytes, highest bit first. Up to seven bits wait in acc_, so finish must be
// called before anything else is appended to the string.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}
  void put(std::uint32_t bits, int length) {
    for (int i = length - 1; i >= 0; --i) {
      acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((bits >> i) & 1U));
      if (++count_ == 8) flushByte();
    }
  }
  void finish() {  // pad with one bits
    while (count_ != 0) put(1, 1);
  }

 private:
  void flushByte() {
    out_.push_back(static_cast<char>(acc_));
    // Within scan data a decoder takes 0xFF as the start of a marker unless a zero byte follows.
    if (acc_ == 0xFF) out_.push_back('\0');  // byte stuffing
    acc_ = 0;
    count_ = 0;
  }
  std::string& out_;
  std::uint8_t acc_ = 0;
  int count_ = 0;
};

// Big-endian, as JPEG segments require; only the low 16 bits of v are kept.
void put16(std::string& out, int v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void marker(std::string& out, int m) {
  out.push_back('\xFF');
  out.push_back(static_cast<char>(m));
}

// Quality 50 keeps the base table, lower values coarsen it and higher ones refine it. At quality
// 90 the scale is 20, so a base of 16 becomes (320 + 50) / 100 = 3. The lower clamp avoids a
// division by zero at quality 100, where the scale is 0; the upper one keeps each entry within a
// byte.
std::array<int, 64> scaledQuant(const std::array<int, 64>& base, int quality) {
  quality = std::clamp(quality, 1, 100);
  int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  std::array<int, 64> q{};
  for (int i = 0; i < 64; ++i) q[i] = std::clamp((base[i] * scale + 50) / 100, 1, 255);
  return q;
}

// Magnitude category and the bits that follow it, as the entropy coder writes them.
std::pair<int, std::uint32_t> category(int v) {
  int a = v < 0 ? -v : v;
  int n = 0;
  while (a >> n) ++n;
  // Negative values are offset so that their leading bit is 0, which is how a decoder tells the
  // sign: 5 gives length 3 and bits 101, -5 gives length 3 and -5 + 7 = 2, bits 010. Zero gives
  // length 0 and no bits.
  std::uint32_t bits =
      v < 0 ? static_cast<std::uint32_t>(v + (1 << n) - 1) : static_cast<std::uint32_t>(v);
  return {n, bits & ((1U << n) - 1U)};
}

// Codes one 8x8 plane of level-shifted samples. previousDc is both read and updated, so each
// colour component needs its own variable, and blocks must be passed in scan order.
void encodeBlock(BitWriter& w, const float (&block)[64], const std::array<int, 64>& quant,
                 int& previousDc, const std::array<Code, 256>& dc,
                 const std::array<Code, 256>& ac) {
  static const auto cosines = [] {
    std::array<float, 64> c{};
    for (int x = 0; x < 8; ++x)
      for (int u = 0; u < 8; ++u)
        c[x * 8 + u] = static_cast<float>(std::cos((2 * x + 1) * u * std::numbers::pi / 16.0));
    return c;
  }();
  // Separable forward DCT: rows first, then columns.
  float rows[64], coeff[64];
  for (int y = 0; y < 8; ++y) {
    for (int u = 0; u < 8; ++u) {
      float sum = 0;
      for (int x = 0; x < 8; ++x) sum += block[y * 8 + x] * cosines[x * 8 + u];
      // The smaller weight of frequency 0, together with the 0.25 below, gives the standard DCT
      // scaling: a flat block of value 100 yields a DC coefficient of 800.
      rows[y * 8 + u] = sum * (u == 0 ? static_cast<float>(1.0 / std::numbers::sqrt2) : 1.0F);
    }
  }
  for (int u = 0; u < 8; ++u) {
    for (int v = 0; v < 8; ++v) {
      float sum = 0;
      for (int y = 0; y < 8; ++y) sum += rows[y * 8 + u] * cosines[y * 8 + v];
      coeff[v * 8 + u] =
          0.25F * sum * (v == 0 ? static_cast<float>(1.0 / std::numbers::sqrt2) : 1.0F);
    }
  }
  int zz[64];
  for (int k = 0; k < 64; ++k) {
    // coeff and quant are both in natural order, so one index serves both; only zz is in scan
    // order.
    int pos = kZigzag[k];
    zz[k] = static_cast<int>(std::lround(coeff[pos] / static_cast<float>(quant[pos])));
  }
  // Only the difference from the component's previous block is coded, so flat areas cost few bits.
  auto [dcLen, dcBits] = category(zz[0] - previousDc);
  previousDc = zz[0];
  w.put(dc[dcLen].bits, dc[dcLen].length);
  w.put(dcBits, dcLen);
  int run = 0;
  for (int k = 1; k < 64; ++k) {
    if (zz[k] == 0) {
      ++run;
      continue;
    }
    // A symbol has four bits for the run, so each 0xF0 stands for sixteen zeros. A run of 20
    // before the value 5 writes 0xF0 once, then symbol 0x43: four zeros and a three-bit value.
    while (run > 15) {
      w.put(ac[0xF0].bits, ac[0xF0].length);
      run -= 16;
    }
    auto [len, bits] = category(zz[k]);
    int symbol = (run << 4) | len;
    w.put(ac[symbol].bits, ac[symbol].length);
    w.put(bits, len);
    run = 0;
  }
  // Symbol 0x00 ends the block early. It is left out when the last coefficient is nonzero, because
  // the decoder then already has all 64.
  if (run > 0) w.put(ac[0x00].bits, ac[0x00].length);
}

// The high half of tableClassAndId is the class (0 for DC, 1 for AC), the low half the table
// number that the scan header refers to.
void writeHuffman(std::string& out, int tableClassAndId, const HuffTable& table) {
  out.push_back(static_cast<char>(tableClassAndId));
  for (auto b : table.bits) out.push_back(static_cast<char>(b));
  for (auto v : table.values) out.push_back(static_cast<char>(v));
}

}  // namespace

// Width and height must be from 1 to 65535 to fit the 16-bit header fields. pixel may be asked for
// the same edge coordinates repeatedly, so its answer should depend on them alone.
std::string encodeJpeg(int width, int height, const std::function<Rgb(int, int)>& pixel,
                       int quality) {
  const auto lumaQ = scaledQuant(kLumaQuant, quality);
  const auto chromaQ = scaledQuant(kChromaQuant, quality);
  std::string out;
  marker(out, 0xD8);
  marker(out, 0xE0);  // JFIF header
  put16(out, 16);
  // The length is passed explicitly because the literal contains a zero byte; the same goes for
  // the other binary literals below.
  out.append("JFIF\0", 5);
  out.append("\x01\x01\x00", 3);
  put16(out, 1);
  put16(out, 1);
  out.append("\x00\x00", 2);
  marker(out, 0xDB);
  // The segment length counts its own two bytes, plus an id byte and 64 entries for each table.
  put16(out, 2 + 2 * 65);
  out.push_back('\x00');
  // The file holds the table in zigzag order, while encodeBlock reads it in natural order.
  for (int k = 0; k < 64; ++k) out.push_back(static_cast<char>(lumaQ[kZigzag[k]]));
  out.push_back('\x01');
  for (int k = 0; k < 64; ++k) out.push_back(static_cast<char>(chromaQ[kZigzag[k]]));
  marker(out, 0xC0);  // baseline, three components, no subsampling
  put16(out, 17);
  out.push_back('\x08');
  put16(out, height);
  put16(out, width);
  out.push_back('\x03');
  // Three bytes per component: id, sampling factors, quantisation table. Component 1 uses table 0,
  // components 2 and 3 share table 1.
  out.append("\x01\x11\x00\x02\x11\x01\x03\x11\x01", 9);
  marker(out, 0xC4);
  const HuffTable* tables[4] = {&kDcLuma, &kAcLuma, &kDcChroma, &kAcChroma};
  int length = 2;
  // 17 is the class byte plus the sixteen counts. With 12 values in each DC table and 162 in each
  // AC table, the length comes to 418.
  for (const auto* s : tables) length += 17 + static_cast<int>(s->values.size());
  put16(out, length);
  writeHuffman(out, 0x00, kDcLuma);
  writeHuffman(out, 0x10, kAcLuma);
  writeHuffman(out, 0x01, kDcChroma);
  writeHuffman(out, 0x11, kAcChroma);
  marker(out, 0xDA);
  put16(out, 12);
  // Assigns Huffman tables 0 to component 1 and tables 1 to components 2 and 3, then selects
  // coefficients 0 to 63 in a single pass.
  out.append("\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00", 10);

  const auto dcL = buildCodes(kDcLuma), acL = buildCodes(kAcLuma);
  const auto dcC = buildCodes(kDcChroma), acC = buildCodes(kAcChroma);
  BitWriter w(out);
  // One DC predictor per component, carried through the whole scan.
  int prev[3] = {0, 0, 0};
  for (int by = 0; by < height; by += 8) {
    for (int bx = 0; bx < width; bx += 8) {
      float planes[3][64];
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // Edge blocks repeat the last row and column.
          Rgb p = pixel(std::min(bx + x, width - 1), std::min(by + y, height - 1));
          float r = p.r, g = p.g, b = p.b;
          // Luma is shifted to centre on zero. The chroma planes are centred already: their usual
          // +128 offset and this shift cancel out.
          planes[0][y * 8 + x] = 0.299F * r + 0.587F * g + 0.114F * b - 128.0F;
          planes[1][y * 8 + x] = -0.168736F * r - 0.331264F * g + 0.5F * b;
          planes[2][y * 8 + x] = 0.5F * r - 0.418688F * g - 0.081312F * b;
        }
      }
      // The planes of a block must follow the component order of the scan header.
      encodeBlock(w, planes[0], lumaQ, prev[0], dcL, acL);
      encodeBlock(w, planes[1], chromaQ, prev[1], dcC, acC);
      encodeBlock(w, planes[2], chromaQ, prev[2], dcC, acC);
    }
  }
  // Flushes the last partial byte, which would otherwise be missing before the end marker.
  w.finish();
  marker(out, 0xD9);
  return out;
}

namespace {

std::uint8_t mix(int a, int b, double t) {
  return static_cast<std::uint8_t>(std::clamp(a + (b - a) * t, 0.0, 255.0));
}

Rgb blend(Rgb a, Rgb b, double t) {
  return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}

// Two crossing rings; orange is tested first and so lies over white. thick is half the width of a
// band. At 640x400 the radius is 88 and the centres lie at x = 271.6 and 368.4.
Rgb rings(int x, int y, int w, int h) {
  const Rgb blue{25, 73, 157}, orange{236, 127, 15}, white{255, 255, 255};
  Rgb bg = blend(blue, {60, 110, 190}, static_cast<double>(y) / h);
  double r = std::min(w, h) * 0.22, thick = r * 0.18;
  double cy = h * 0.5, c1 = w * 0.5 - r * 0.55, c2 = w * 0.5 + r * 0.55;
  double d1 = std::hypot(x - c1, y - cy), d2 = std::hypot(x - c2, y - cy);
  if (std::abs(d2 - r) < thick) return orange;
  if (std::abs(d1 - r) < thick) return white;
  return bg;
}

Rgb sunset(int x, int y, int w, int h) {
  // The blend factor is 1 at the top row and falls downwards, so purple is above and orange below.
  Rgb sky = blend({255, 190, 120}, {120, 60, 140}, static_cast<double>(h - y) / h);
  double sunR = h * 0.12;
  if (std::hypot(x - w * 0.65, y - h * 0.55) < sunR) sky = {255, 230, 150};
  double hill1 = h * (0.68 + 0.06 * std::sin(x * 6.28 / w * 1.5));
  double hill2 = h * (0.8 + 0.05 * std::sin(x * 6.28 / w * 2.3 + 1.0));
  // The lower hill is tested first and hides the upper one; both cover the sun, which is only part
  // of the sky colour.
  if (y > hill2) return {60, 90, 50};
  if (y > hill1) return {95, 125, 70};
  return sky;
}

Rgb nightSky(int x, int y, int w, int h) {
  Rgb sky = blend({10, 20, 60}, {40, 50, 110}, static_cast<double>(y) / h);
  double r = h * 0.16, cx = w * 0.5, cy = h * 0.42;
  // The crescent is what remains of a disc after cutting out a slightly smaller one, shifted right
  // and a little up.
  bool moon =
      std::hypot(x - cx, y - cy) < r && std::hypot(x - cx - r * 0.45, y - cy + r * 0.1) > r * 0.85;
  if (moon) return {250, 235, 170};
  // Scatters stars over about one pixel in 997. The hash uses only the coordinates and wraps as
  // unsigned, so repeated calls agree.
  unsigned hash = static_cast<unsigned>(x) * 73856093U ^ static_cast<unsigned>(y) * 19349663U;
  if (hash % 997 == 0) return {255, 255, 230};
  return sky;
}

void putLe(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string demoPicture(int which, int width, int height) {
  // The double remainder also brings negative numbers into 0 to 2: -1 selects nightSky.
  switch (((which % 3) + 3) % 3) {
    case 0:
      return encodeJpeg(width, height, [&](int x, int y) { return rings(x, y, width, height); });
    case 1:
      return encodeJpeg(width, height, [&](int x, int y) { return sunset(x, y, width, height); });
    default:
      return encodeJpeg(width, height, [&](int x, int y) { return nightSky(x, y, width, height); });
  }
}

// Builds a 16-bit mono WAV that divides its length evenly among the notes of a tune. Two seconds
// of the four-note chime are 32000 samples, 8000 per note, and 64000 data bytes. A zero or
// negative duration still gives one sample.
std::string demoSound(int which, double seconds) {
  constexpr int kRate = 16000;
  const int samples = std::max(1, static_cast<int>(seconds * kRate));
  static const std::vector<std::vector<double>> tunes = {
      {523.25, 659.25, 783.99, 1046.5},                         // chime
      {180.0, 200.0, 170.0, 210.0, 190.0, 160.0},               // hum
      {392.0, 440.0, 493.88, 523.25, 587.33, 659.25, 783.99}};  // rising
  const auto& tune = tunes[static_cast<std::size_t>(((which % 3) + 3) % 3)];
  std::string data;
  data.reserve(static_cast<std::size_t>(samples) * 2);
  const double noteLen = static_cast<double>(samples) / static_cast<double>(tune.size());
  for (int i = 0; i < samples; ++i) {
    // The min keeps rounding in the division from reaching past the last note.
    std::size_t note = std::min(tune.size() - 1, static_cast<std::size_t>(i / noteLen));
    double t = static_cast<double>(i) / kRate;
    double inNote = (i - static_cast<double>(note) * noteLen) / noteLen;
    // Each note rises from silence over its first twentieth, which softens the attack, while the
    // second factor fades it towards 0.3.
    double envelope = std::min(1.0, inNote * 20.0) * (1.0 - inNote * 0.7);
    double f = tune[note];
    // A fundamental with a quieter octave above it. The sum stays within 1.3, so samples stay
    // below 11700 in size, well inside 16 bits.
    double s =
        std::sin(2 * std::numbers::pi * f * t) + 0.3 * std::sin(4 * std::numbers::pi * f * t);
    auto v = static_cast<std::int16_t>(std::clamp(s * envelope * 9000.0, -32767.0, 32767.0));
    putLe(data, static_cast<std::uint16_t>(v), 2);
  }
  std::string out = "RIFF";
  // The RIFF size leaves out its own eight leading bytes: 4 for "WAVE", 24 for the format chunk
  // and 8 for the data chunk's header make 36.
  putLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);
  putLe(out, 1, 2);  // PCM
  putLe(out, 1, 2);  // mono
  putLe(out, kRate, 4);
  // Bytes per second, followed by bytes per sample frame and bits per sample; these must agree
  // with the two bytes written for each sample.
  putLe(out, kRate * 2, 4);
  putLe(out, 2, 2);
  putLe(out, 16, 2);
  out += "data";
  putLe(out, static_cast<std::uint32_t>(data.size()), 4);
  return out + data;
}

}  // namespace velk::service::demo
