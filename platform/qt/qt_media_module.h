#pragma once
// The entry points of the sound module (libvelk_qt_media.so), which holds everything that needs
// Qt Multimedia: playback (qt_audio.h) and recording (qt_recorder.h). The app opens the module
// when it first plays or records a sound (qt_lazy_media.h), so that Qt Multimedia, PulseAudio
// and the codecs under them are not loaded before the first screen.
#include "platform/api/media.h"

extern "C" {
// A new player; the caller owns it (delete through Audio). Call on the event thread, after
// QApplication exists.
velk::Audio* velkNewAudio();
// A new recorder that hears `microphoneWav` (a 16-bit PCM WAV, looping) when it is not empty,
// else the system's default input device; the caller owns it.
velk::Recorder* velkNewRecorder(const char* microphoneWav);
}
