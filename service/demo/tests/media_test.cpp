/*
 * Checks the image and sound encoders through the bytes they return. JPEG segments are walked by
 * hand and WAV header fields are read at fixed offsets, so neither check needs a decoder. One
 * further test writes a JPEG to a temporary file, pipes it through djpeg and compares pixels; it
 * is skipped where that tool is absent.
 */
#include "service/demo/media.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace velk::service::demo {
namespace {

// Goes from the highest address down, since the last byte weighs most in little-endian order: 80
// 3E 00 00 gives 0x3E80, which is 16000.
unsigned le(const std::string& b, std::size_t at, int bytes) {
  unsigned v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Walks the marker segments up to the scan; returns the SOF0 frame size or 0x0 when the
// structure is broken.
std::pair<int, int> frameSize(const std::string& jpeg) {
  if (jpeg.size() < 4 || jpeg.substr(0, 2) != "\xFF\xD8" ||
      jpeg.substr(jpeg.size() - 2) != "\xFF\xD9") {
    return {0, 0};
  }
  std::size_t pos = 2;
  // Stays 0x0 if the scan comes before any SOF0, so a missing frame header fails the comparison
  // too.
  std::pair<int, int> size{0, 0};
  while (pos + 4 <= jpeg.size() && static_cast<unsigned char>(jpeg[pos]) == 0xFF) {
    unsigned char m = static_cast<unsigned char>(jpeg[pos + 1]);
    std::size_t len = (static_cast<unsigned char>(jpeg[pos + 2]) << 8) |
                      static_cast<unsigned char>(jpeg[pos + 3]);
    if (m == 0xC0) {
      // SOF0 stores height before width, both big-endian; the pair is turned round to put width
      // first.
      size = {(static_cast<unsigned char>(jpeg[pos + 7]) << 8) |
                  static_cast<unsigned char>(jpeg[pos + 8]),
              (static_cast<unsigned char>(jpeg[pos + 5]) << 8) |
                  static_cast<unsigned char>(jpeg[pos + 6])};
    }
    // Entropy-coded data without segment lengths follows the scan header, so the walk must end
    // here.
    if (m == 0xDA) return size;
    // The length counts its own two bytes but not the marker's: a length of 17 moves 19 bytes on.
    pos += 2 + len;
  }
  return {0, 0};
}

struct SizeCase {
  int width, height;
};

class JpegSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(JpegSizeTest, SegmentsAreWellFormedAndCarryTheSize) {
  auto [w, h] = GetParam();
  std::string jpeg = encodeJpeg(w, h, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5), 128};
  });
  EXPECT_EQ(frameSize(jpeg), std::make_pair(w, h));
}

// The sizes cover less than one 8x8 block, exactly one, sides that are no multiple of 8, and sides
// above 255 that need both size bytes.
INSTANTIATE_TEST_SUITE_P(Sizes, JpegSizeTest,
                         ::testing::Values(SizeCase{1, 1}, SizeCase{8, 8}, SizeCase{37, 21},
                                           SizeCase{640, 400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// A decoder of the system (libjpeg's djpeg, which writes binary PPM) reads the colours back.
TEST(JpegDecodeTest, ColoursSurviveADecoderOfTheSystem) {
  if (std::system("command -v djpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no djpeg";
  auto path = std::filesystem::path(::testing::TempDir()) /
              ("velk_demo_solid_" + std::to_string(::getpid()) + ".jpg");
  // The temporary stream closes at the end of this statement, so the file is complete before djpeg
  // opens it. The colour edge at x = 16 falls on an 8x8 block boundary.
  std::ofstream(path, std::ios::binary) << encodeJpeg(37, 21, [](int x, int) {
    return x < 16 ? Rgb{200, 30, 90} : Rgb{20, 220, 60};
  });
  std::string cmd = "djpeg -pnm '" + path.string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int width = 0, height = 0, maxval = 0;
  int header = std::fscanf(pipe, "P6 %d %d %d", &width, &height, &maxval);
  std::fgetc(pipe);  // the single whitespace byte before the pixels
  std::string pixels(static_cast<std::size_t>(width) * height * 3, '\0');
  std::size_t got = std::fread(pixels.data(), 1, pixels.size(), pipe);
  // Closing and removing come before the fatal assertions below, as a failed one leaves the test
  // at once.
  pclose(pipe);
  std::filesystem::remove(path);
  ASSERT_EQ(header, 3);
  ASSERT_EQ(width, 37);
  ASSERT_EQ(height, 21);
  ASSERT_EQ(got, pixels.size());
  // Pixels are packed RGB triples: at(30, 10, 1) reads byte (10 * 37 + 30) * 3 + 1 = 1201.
  auto at = [&](int x, int y, int channel) {
    return static_cast<unsigned char>(
        pixels[(static_cast<std::size_t>(y) * width + x) * 3 + channel]);
  };
  const int expected[2][3] = {{200, 30, 90}, {20, 220, 60}};
  const int xs[2] = {4, 30};
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(at(xs[i], 10, c), expected[i][c], 6) << i << "," << c;
}

TEST(WavTest, HeaderDescribesMonoPcmOfTheRequestedLength) {
  std::string wav = demoSound(1, 1.5);
  ASSERT_GE(wav.size(), 44U);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(le(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(wav, 20, 2), 1U);      // PCM
  EXPECT_EQ(le(wav, 22, 2), 1U);      // mono
  EXPECT_EQ(le(wav, 24, 4), 16000U);  // sample rate
  EXPECT_EQ(le(wav, 34, 2), 16U);     // bits per sample
  EXPECT_EQ(wav.substr(36, 4), "data");
  // 1.5 seconds at 16000 samples a second are 24000 samples of two bytes each.
  EXPECT_EQ(le(wav, 40, 4), 24000U * 2);
  EXPECT_EQ(le(wav, 40, 4), wav.size() - 44);
}

}  // namespace
}  // namespace velk::service::demo
