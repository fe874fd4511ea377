#include "platform/qt/qt_recorder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

namespace velk {

QtRecorder::QtRecorder() = default;

QtRecorder::~QtRecorder() {
  stop();
}

bool QtRecorder::start(const std::string& path) {
  if (source_) return false;
  const QAudioDevice device = QMediaDevices::defaultAudioInput();
  if (device.isNull()) return false;
  // Speech quality: 16-bit mono; fall back to what the device prefers.
  QAudioFormat format;
  format.setSampleRate(22050);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) format = device.preferredFormat();
  if (format.sampleFormat() == QAudioFormat::Unknown) return false;
  if (!writer_.open(QString::fromStdString(path), format.sampleRate(), format.channelCount(),
                    format.bytesPerSample() * 8)) {
    return false;
  }
  source_ = std::make_unique<QAudioSource>(device, format);
  input_ = source_->start();
  if (!input_) {
    source_.reset();
    writer_.abandon();
    return false;
  }
  QObject::connect(input_, &QIODevice::readyRead, &context_, [this]() {
    if (!input_) return;
    const QByteArray chunk = input_->readAll();
    writer_.write(chunk.constData(), chunk.size());
  });
  return true;
}

void QtRecorder::stop() {
  if (!source_) return;
  if (input_) {
    const QByteArray rest = input_->readAll();
    writer_.write(rest.constData(), rest.size());
  }
  source_->stop();
  input_ = nullptr;
  source_.reset();
  writer_.finish();
}

}  // namespace velk
