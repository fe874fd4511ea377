/*
 * Plays each sound as a voice kept in a map under its handle, from play() until finish() removes
 * it. play() sends WAV files to playWav(), which feeds decoded samples to a sink, and other files
 * to playMedia(), which uses a media player. A sound's end, whether by drained buffer, backstop
 * timer, player status, error or stop(), goes through finish(), and taking the voice out of the
 * map there lets `ended` run at most once. Signals carry the handle, not the voice, so one that
 * arrives late finds nothing and is ignored.
 */
#include "platform/qt/qt_audio.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include "platform/qt/qt_pcm.h"

namespace velk {

// Holds a sink for a WAV or a player for other files. Both stay null when the file is missing or
// there is no output, so each is checked before use.
struct QtAudio::Voice {
  QMediaPlayer* player = nullptr;  // owned by context_ until deleteLater
  QAudioOutput* output = nullptr;
  QAudioSink* sink = nullptr;  // owned by context_ until deleteLater
  QBuffer* pcm = nullptr;      // child of sink
  QTimer* backstop = nullptr;  // child of sink
  std::function<void(bool)> ended;
};

QtAudio::QtAudio() = default;

// Disconnects before stopping, so the state changes that stop() causes reach nobody. The Qt
// objects are children of context_ and are deleted with it.
QtAudio::~QtAudio() {
  for (auto& [handle, voice] : voices_) {
    if (voice->player) {
      QObject::disconnect(voice->player, nullptr, &context_, nullptr);
      voice->player->stop();
    }
    if (voice->sink) {
      QObject::disconnect(voice->sink, nullptr, &context_, nullptr);
      voice->sink->stop();
    }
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
  auto owned = std::make_unique<Voice>();
  owned->ended = std::move(ended);
  Voice& voice = *owned;
  // Stored before starting, so that finish() can find the voice by its handle. The map holds a
  // pointer, so `voice` stays valid while the helpers fill it.
  voices_.emplace(handle, std::move(owned));
  const QString file = QString::fromStdString(path);
  // Written as a negation so that NaN falls back to normal speed too, as zero and negative factors
  // do.
  if (!(pitch > 0)) pitch = 1.0;
  bool started = QFileInfo(file).isFile() && haveOutput();
  if (started) {
    if (file.endsWith(".wav", Qt::CaseInsensitive)) {
      started = playWav(handle, voice, file, pitch);
    } else {
      playMedia(handle, voice, file, pitch);
    }
  }
  if (!started) QTimer::singleShot(0, &context_, [this, handle]() { finish(handle, false); });
  return handle;
}

bool QtAudio::playWav(int handle, Voice& voice, const QString& file, double pitch) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const std::optional<Pcm16> decoded = decodeWav(in.readAll());
  if (!decoded) return false;
  const Pcm16 pcm = atPitch(*decoded, pitch);
  QAudioFormat format;
  format.setSampleRate(pcm.sampleRate);
  format.setChannelCount(pcm.channels);
  format.setSampleFormat(QAudioFormat::Int16);
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  voice.sink = new QAudioSink(device, format, &context_);
  voice.pcm = new QBuffer(voice.sink);
  // QByteArray copies the samples here; `pcm` is a local that is gone while the sink still reads.
  voice.pcm->setData(QByteArray(reinterpret_cast<const char*>(pcm.samples.data()),
                                static_cast<qsizetype>(pcm.samples.size() * sizeof(std::int16_t))));
  voice.pcm->open(QIODevice::ReadOnly);
  // Queued: a sink that fails inside start() must not end the voice while play() still holds
  // it, and `ended` always runs later.
  QObject::connect(
      voice.sink, &QAudioSink::stateChanged, &context_,
      [this, handle](QAudio::State state) { onSinkState(handle, state); }, Qt::QueuedConnection);
  // Some backends never report the drained buffer; the sound's own length (and a margin for
  // the device's latency) bounds the wait for its end.
  voice.backstop = new QTimer(voice.sink);
  voice.backstop->setSingleShot(true);
  QObject::connect(voice.backstop, &QTimer::timeout, &context_,
                   [this, handle] { finish(handle, true); });
  // 44100 frames at 22050 Hz give 2000 ms, so the backstop fires after 4000 ms.
  const auto ms = static_cast<int>(pcm.frames() * 1000 / static_cast<std::size_t>(pcm.sampleRate));
  voice.backstop->start(ms + 2000);
  QAudioSink* sink = voice.sink;
  sink->start(voice.pcm);
  return sink->error() == QAudio::NoError;
}

void QtAudio::onSinkState(int handle, QAudio::State state) {
  auto it = voices_.find(handle);
  if (it == voices_.end() || !it->second->sink) return;
  const QAudio::Error error = it->second->sink->error();
  // Idle: the buffer has been played out (an underrun at its end is no fault).
  if (state == QAudio::IdleState) {
    finish(handle, error == QAudio::NoError || error == QAudio::UnderrunError);
  } else if (state == QAudio::StoppedState && error != QAudio::NoError) {
    finish(handle, false);
  }
}

void QtAudio::playMedia(int handle, Voice& voice, const QString& file, double pitch) {
  voice.player = new QMediaPlayer(&context_);
  voice.output = new QAudioOutput(voice.player);
  voice.player->setAudioOutput(voice.output);
  voice.player->setPlaybackRate(pitch);
  // Connected before the source is set, so no early status is missed. If a broken file reports
  // both InvalidMedia and an error, the second finish() finds no voice.
  QObject::connect(
      voice.player, &QMediaPlayer::mediaStatusChanged, &context_,
      [this, handle](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) finish(handle, true);
        if (status == QMediaPlayer::InvalidMedia) finish(handle, false);
      },
      Qt::QueuedConnection);
  QObject::connect(
      voice.player, &QMediaPlayer::errorOccurred, &context_,
      [this, handle]() { finish(handle, false); }, Qt::QueuedConnection);
  voice.player->setSource(QUrl::fromLocalFile(file));
  voice.player->play();
}

void QtAudio::finish(int handle, bool completed) {
  auto it = voices_.find(handle);
  if (it == voices_.end()) return;
  // Out of the map before `ended` runs, so the callback may play or stop sounds without meeting
  // this voice again.
  std::unique_ptr<Voice> voice = std::move(it->second);
  voices_.erase(it);
  if (voice->player) {
    QObject::disconnect(voice->player, nullptr, &context_, nullptr);
    voice->player->stop();
    voice->player->deleteLater();
  }
  if (voice->sink) {
    QObject::disconnect(voice->sink, nullptr, &context_, nullptr);
    QObject::disconnect(voice->backstop, nullptr, &context_, nullptr);
    voice->sink->stop();
    // Deleted later, since the backstop, a child of this sink, calls finish() directly from its
    // own timeout signal.
    voice->sink->deleteLater();
  }
  if (voice->ended) voice->ended(completed);
}

void QtAudio::stop(int handle) {
  finish(handle, false);
}

void QtAudio::stopAll() {
  // Handles are copied first because finish() erases from the map and `ended` may change it
  // further. A sound started by a callback is not in the list and keeps playing.
  std::vector<int> handles;
  for (const auto& [handle, voice] : voices_) handles.push_back(handle);
  for (int handle : handles) finish(handle, false);
}

}  // namespace velk
