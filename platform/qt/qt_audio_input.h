#pragma once
// Where the recorder's PCM comes from: the system's default input device, or a test's feed.
#include <QAudioFormat>
#include <memory>
#include <string>

class QIODevice;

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

// The default input device through QAudioSource, asking for 16-bit mono at 22050 Hz and taking
// what the device prefers otherwise.
std::unique_ptr<AudioInput> systemAudioInput();

// A microphone that hears a 16-bit PCM WAV file, looping, at the pace of real time (the
// samples of each 50 ms arrive together). Not available when the file is missing or is not
// such a WAV.
std::unique_ptr<AudioInput> wavFileAudioInput(const std::string& path);

}  // namespace velk
