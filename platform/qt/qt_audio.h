#pragma once
// Sound playback through Qt Multimedia. Without an audio output device (a server, a CI box)
// every play ends at once, uncompleted, and nothing else happens.
#include <QObject>
#include <map>
#include <memory>

#include "engine/platform/media.h"

class QMediaPlayer;
class QAudioOutput;

namespace velk {

class QtAudio : public Audio {
 public:
  QtAudio();
  ~QtAudio() override;

  // `pitch` is applied as the playback rate, which raises pitch and tempo together.
  int play(const std::string& path, double pitch,
           std::function<void(bool completed)> ended) override;
  void stop(int handle) override;
  void stopAll() override;

 private:
  struct Voice;
  bool haveOutput();
  void finish(int handle, bool completed);

  QObject context_;
  int nextHandle_ = 1;
  int outputState_ = -1;  // -1 not yet asked, 0 none, 1 present
  std::map<int, std::unique_ptr<Voice>> voices_;
};

}  // namespace velk
