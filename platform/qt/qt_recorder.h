#pragma once
// Microphone recording into a 16-bit mono WAV file. The sound is captured from an AudioInput
// (the system's default input device unless a test gives its own) and converted from whatever
// format the device delivers. The file is written under "<path>.part" and appears under `path`
// only when it is complete and holds sound; a recording stopped before any sample arrived
// leaves no file and ends with ok=false, so no empty voice note is ever sent.
#include <QObject>
#include <memory>
#include <optional>

#include "platform/api/media.h"
#include "platform/qt/qt_audio_input.h"
#include "platform/qt/qt_pcm.h"
#include "platform/qt/qt_wav_writer.h"

class QIODevice;
class QTimer;

namespace velk {

class QtRecorder : public Recorder {
 public:
  explicit QtRecorder(std::unique_ptr<AudioInput> input = systemAudioInput());
  ~QtRecorder() override;  // abandons a recording under way; its `ended` does not run

  bool start(const std::string& path, int limitMs, std::function<void(bool ok)> ended) override;
  void stop() override;
  bool recording() const override { return io_ != nullptr; }
  bool available() const override { return input_->available(); }

 private:
  void take();

  std::unique_ptr<AudioInput> input_;
  QObject context_;
  QIODevice* io_ = nullptr;  // owned by input_
  QTimer* limitTimer_ = nullptr;
  std::optional<Mono16Converter> converter_;
  qint64 limitBytes_ = 0;
  int session_ = 0;  // tells a stop posted at the limit from a later recording
  std::function<void(bool)> ended_;
  WavWriter writer_;
};

}  // namespace velk
