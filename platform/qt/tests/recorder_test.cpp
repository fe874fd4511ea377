// The Qt recorder writes a WAV that a strict reader and sox accept, whatever format the input
// device delivers, ends by itself at the caller's limit, and says when it cannot record.
#include <gtest/gtest.h>
#include <QDir>
#include <QIODevice>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>

#include "event_loop.h"
#include "platform/qt/qt_recorder.h"
#include "wav_check.h"

namespace velk {
namespace {

// An input device fed by the test.
using FedDevice = PushedInputDevice;

// Drives QtRecorder with a fake microphone, so that a test decides the sample format and exactly
// which bytes arrive and when. FedInput hands the recorder a device, tests push bytes into it, and
// the recording ends by stop() or by its limit. The end is reported later through the handler,
// which Session collects, so tests run the event loop before they read the file. Further tests use
// the system's real input and a WAV file as the source.
class FedInput : public AudioInput {
 public:
  explicit FedInput(QAudioFormat format, bool present = true)
      : format_(format), present_(present) {}
  bool available() const override { return present_; }
  // The format is an output: whatever the caller passed in is replaced by the device's own. The
  // returned device stays owned by this object and is valid until close().
  QIODevice* open(QAudioFormat& format) override {
    if (!present_) return nullptr;
    format = format_;
    device = std::make_unique<FedDevice>();
    return device.get();
  }
  // Destroys the device, so pointers from open() are dead afterwards. The count lets tests see
  // that the input was released, and how often.
  void close() override {
    device.reset();
    ++closes;
  }
  // Public so that tests can push bytes into it; null before open() and after close().
  std::unique_ptr<FedDevice> device;
  int closes = 0;

 private:
  QAudioFormat format_;
  bool present_;
};

QAudioFormat formatOf(QAudioFormat::SampleFormat sample, int rate, int channels) {
  QAudioFormat f;
  f.setSampleFormat(sample);
  f.setSampleRate(rate);
  f.setChannelCount(channels);
  return f;
}

// `frames` frames of a full-scale-ish 440 Hz tone in `format`, the same on every channel.
QByteArray tone(const QAudioFormat& format, int frames) {
  QByteArray out;
  for (int i = 0; i < frames; ++i) {
    const double v = 0.5 * std::sin(2 * M_PI * 440 * i / format.sampleRate());
    // Every channel gets the same value, so mixing by average or taking one channel gives the same
    // mono level.
    for (int c = 0; c < format.channelCount(); ++c) {
      char b[4];
      switch (format.sampleFormat()) {
        case QAudioFormat::UInt8:
          // Unsigned 8-bit audio has its silence at 128, so the tone swings between about 65 and
          // 192. Values above 127 do not fit a signed char, hence the cast through unsigned char.
          out.append(static_cast<char>(static_cast<unsigned char>(std::lround(128 + v * 127))));
          break;
        case QAudioFormat::Int16:
          qToLittleEndian(static_cast<qint16>(std::lround(v * 32767)), b);
          out.append(b, 2);
          break;
        case QAudioFormat::Int32:
          // |v| is at most 0.5, so the product stays well inside the range of qint32.
          qToLittleEndian(static_cast<qint32>(std::lround(v * 2147483647.0)), b);
          out.append(b, 4);
          break;
        // Float samples are copied in the machine's own byte order, unlike the integers above.
        default: {
          const float f = static_cast<float>(v);
          std::memcpy(b, &f, 4);
          out.append(b, 4);
        }
      }
    }
  }
  return out;
}

struct Session {
  std::vector<bool> ends;
  // The handler keeps a pointer to this Session, which must stay in place until the end has been
  // reported.
  std::function<void(bool)> handler() {
    return [this](bool ok) { ends.push_back(ok); };
  }
};

struct FormatCase {
  const char* name;
  QAudioFormat::SampleFormat sample;
  int rate;
  int channels;
};

// GoogleTest finds this by name and prints the case's name instead of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name;
}

class QtRecorderFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(QtRecorderFormats, WritesSixteenBitMonoWithSizesMatchingTheData) {
  const FormatCase& c = GetParam();
  const QAudioFormat format = formatOf(c.sample, c.rate, c.channels);
  auto owned = std::make_unique<FedInput>(format);
  // Taken before ownership moves to the recorder; it stays valid as long as the recorder keeps the
  // input.
  FedInput& input = *owned;
  QtRecorder recorder(std::move(owned));
  QTemporaryDir dir;
  const QString path = dir.filePath("17_2026_3_9_14_5_30.wav");
  Session s;
  ASSERT_TRUE(recorder.start(path.toStdString(), 20000, s.handler()));
  EXPECT_TRUE(recorder.recording());
  // Chunks of odd sizes split frames and samples: nothing may be lost or shifted.
  const int frames = c.rate / 4;
  const QByteArray all = tone(format, frames);
  // A float stereo frame has 8 bytes, so 777 bytes are 97 frames and one byte of the next. A
  // converter that dropped or misplaced that byte would garble everything after it.
  for (qsizetype at = 0; at < all.size(); at += 777) input.device->push(all.mid(at, 777));
  recorder.stop();
  EXPECT_FALSE(recorder.recording());
  EXPECT_TRUE(s.ends.empty()) << "the end is reported later, not from inside stop()";
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  EXPECT_EQ(s.ends, std::vector<bool>{true});
  EXPECT_EQ(input.closes, 1);

