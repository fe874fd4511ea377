// Voice notes play from the WAV's own PCM at their pitch factor, and a file that does not decode
// ends its play uncompleted, later, never by crashing.
#include <gtest/gtest.h>
#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include "event_loop.h"
#include "platform/qt/qt_audio.h"
#include "platform/qt/qt_lazy_media.h"
#include "platform/qt/qt_pcm.h"

namespace velk {
namespace {

// qToLittleEndian fixes the byte order whatever the host's own is, as WAV fields need, so the
// decoder is always fed the same file.
void putU16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}
void putU32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

// A WAV file built by hand: fmt chunk of `fmtSize` bytes, optional extra chunk, then data.
QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray& data,
               const QByteArray& extraChunk = {}, quint32 dataSize = 0xFFFFFFFF) {
  QByteArray fmt;
  // Bytes in one frame across its channels: 2 channels of 32 bits give 8. The division truncates,
  // so mono 4-bit gives 0; that file is only used as one to reject.
  const quint16 align = static_cast<quint16>(channels * bits / 8);
  putU16(fmt, format == 0xFFFE ? 0xFFFE : format);
  putU16(fmt, channels);
  putU32(fmt, rate);
  putU32(fmt, rate * align);
  putU16(fmt, align);
  putU16(fmt, bits);
  // The extensible layout adds a 2-byte size and the 22 bytes it announces (2 + 4 + 2 + 14), so
  // the chunk grows from 16 to 40 bytes and the real sample format sits in the sub-format field.
  if (format == 0xFFFE) {
    putU16(fmt, 22);
    putU16(fmt, bits);
    putU32(fmt, 0);
    putU16(fmt, 3);  // float sub-format
    fmt.append(QByteArray(14, '\0'));
  }
  QByteArray body = "WAVEfmt ";
  putU32(body, static_cast<quint32>(fmt.size()));
  body += fmt + extraChunk + "data";
  // The default dataSize is a sentinel for the true length. Any other value is written as it
  // stands, so a header can promise more than follows, as truncatedData does with 12 bytes
  // announced and 5 present.
  putU32(body, dataSize == 0xFFFFFFFF ? static_cast<quint32>(data.size()) : dataSize);
  body += data;
  QByteArray out = "RIFF";
  // The RIFF size counts from "WAVE" onwards, leaving out the 8 bytes of the tag and the size
  // itself.
  putU32(out, static_cast<quint32>(body.size()));
  return out + body;
}

// Negative samples go out as two's complement: -2 becomes the bytes FE FF.
QByteArray le16(std::initializer_list<int> samples) {
  QByteArray out;
  for (int s : samples) putU16(out, static_cast<quint16>(static_cast<qint16>(s)));
  return out;
}

