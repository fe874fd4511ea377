/*
 * Exports the player and recorder through unmangled C names, which LazyMedia::load resolves at run
 * time; the caller owns the returned objects.
 */
#include "platform/qt/qt_media_module.h"

#include "platform/qt/qt_audio.h"
#include "platform/qt/qt_recorder.h"

extern "C" {

__attribute__((visibility("default"))) velk::Audio* velkNewAudio() {
  return new velk::QtAudio();
}

__attribute__((visibility("default"))) velk::Recorder* velkNewRecorder(const char* microphoneWav) {
  // A null path counts as empty.
  const std::string wav = microphoneWav ? microphoneWav : "";
  return new velk::QtRecorder(wav.empty() ? velk::systemAudioInput()
                                          : velk::wavFileAudioInput(wav));
}
}