  QString why;
  const auto h = testing::readPcmHeader(path, &why);
  ASSERT_TRUE(h) << why.toStdString();
  EXPECT_EQ(h->channels, 1);
  EXPECT_EQ(h->bits, 16);
  EXPECT_EQ(h->sampleRate, c.rate);
  // Two bytes per frame whatever came in: 12000 frames of float stereo arrive as 96000 bytes and
  // leave as 24000.
  EXPECT_EQ(h->dataBytes, frames * 2);
  // The tone survives the conversion: the peak is about half scale.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Skips the 44 bytes of the header to reach the samples.
  const QByteArray d = f.readAll().mid(44);
  int peak = 0;
  for (qsizetype i = 0; i + 1 < d.size(); i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(qFromLittleEndian<qint16>(d.constData() + i))));
  // 0.5 x 32768 = 16384. The margin allows for 8-bit input, where one step is worth 256.
  EXPECT_NEAR(peak, 16384, 600);

  // When soxi gives no answer the cross-check is skipped, and the header checks above stand alone.
  if (const auto rate = testing::soxi("r", path)) {
    EXPECT_EQ(rate->toStdString(), std::to_string(c.rate));
    EXPECT_EQ(testing::soxi("c", path)->toStdString(), "1");
    EXPECT_EQ(testing::soxi("b", path)->toStdString(), "16");
    EXPECT_EQ(testing::soxi("s", path)->toStdString(), std::to_string(frames));
  }
  // The finished recording must be alone in the folder, with no temporary file beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"17_2026_3_9_14_5_30.wav"});
}

