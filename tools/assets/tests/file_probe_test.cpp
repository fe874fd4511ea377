// The header probes on small hand-made files: the real thing, and the damaged and
// look-alike files a broken generator run could leave behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assets/file_probe.h"

namespace velk::assets {
namespace {

using Bytes = std::vector<unsigned char>;

// Feeds the header probes small files built byte by byte and checks what they report. Each test
// gets its own folder under the system's temporary directory, named after the test and removed
// afterwards. The png and wav builders return bytes that a test can use whole, cut short or save
// under a misleading name, and write stores them and returns the path a probe needs. A refusal
// shows as an empty or false result.
class FileProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("velk_probe_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write(const std::string& name, const Bytes& bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a probe opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }

  // Builds the signature and the IHDR chunk only, 33 bytes in all, with a checksum of zeros. Width
  // and height are big-endian: 800 becomes 00 00 03 20.
  static Bytes png(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {w, h}) {
      for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    }
    for (unsigned char c : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);  // depth..crc
    return b;
  }

  // Writes a 44-byte header, little-endian, and then dataBytes of silence. The sound is 16-bit
  // mono, so the sample rate is half the byte rate: 88200 gives 44100 Hz.
  static Bytes wav(uint32_t byteRate, uint32_t dataBytes, uint16_t format = 1) {
    auto le32 = [](Bytes& b, uint32_t v) {
      for (int s = 0; s < 32; s += 8) b.push_back(static_cast<unsigned char>(v >> s));
    };
    Bytes b = {'R', 'I', 'F', 'F'};
    le32(b, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) b.push_back(static_cast<unsigned char>(c));
    le32(b, 16);
    b.push_back(static_cast<unsigned char>(format));
    b.push_back(0);
    for (unsigned char c : {1, 0}) b.push_back(c);  // channels
    le32(b, byteRate / 2);                          // sample rate
    le32(b, byteRate);
    for (unsigned char c : {2, 0, 16, 0}) b.push_back(c);
    for (char c : std::string("data")) b.push_back(static_cast<unsigned char>(c));
    le32(b, dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
  }

  std::filesystem::path dir_;
};

TEST_F(FileProbe, PngSizeComesFromTheHeaderAndDamageIsRefused) {
  EXPECT_EQ(pngSize(write("ok.png", png(800, 600))), (PixelSize{800, 600}));
  Bytes truncated = png(800, 600);
  // Twenty bytes end just after the width, so the height is missing.
  truncated.resize(20);
  EXPECT_FALSE(pngSize(write("short.png", truncated)));
  Bytes renamedJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
  // Padded beyond the 33 bytes of the good file, so that the wrong signature is the reason for
  // refusal and not the length.
  renamedJpeg.resize(40, 0);
  EXPECT_FALSE(pngSize(write("jpeg.png", renamedJpeg)));
  EXPECT_FALSE(pngSize(write("zero.png", png(0, 10))));
  EXPECT_FALSE(pngSize((dir_ / "missing.png").string()));
}

TEST_F(FileProbe, JpegSizeIsFoundPastTheApplicationSegments) {
  Bytes jpg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J',  'F',  'I',  'F',  0xFF, 0xDB, 0x00,
               0x04, 0x00, 0x00,  // a quantisation table stub
               0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x02, 0x80, 0x01, 0xE0, 0x01, 0x01, 0x11, 0x00};
  // The frame header stores the height first: 02 80 is 640 and 01 E0 is 480.
  EXPECT_EQ(jpegSize(write("ok.jpg", jpg)), (PixelSize{480, 640}));
  Bytes broken = jpg;
  // Byte 10 is the FF that opens the second segment, right after the first one's payload.
  broken[10] = 0x00;  // lost marker sync
  EXPECT_FALSE(jpegSize(write("broken.jpg", broken)));
  EXPECT_FALSE(jpegSize(write("png.jpg", png(4, 4))));
}

TEST_F(FileProbe, WavDurationNeedsPcmAndAudioData) {
  // 44100 bytes at 88200 bytes a second last half a second.
  EXPECT_EQ(wavDurationMs(write("half.wav", wav(88200, 44100))), 500);
  EXPECT_FALSE(wavDurationMs(write("empty.wav", wav(88200, 0))));
  EXPECT_FALSE(wavDurationMs(write("float.wav", wav(88200, 100, 3))));
  EXPECT_FALSE(wavDurationMs(write("notwav.wav", png(1, 1))));
}

TEST_F(FileProbe, Mp3IsRecognisedWithOrWithoutAnId3Tag) {
  Bytes frame = {0xFF, 0xFB, 0x70, 0xC4};
  frame.resize(400, 0);
  EXPECT_TRUE(looksLikeMp3(write("bare.mp3", frame)));
  Bytes tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
  // A 10-byte tag header and the 10-byte body it declares, so the audio frame starts at offset 20.
  tagged.resize(20, 0);
  tagged.insert(tagged.end(), frame.begin(), frame.end());
  EXPECT_TRUE(looksLikeMp3(write("tagged.mp3", tagged)));
  EXPECT_FALSE(looksLikeMp3(write("wav.mp3", wav(88200, 100))));
  Bytes tagOnly = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 10};
  tagOnly.resize(20, 0);
  EXPECT_FALSE(looksLikeMp3(write("tagonly.mp3", tagOnly)));
}

}  // namespace
}  // namespace velk::assets
