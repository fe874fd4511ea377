#pragma once
// Where the recorder's PCM comes from: the system's default input device, or a test's feed.
#include <QAudioFormat>
#include <QByteArray>
#include <QIODevice>
#include <memory>
#include <string>

namespace velk {

class AudioInput {
 public:
  virtual ~AudioInput() = default;
  // Whether open() can succeed now.
  virtual bool available() const = 0;
  // Starts capturing and returns the device to read from (owned by the input, valid until
  // close()) with its sample format in `format`; nullptr when capture cannot start.
  virtual QIODevice* open(QAudioFormat& format) = 0;
  virtual void close() = 0;
};

// A capture device whose bytes are handed in: each push() is announced with readyRead, as a
// sound card announces what it captured.
class PushedInputDevice : public QIODevice {
 public:
  PushedInputDevice() { open(QIODevice::ReadOnly); }
  void push(const QByteArray& bytes) {
    buffer_.append(bytes);
    emit readyRead();
  }
  qint64 bytesAvailable() const override { return buffer_.size() + QIODevice::bytesAvailable(); }

 protected:
  qint64 readData(char* data, qint64 max) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray buffer_;
};

// The default input device through QAudioSource, asking for 16-bit mono at 22050 Hz and taking
// what the device prefers otherwise.
std::unique_ptr<AudioInput> systemAudioInput();

// A microphone that hears a 16-bit PCM WAV file, looping, at the pace of real time (the
// samples of each 50 ms arrive together). Not available when the file is missing or is not
// such a WAV.
std::unique_ptr<AudioInput> wavFileAudioInput(const std::string& path);

}  // namespace velk