// Between them the four devices cover every sample format that tone() writes, with one and two
// channels. The last argument makes the case name part of the test name.
INSTANTIATE_TEST_SUITE_P(
    Devices, QtRecorderFormats,
    ::testing::Values(FormatCase{"Int16Mono22050", QAudioFormat::Int16, 22050, 1},
                      FormatCase{"FloatStereo48000", QAudioFormat::Float, 48000, 2},
                      FormatCase{"Int32Stereo44100", QAudioFormat::Int32, 44100, 2},
                      FormatCase{"UInt8Mono8000", QAudioFormat::UInt8, 8000, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class QtRecorderTest : public ::testing::Test {
 protected:
  // 8000 Hz, 16 bits, mono: 16 bytes per millisecond, which the byte counts in these tests build
  // on.
  QtRecorderTest() {
    auto owned = std::make_unique<FedInput>(formatOf(QAudioFormat::Int16, 8000, 1));
    // The recorder owns the input; this plain pointer only lets the tests feed and inspect it.
    input = owned.get();
    recorder = std::make_unique<QtRecorder>(std::move(owned));
  }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
  QTemporaryDir dir;
  FedInput* input = nullptr;
  std::unique_ptr<QtRecorder> recorder;
  Session s;
};

TEST_F(QtRecorderTest, StopsByItselfWhenTheSamplesReachTheLimit) {
  const QString path = dir.filePath("v.wav");
  ASSERT_TRUE(recorder->start(path.toStdString(), 1000, s.handler()));
  // One and a half seconds arrive in one go: the file keeps exactly the first second.
  input->device->push(QByteArray(8000 * 3, '\x10'));
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  EXPECT_FALSE(recorder->recording());
  EXPECT_EQ(s.ends, std::vector<bool>{true});
  QString why;
  const auto h = testing::readPcmHeader(path, &why);
  ASSERT_TRUE(h) << why.toStdString();
  // 24000 bytes were pushed, but the limit of 1000 ms allows 8000 samples, which is 16000 bytes.
  EXPECT_EQ(h->dataBytes, 8000 * 2);
  recorder->stop();  // already over: nothing more happens
  // Gives a second report the chance to arrive before the count is checked.
  testing::spin();
  EXPECT_EQ(s.ends.size(), 1u);
}

TEST_F(QtRecorderTest, AStalledInputStillEndsAtTheLimitWithWhatArrived) {
  const QString path = dir.filePath("v.wav");
  ASSERT_TRUE(recorder->start(path.toStdString(), 300, s.handler()));
  // The samples never come near the limit of 300 ms, so the recording can end only by elapsed
  // time.
  input->device->push(QByteArray(800, '\x10'));  // 50 ms, then silence from the device
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  EXPECT_EQ(s.ends, std::vector<bool>{true});
  QString why;
  const auto h = testing::readPcmHeader(path, &why);
  ASSERT_TRUE(h) << why.toStdString();
  // The file holds just what arrived and is not padded with silence up to the limit.
  EXPECT_EQ(h->dataBytes, 800);
}

TEST_F(QtRecorderTest, NoSamplesMeansNoFileAndAFailedEnd) {
  // Stopped at once, and stopped by the limit before the device delivered anything: there is
  // no voice note to send, so nothing appears under the name.
  for (int limitMs : {20000, 100}) {
    const QString path = dir.filePath("v.wav");
    // A Session per round, so an end from the first round cannot satisfy the wait in the second.
    Session one;
    // The same recorder starts again in the second round, so a failed end must leave it ready for
    // use.
    ASSERT_TRUE(recorder->start(path.toStdString(), limitMs, one.handler()));
    // The long limit is cut short by hand, while the limit of 100 ms is left to run out.
    if (limitMs == 20000) recorder->stop();
    ASSERT_TRUE(testing::runUntil([&] { return !one.ends.empty(); })) << limitMs;
    EXPECT_EQ(one.ends, std::vector<bool>{false}) << limitMs;
    EXPECT_TRUE(files().isEmpty()) << files().join(",").toStdString();
  }
}

TEST_F(QtRecorderTest, RefusesASecondStartAndAnUnwritablePath) {
  ASSERT_TRUE(recorder->start(dir.filePath("a.wav").toStdString(), 20000, s.handler()));
  EXPECT_FALSE(recorder->start(dir.filePath("b.wav").toStdString(), 20000, nullptr));
  // Some samples are needed, since a recording without any leaves no file.
  input->device->push(QByteArray(100, '\x01'));
  recorder->stop();
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  // The refused start must neither create b.wav nor disturb the recording in progress.
  EXPECT_EQ(files(), QStringList{"a.wav"});

  Session other;
  EXPECT_FALSE(
      recorder->start(dir.filePath("no/such/folder/c.wav").toStdString(), 20000, other.handler()));
  EXPECT_FALSE(recorder->recording());
  // One close belongs to the finished recording of a.wav, the other to the start that failed.
  EXPECT_EQ(input->closes, 2) << "the input is released when the file cannot be created";
  testing::spin();
  // A refused start is told by the return value alone; the handler stays silent even after the
  // loop has run.
  EXPECT_TRUE(other.ends.empty());
}

TEST(QtRecorderInput, WithoutAnInputDeviceItSaysSoAndStartsNothing) {
  QTemporaryDir dir;
  // With the second argument false the fake reports itself absent and open() returns null.
  QtRecorder recorder(std::make_unique<FedInput>(QAudioFormat{}, false));
  EXPECT_FALSE(recorder.available());
  Session s;
  EXPECT_FALSE(recorder.start(dir.filePath("v.wav").toStdString(), 20000, s.handler()));
  EXPECT_FALSE(recorder.recording());
  testing::spin();
  EXPECT_TRUE(s.ends.empty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(QtRecorderInput, TheSystemInputRecordsAValidWavWhereThereIsOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath("v.wav");
  QtRecorder recorder;
  Session s;
  const bool started = recorder.start(path.toStdString(), 20000, s.handler());
  // Whether the machine has a microphone is unknown here, so the test asks only that both answers
  // agree.
  EXPECT_EQ(started, recorder.available());
  if (!started) {
    EXPECT_FALSE(QFile::exists(path));
    GTEST_SKIP() << "this machine has no audio input device";
  }
  // The condition is never true, so this simply runs the event loop for 400 ms to let samples come
  // in.
  testing::runUntil([] { return false; }, 400);
  recorder.stop();
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  if (!s.ends.front()) GTEST_SKIP() << "the input device delivered no samples";
  QString why;
  ASSERT_TRUE(testing::readPcmHeader(path, &why)) << why.toStdString();
  if (const auto channels = testing::soxi("c", path)) {
    EXPECT_EQ(channels->toStdString(), "1");
  }
}

// A 16-bit PCM WAV file as a test machine's microphone hears it.
QByteArray pcmWav(int rate, int channels, const QByteArray& samples) {
  QByteArray out;
  // WAV numbers are little-endian; converting explicitly keeps the bytes the same on every
  // machine.
  auto u32 = [&out](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&out](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out.append("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header minus 8 is 36, plus the
  // samples.
  u32(static_cast<quint32>(36 + samples.size()));
  out.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(static_cast<quint16>(channels));
  u32(static_cast<quint32>(rate));
  // Bytes per second: 8000 Hz with two channels gives 8000 x 2 x 2 = 32000.
  u32(static_cast<quint32>(rate * channels * 2));
  u16(static_cast<quint16>(channels * 2));
  u16(16);
  out.append("data");
  u32(static_cast<quint32>(samples.size()));
  return out + samples;
}

TEST(QtRecorderInput, AWavFileAsTheMicrophoneRecordsItsSoundAsAValidMonoWav) {
  QTemporaryDir dir;
  const QString source = dir.filePath("heard.wav");
  {
    // The inner block closes the file, and so flushes it, before the recorder opens it.
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 800 frames at 8000 Hz last 100 ms, so the 300 ms of recording below need about three passes.
    f.write(pcmWav(8000, 2, tone(formatOf(QAudioFormat::Int16, 8000, 2), 800)));
  }
  QtRecorder recorder(wavFileAudioInput(source.toStdString()));
  ASSERT_TRUE(recorder.available());
  const QString path = dir.filePath("v.wav");
  Session s;
  ASSERT_TRUE(recorder.start(path.toStdString(), 20000, s.handler()));
  testing::runUntil([] { return false; }, 300);  // longer than the file: it loops
  recorder.stop();
  ASSERT_TRUE(testing::runUntil([&] { return !s.ends.empty(); }));
  EXPECT_EQ(s.ends, std::vector<bool>{true});
  QString why;
  const auto h = testing::readPcmHeader(path, &why);
  ASSERT_TRUE(h) << why.toStdString();
  EXPECT_EQ(h->channels, 1);
  EXPECT_EQ(h->sampleRate, 8000);
  // One pass gives 800 mono samples, or 1600 bytes, so anything longer must come from looping.
  EXPECT_GT(h->dataBytes, 800 * 2) << "more than one pass of the file";
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Digital silence would be zero bytes throughout, making the two counts equal.
  EXPECT_NE(written.readAll().mid(44).count('\0'), h->dataBytes) << "the tone, not silence";
  if (const auto rate = testing::soxi("r", path)) {
    EXPECT_EQ(rate->toStdString(), "8000");
  }
}

TEST(QtRecorderInput, AFileThatIsNoPcmWavIsNoMicrophone) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.wav");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The RIFF and WAVE marks are there but no format or data follows, so checking the marks alone
    // would accept it.
    f.write("RIFF0000WAVEjunk");
  }
  for (const QString& path : {bad, dir.filePath("missing.wav")}) {
    QtRecorder recorder(wavFileAudioInput(path.toStdString()));
    EXPECT_FALSE(recorder.available()) << path.toStdString();
    EXPECT_FALSE(recorder.start(dir.filePath("v.wav").toStdString(), 1000, nullptr));
  }
}

}  // namespace
}  // namespace velk
