#pragma once
// Microphone recording into a WAV file through QAudioSource. start() is false when the
// machine has no input device or the file cannot be created; no file is left behind then.
#include <QObject>
#include <memory>

#include "engine/platform/media.h"
#include "platform/qt/qt_wav_writer.h"

class QAudioSource;
class QIODevice;

namespace velk {

class QtRecorder : public Recorder {
 public:
  QtRecorder();
  ~QtRecorder() override;

  bool start(const std::string& path) override;
  void stop() override;
  bool recording() const override { return source_ != nullptr; }

 private:
  QObject context_;
  std::unique_ptr<QAudioSource> source_;
  QIODevice* input_ = nullptr;  // owned by source_
  WavWriter writer_;
};

}  // namespace velk
