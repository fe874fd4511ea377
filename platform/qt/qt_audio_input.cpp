#include "platform/qt/qt_audio_input.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

namespace velk {
namespace {

class SystemAudioInput : public AudioInput {
 public:
  bool available() const override { return !QMediaDevices::defaultAudioInput().isNull(); }

  QIODevice* open(QAudioFormat& format) override {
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

  void close() override {
    if (!source_) return;
    source_->stop();
    source_.reset();
  }

  ~SystemAudioInput() override { close(); }

 private:
  std::unique_ptr<QAudioSource> source_;
};

}  // namespace

std::unique_ptr<AudioInput> systemAudioInput() {
  return std::make_unique<SystemAudioInput>();
}

}  // namespace velk
