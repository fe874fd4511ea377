#include "platform/qt/qt_audio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

namespace velk {

struct QtAudio::Voice {
  QMediaPlayer* player = nullptr;  // owned by context_ until deleteLater
  QAudioOutput* output = nullptr;
  std::function<void(bool)> ended;
};

QtAudio::QtAudio() = default;

QtAudio::~QtAudio() {
  // No handler runs after the service is gone.
  for (auto& [handle, voice] : voices_) {
    if (voice->player) voice->player->stop();
  }
}

bool QtAudio::haveOutput() {
  // Asking the multimedia backend is slow and noisy on machines without sound, so once only.
  if (outputState_ < 0) outputState_ = QMediaDevices::audioOutputs().isEmpty() ? 0 : 1;
  return outputState_ == 1;
}

int QtAudio::play(const std::string& path, double pitch,
                  std::function<void(bool completed)> ended) {
  const int handle = nextHandle_++;
  auto voice = std::make_unique<Voice>();
  voice->ended = std::move(ended);
  const QString file = QString::fromStdString(path);
  const bool playable = QFileInfo(file).isFile() && haveOutput();
  voices_.emplace(handle, std::move(voice));
  if (!playable) {
    QTimer::singleShot(0, &context_, [this, handle]() { finish(handle, false); });
    return handle;
  }
  Voice& v = *voices_[handle];
  v.player = new QMediaPlayer(&context_);
  v.output = new QAudioOutput(v.player);
  v.player->setAudioOutput(v.output);
  v.player->setPlaybackRate(pitch > 0 ? pitch : 1.0);
  QObject::connect(v.player, &QMediaPlayer::mediaStatusChanged, &context_,
                   [this, handle](QMediaPlayer::MediaStatus status) {
                     if (status == QMediaPlayer::EndOfMedia) finish(handle, true);
                     if (status == QMediaPlayer::InvalidMedia) finish(handle, false);
                   });
  QObject::connect(v.player, &QMediaPlayer::errorOccurred, &context_,
                   [this, handle]() { finish(handle, false); });
  v.player->setSource(QUrl::fromLocalFile(file));
  v.player->play();
  return handle;
}

void QtAudio::finish(int handle, bool completed) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  std::unique_ptr<Voice> voice = std::move(it->second);
  voices_.erase(it);
  if (voice->player) {
    QObject::disconnect(voice->player, nullptr, &context_, nullptr);
    voice->player->stop();
    voice->player->deleteLater();
  }
  if (voice->ended) voice->ended(completed);
}

void QtAudio::stop(int handle) {
  finish(handle, false);
}

void QtAudio::stopAll() {
  std::vector<int> handles;
  for (const auto& [handle, voice] : voices_) handles.push_back(handle);
  for (int handle : handles) finish(handle, false);
}

}  // namespace velk
