/*
 * Puts off opening the sound module until something needs it. Callers hold light wrappers for
 * playing and recording, which share one LazyMedia: its load() tries the module once and creates
 * the real objects that the wrappers then forward to. Calls that only stop or query a running
 * recording check loaded_ instead, so they never trigger the load.
 */
#include "platform/qt/qt_lazy_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QTimer>
#include <cstdio>

namespace velk {

class LazyMedia::LazyAudio : public Audio {
 public:
  explicit LazyAudio(LazyMedia& media) : media_(media) {}
  int play(const std::string& path, double pitch,
           std::function<void(bool completed)> ended) override {
    if (media_.load()) return media_.realAudio_->play(path, pitch, std::move(ended));
    // Reached only when load() failed, which is final for the run, so these handles never mix with
    // the real player's.
    const int handle = nextHandle_++;
    // Deferred by a zero timer so that the caller has the handle before its callback runs.
    if (ended) QTimer::singleShot(0, &context_, [ended = std::move(ended)]() { ended(false); });
    return handle;
  }
  void stop(int handle) override {
    if (media_.loaded_) media_.realAudio_->stop(handle);
  }
  void stopAll() override {
    if (media_.loaded_) media_.realAudio_->stopAll();
  }

 private:
  LazyMedia& media_;
  QObject context_;  // the uncompleted ends of a run without sound die with the player
  int nextHandle_ = 1;
};

class LazyMedia::LazyRecorder : public Recorder {
 public:
  explicit LazyRecorder(LazyMedia& media) : media_(media) {}
  bool start(const std::string& path, int limitMs, std::function<void(bool ok)> ended) override {
    // Without the module this returns false and `ended` is never called.
    return media_.load() && media_.realRecorder_->start(path, limitMs, std::move(ended));
  }
  void stop() override {
    if (media_.loaded_) media_.realRecorder_->stop();
  }
  bool recording() const override { return media_.loaded_ && media_.realRecorder_->recording(); }
  bool available() const override { return media_.load() && media_.realRecorder_->available(); }

 private:
  LazyMedia& media_;
};

LazyMedia::LazyMedia(std::string microphoneWav)
    : microphoneWav_(std::move(microphoneWav)),
      audio_(std::make_unique<LazyAudio>(*this)),
      recorder_(std::make_unique<LazyRecorder>(*this)) {}

LazyMedia::~LazyMedia() {
  // The real player and recorder go before the wrappers that forward to them. The module stays
  // mapped: Qt Multimedia keeps threads and statics of its own until the process ends.
  realRecorder_.reset();
  realAudio_.reset();
}

bool LazyMedia::load() {
  if (tried_) return loaded_;
  // Set before the attempt, so a failure is neither retried nor reported twice.
  tried_ = true;
  const QDir bin(QCoreApplication::applicationDirPath());
  const QString name = QStringLiteral("libvelk_qt_media.so");
  QString error;
  for (const QString& path : {bin.filePath(name), bin.filePath("../lib/velk/" + name)}) {
    // Destroying a QLibrary does not unload it, so the resolved functions outlive this local.
    QLibrary module(path);
    if (!module.load()) {
      // Only the last candidate's error survives to the message below.
      error = module.errorString();
      continue;
    }
    using NewAudio = Audio* (*)();
    using NewRecorder = Recorder* (*)(const char*);
    auto newAudio = reinterpret_cast<NewAudio>(module.resolve("velkNewAudio"));
    auto newRecorder = reinterpret_cast<NewRecorder>(module.resolve("velkNewRecorder"));
    if (!newAudio || !newRecorder) {
      error = path + QStringLiteral(": not the sound module");
      continue;
    }
    realAudio_.reset(newAudio());
    realRecorder_.reset(newRecorder(microphoneWav_.c_str()));
    loaded_ = true;
    return true;
  }
  std::fprintf(stderr, "velk: no sound in this run: %s\n", qPrintable(error));
  return false;
}

}  // namespace velk
