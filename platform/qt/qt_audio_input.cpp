/*
 * Supplies PCM for recording from one of two sources behind the same interface: the system's
 * default microphone, or a WAV file looped in its place. A caller checks available(), calls open()
 * to get a device and the format it delivers, reads what arrives, and ends with close(), after
 * which that device is gone. The WAV file is parsed once at construction, and each successful
 * open() starts a fresh LoopingDevice that pushes samples on a timer, so it needs a running event
 * loop.
 */
#include "platform/qt/qt_audio_input.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>
#include <cstring>

namespace velk {
namespace {

class SystemAudioInput : public AudioInput {
 public:
  bool available() const override { return !QMediaDevices::defaultAudioInput().isNull(); }

  QIODevice* open(QAudioFormat& format) override {
    // A second open() ends the first capture, so the device returned earlier is no longer valid.
    close();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) return nullptr;
    // Speech quality: 16-bit mono; the recorder converts whatever else the device insists on.
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) format = device.preferredFormat();
    if (format.sampleFormat() == QAudioFormat::Unknown || format.sampleRate() <= 0 ||
        format.channelCount() <= 0) {
      return nullptr;
    }
    source_ = std::make_unique<QAudioSource>(device, format);
    QIODevice* io = source_->start();
    if (!io || source_->error() != QAudio::NoError) {
      source_.reset();
      return nullptr;
    }
    return io;
  }

  void close() override { stop(); }

  // Not close(): a virtual call from a destructor would not reach an override.
  ~SystemAudioInput() override { stop(); }

 private:
  void stop() {
    if (!source_) return;
    source_->stop();
    source_.reset();
  }

  std::unique_ptr<QAudioSource> source_;
};

// The PCM of a 16-bit WAV file and its format; empty samples when the file is no such WAV.
struct WavPcm {
  QAudioFormat format;
  QByteArray samples;
};

// Walks the chunks after the 12-byte header. A data chunk counts only once a 16-bit PCM "fmt "
// chunk has come before it, and the first such data chunk ends the search.
WavPcm readWav(const std::string& path) {
  WavPcm out;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return out;
  const QByteArray all = file.readAll();
  if (all.size() < 12 || all.left(4) != "RIFF" || all.mid(8, 4) != "WAVE") return out;
  const auto u16 = [&all](qsizetype at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(all.constData() + at));
  };
  const auto u32 = [&all](qsizetype at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(all.constData() + at));
  };
  bool pcm16 = false;
  qsizetype at = 12;
  while (at + 8 <= all.size()) {
    const QByteArray id = all.mid(at, 4);
    const qsizetype size = u32(at + 4);
    const qsizetype body = at + 8;
    // A chunk that claims more bytes than the file has left ends the walk, so a truncated data
    // chunk yields no samples.
    if (size > all.size() - body) break;
    if (id == "fmt " && size >= 16) {
      pcm16 = u16(body) == 1 && u16(body + 14) == 16 && u16(body + 2) > 0;
      out.format.setChannelCount(u16(body + 2));
      out.format.setSampleRate(static_cast<int>(u32(body + 4)));
      out.format.setSampleFormat(QAudioFormat::Int16);
    } else if (id == "data" && pcm16 && out.format.sampleRate() > 0) {
      out.samples = all.mid(body, size);
      break;
    }
    // Chunks are padded to even length: a 5-byte chunk whose body starts at 20 puts the next
    // header at 26.
    at = body + size + (size & 1);
  }
  if (!pcm16) out.samples.clear();
  return out;
}

// Hands out the file's samples every 50 ms, as much as real time has gone by.
class LoopingDevice : public PushedInputDevice {
 public:
  // Keeps only a reference to the samples, which must outlive the device and must not be empty, as
  // next_ wraps by their size.
  explicit LoopingDevice(const WavPcm& pcm) : pcm_(pcm) {
    const int frame = pcm_.format.channelCount() * 2;
    // 22050 Hz mono gives 1102 frames of 2 bytes, so 2204 bytes a tick; the lower bound keeps one
    // whole frame for rates under 20 Hz.
    chunk_ = std::max(frame, pcm_.format.sampleRate() / 20 * frame);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      QByteArray next;
      next.reserve(chunk_);
      for (qsizetype n = 0; n < chunk_; ++n) {
        next.append(pcm_.samples.at(next_));
        next_ = (next_ + 1) % pcm_.samples.size();
      }
      push(next);
    });
    timer_.start(50);
  }

 private:
  const WavPcm& pcm_;
  QTimer timer_;
  qsizetype next_ = 0;
  qsizetype chunk_ = 0;
};

class WavFileAudioInput : public AudioInput {
 public:
  explicit WavFileAudioInput(const std::string& path) : pcm_(readWav(path)) {}
  bool available() const override { return !pcm_.samples.isEmpty(); }
  QIODevice* open(QAudioFormat& format) override {
    close();
    if (!available()) return nullptr;
    format = pcm_.format;
    device_ = std::make_unique<LoopingDevice>(pcm_);
    return device_.get();
  }
  void close() override { device_.reset(); }

 private:
  WavPcm pcm_;
  // Declared after pcm_, so it is destroyed first and its reference to the samples never dangles.
  std::unique_ptr<LoopingDevice> device_;
};

}  // namespace

qint64 PushedInputDevice::readData(char* data, qint64 max) {
  // An empty buffer gives 0, not -1: nothing to read yet, rather than the end of the stream.
  const qint64 n = std::min<qint64>(max, buffer_.size());
  std::memcpy(data, buffer_.constData(), static_cast<std::size_t>(n));
  buffer_.remove(0, n);
  return n;
}

std::unique_ptr<AudioInput> wavFileAudioInput(const std::string& path) {
  return std::make_unique<WavFileAudioInput>(path);
}

std::unique_ptr<AudioInput> systemAudioInput() {
  return std::make_unique<SystemAudioInput>();
}

}  // namespace velk