TEST(DecodeWav, ReadsEveryPcmLayoutAsSixteenBit) {
  float f[2] = {0.5f, -1.0f};
  QByteArray floats(reinterpret_cast<const char*>(f), 8);
  // The chunk declares 3 bytes but occupies 4, since RIFF chunks are padded to even length. A
  // reader that skips only 3 looks for "data" one byte early. The explicit length 8 keeps the
  // embedded zeros.
  const QByteArray odd = QByteArray("LIST") + QByteArray("\x03\0\0\0abc\0", 8);  // padded chunk
  struct Case {
    const char* name;
    QByteArray file;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // Expected values by layout: 8-bit is unsigned around 0x80, so 0xFF gives 127 * 256 = 32512;
  // 24-bit keeps its upper two bytes, so 256 gives 1; floats scale by 32767, so 0.5 rounds to
  // 16384 and -1.0 gives -32767, not -32768.
  const Case cases[] = {
      {"int16", wav(1, 1, 8000, 16, le16({1, -2, 32767})), 1, {1, -2, 32767}},
      {"uint8", wav(1, 1, 8000, 8, QByteArray("\x80\xFF\x00", 3)), 1, {0, 32512, -32768}},
      {"int24", wav(1, 1, 8000, 24, QByteArray("\x00\x01\x00\x00\x00\x80", 6)), 1, {1, -32768}},
      {"float", wav(3, 2, 8000, 32, floats), 2, {16384, -32767}},
      {"extensibleFloat", wav(0xFFFE, 1, 8000, 32, floats), 1, {16384, -32767}},
      {"oddChunkBeforeData", wav(1, 1, 8000, 16, le16({7, 8}), odd), 1, {7, 8}},
      // Cut off in transfer: the size says 6 frames, 2 and a half are there.
      {"truncatedData", wav(1, 1, 8000, 16, le16({5, 6}) + "\x01", {}, 12), 1, {5, 6}},
      {"emptyData", wav(1, 1, 8000, 16, {}), 1, {}},
  };
  for (const Case& c : cases) {
    const auto pcm = decodeWav(c.file);
    // Stops the test here on a failed decode, because the lines below dereference pcm. A file with
    // no samples must still decode, to an empty list.
    ASSERT_TRUE(pcm) << c.name;
    EXPECT_EQ(pcm->sampleRate, 8000) << c.name;
    EXPECT_EQ(pcm->channels, c.channels) << c.name;
    EXPECT_EQ(pcm->samples, c.samples) << c.name;
  }
}

TEST(DecodeWav, RejectsWhatIsNotPlayablePcm) {
  // The fmt chunk of this file ends at byte 36, so left(30) cuts inside it and left(36) leaves it
  // whole with no data chunk after it.
  const QByteArray good = wav(1, 1, 8000, 16, le16({1, 2}));
  struct Case {
    const char* name;
    QByteArray file;
  };
  const Case cases[] = {
      {"empty", {}},
      {"riffOnly", "RIFF"},
      {"notWave", QByteArray(good).replace(8, 4, "AVI ")},
      {"headerCut", good.left(30)},
      {"noData", good.left(36)},
      {"adpcm", wav(2, 1, 8000, 4, QByteArray(8, '\0'))},
      {"noChannels", wav(1, 0, 8000, 16, le16({1}))},
      {"silly rate", wav(1, 1, 3, 16, le16({1}))},
      {"mp3", QByteArray("ID3\x03\0\0\0\0\0\0", 10) + QByteArray(100, '\xFF')},
  };
  for (const Case& c : cases) EXPECT_FALSE(decodeWav(c.file)) << c.name;
}

// Counts sign changes, with zero taken as positive, so a wave passing through 0 counts once: 1, 0,
// -1 gives 1.
int zeroCrossings(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(AtPitch, RaisesSpeedAndPitchTogether) {
  Pcm16 in;
  in.sampleRate = 22050;
  in.channels = 1;
  for (int i = 0; i < 22050; ++i)
    in.samples.push_back(static_cast<std::int16_t>(10000 * std::sin(2 * M_PI * 440 * i / 22050.0)));
  for (double pitch : {1.6, 1.0, 0.5}) {
    const Pcm16 out = atPitch(in, pitch);
    EXPECT_EQ(out.sampleRate, 22050) << pitch;
    // One second of input shrinks to about 13781 frames at 1.6 and grows to 44100 at 0.5; one
    // frame of rounding is allowed.
    EXPECT_NEAR(static_cast<double>(out.frames()), 22050 / pitch, 1.0) << pitch;
    // The same number of cycles in a sound 1/pitch as long: the tone is pitch times higher.
    EXPECT_NEAR(zeroCrossings(out.samples), zeroCrossings(in.samples), 2) << pitch;
  }
  EXPECT_EQ(atPitch(in, 1.0).samples, in.samples);
  // A negative pitch leaves the sound as it is, like 1.0.
  EXPECT_EQ(atPitch(in, -3).samples, in.samples);

  // Four left/right pairs at double speed keep frames 0 and 2. Stepping through single samples
  // instead of frames would mix the channels.
  Pcm16 stereo{8000, 2, {1, -1, 3, -3, 5, -5, 7, -7}};
  EXPECT_EQ(atPitch(stereo, 2.0).samples, (std::vector<std::int16_t>{1, -1, 5, -5}));
}

TEST(QtAudioPlay, FilesThatCannotPlayEndUncompletedOnALaterTurn) {
  QTemporaryDir dir;
  auto write = [&](const char* name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return dir.filePath(name).toStdString();
  };
  const std::string files[] = {
      dir.filePath("missing.wav").toStdString(),
      write("garbage.wav", QByteArray(300, 'x')),
      write("cut.wav", wav(1, 1, 8000, 16, le16({1, 2})).left(20)),
      write("empty.wav", {}),
  };
  QtAudio audio;
  for (const std::string& file : files) {
    std::vector<bool> ends;
    audio.play(file, 1.6, [&](bool completed) { ends.push_back(completed); });
    // play() must return before it reports, even when the file is missing, so a caller is never
    // re-entered from its own call.
    EXPECT_TRUE(ends.empty()) << file;
    ASSERT_TRUE(testing::runUntil([&] { return !ends.empty(); })) << file;
    EXPECT_EQ(ends, std::vector<bool>{false}) << file;
  }
}

// The app's player and recorder open the sound module (built beside the test) only for a sound
// or a recording, and then play through it.
TEST(QtAudioPlay, TheSoundModuleIsOpenedByTheFirstSoundAlone) {
  LazyMedia media("");
  // Stopping while nothing has played, even an unknown voice number, must not load the module.
  media.audio().stopAll();
  media.audio().stop(3);
  media.recorder().stop();
  EXPECT_FALSE(media.recorder().recording());
  EXPECT_FALSE(media.loaded());
  QTemporaryDir dir;
  std::vector<bool> ends;
  media.audio().play(dir.filePath("missing.wav").toStdString(), 1,
                     [&](bool completed) { ends.push_back(completed); });
  // Loading happens inside play() itself, before the event loop runs and although the file does
  // not exist.
  EXPECT_TRUE(media.loaded());
  ASSERT_TRUE(testing::runUntil([&] { return !ends.empty(); }));
  EXPECT_EQ(ends, std::vector<bool>{false});
}

TEST(QtAudioPlay, AVoiceNoteCompletesWhereThereIsAnOutputAndEndsAtOnceWhereThereIsNone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("note.wav");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(wav(1, 1, 8000, 16, QByteArray(8000, '\0')));  // half a second
  // Closing flushes the buffered bytes, so play() finds the whole file.
  f.close();
  const bool haveOutput = !QMediaDevices::audioOutputs().isEmpty();
  QtAudio audio;
  std::vector<bool> ends;
  audio.play(path.toStdString(), 1.6, [&](bool completed) { ends.push_back(completed); });
  ASSERT_TRUE(testing::runUntil([&] { return !ends.empty(); }));
  EXPECT_EQ(ends, std::vector<bool>{haveOutput});
  // Stopping a voice that already ended changes nothing.
  audio.stopAll();
  // Gives a wrongly repeated callback the chance to arrive; without it the count below would be
  // checked too early.
  testing::spin();
  EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace velk
