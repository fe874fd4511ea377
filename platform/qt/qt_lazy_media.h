#pragma once
// Playback and recording that open the sound module (qt_media_module.h) on first use: a sound
// played, a recording started, or the microphone asked about. Stopping what never played opens
// nothing. The module is looked for beside the executable, then in ../lib/velk from it (an
// installed package). Where it cannot be opened, sound is off for the run: it is said once on
// stderr, every play ends uncompleted on a later turn and the microphone is unavailable.
#include <memory>
#include <string>

#include "platform/api/media.h"

namespace velk {

class LazyMedia {
 public:
  // `microphoneWav`: as --microphone (empty: the system's input device).
  explicit LazyMedia(std::string microphoneWav);
  ~LazyMedia();
  LazyMedia(const LazyMedia&) = delete;
  LazyMedia& operator=(const LazyMedia&) = delete;

  Audio& audio() { return *audio_; }
  Recorder& recorder() { return *recorder_; }
  // Whether the module has been opened (for tests of what the start loads).
  bool loaded() const { return loaded_; }

 private:
  class LazyAudio;
  class LazyRecorder;
  // Opens the module once; false when it is not there (sound off).
  bool load();

  std::string microphoneWav_;
  bool tried_ = false, loaded_ = false;
  std::unique_ptr<Audio> realAudio_;
  std::unique_ptr<Recorder> realRecorder_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Recorder> recorder_;
};

}  // namespace velk
