#include "platform/qt/qt_recorder.h"

#include <QIODevice>
#include <QTimer>

namespace velk {

QtRecorder::QtRecorder(std::unique_ptr<AudioInput> input) : input_(std::move(input)) {
  limitTimer_ = new QTimer(&context_);
  limitTimer_->setSingleShot(true);
  QObject::connect(limitTimer_, &QTimer::timeout, &context_, [this] { stop(); });
}

QtRecorder::~QtRecorder() {
  if (!io_) return;
  QObject::disconnect(io_, nullptr, &context_, nullptr);
  input_->close();
  writer_.abandon();
}

bool QtRecorder::start(const std::string& path, int limitMs, std::function<void(bool)> ended) {
  if (io_ || limitMs <= 0) return false;
  QAudioFormat format;
  QIODevice* io = input_->open(format);
  if (!io) return false;
  if (!writer_.open(QString::fromStdString(path), format.sampleRate(), 1, 16)) {
    input_->close();
    return false;
  }
  io_ = io;
  ++session_;
  converter_.emplace(format);
  limitBytes_ = static_cast<qint64>(format.sampleRate()) * limitMs / 1000 * 2;
  ended_ = std::move(ended);
  QObject::connect(io_, &QIODevice::readyRead, &context_, [this] { take(); });
  // Counting samples ends the file at the limit exactly; the timer ends it when the device
  // delivers too little (a stalled input) so that the recording never runs on.
  limitTimer_->start(limitMs);
  return true;
}

void QtRecorder::take() {
  if (!io_) return;
  const QByteArray chunk = io_->readAll();
  QByteArray mono = converter_->convert(chunk.constData(), chunk.size());
  const qint64 room = limitBytes_ - writer_.dataBytes();
  if (mono.size() >= room) {
    writer_.write(mono.constData(), room);
    // Not from inside the device's own signal: the capture is closed on the next turn.
    QTimer::singleShot(0, &context_, [this, session = session_] {
      if (session == session_) stop();
    });
    return;
  }
  writer_.write(mono.constData(), mono.size());
}

void QtRecorder::stop() {
  if (!io_) return;
  take();
  limitTimer_->stop();
  QObject::disconnect(io_, nullptr, &context_, nullptr);
  io_ = nullptr;
  input_->close();
  converter_.reset();
  bool ok = false;
  if (writer_.dataBytes() > 0) {
    ok = writer_.finish();
  } else {
    writer_.abandon();
  }
  auto ended = std::move(ended_);
  ended_ = nullptr;
  QTimer::singleShot(0, &context_, [ended = std::move(ended), ok] {
    if (ended) ended(ok);
  });
}

}  // namespace velk
