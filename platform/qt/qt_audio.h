#pragma once
// Sound playback through Qt Multimedia. A WAV file (every voice note) is decoded here and
// resampled to its pitch factor, then played through QAudioSink, so speed and pitch scale
// together whatever the media backend does with playback rates; other files (the MP3 sounds)
// go through QMediaPlayer with the factor as its playback rate. A missing file, a WAV that
// does not decode, or a machine without an audio output device (a server, a CI box) ends the
// play on the next turn, uncompleted.
#include <QAudio>
#include <QObject>
#include <map>
#include <memory>

#include "platform/api/media.h"

class QMediaPlayer;
class QAudioOutput;
class QAudioSink;
class QBuffer;
class QTimer;

namespace velk {

class QtAudio : public Audio {
 public:
  QtAudio();
  ~QtAudio() override;  // no `ended` runs after this

  int play(const std::string& path, double pitch,
           std::function<void(bool completed)> ended) override;
  void stop(int handle) override;
  void stopAll() override;

 private:
  struct Voice;
  bool haveOutput();
  bool playWav(int handle, Voice& voice, const QString& file, double pitch);
  void playMedia(int handle, Voice& voice, const QString& file, double pitch);
  void onSinkState(int handle, QAudio::State state);
  void finish(int handle, bool completed);

  QObject context_;
  int nextHandle_ = 1;
  int outputState_ = -1;  // -1 not yet asked, 0 none, 1 present
  std::map<int, std::unique_ptr<Voice>> voices_;
};

}  // namespace velk
