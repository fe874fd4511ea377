/*
 * Stands in for sound, recording, photo, location, permission and push services on a virtual
 * clock. Once a result is known it is fixed, and the callback goes to a zero-delay timer, so the
 * app hears of it on a later turn. finish, reportIds and notify call handlers directly instead.
 * Sound callbacks live apart from the play records and are taken out when used, so a sound reports
 * its end at most once.
 */
#include "platform/sim/sim_media.h"

#include <algorithm>
#include <filesystem>

#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_files.h"

namespace velk {

// A handle is the record's index in plays_ plus one, and records are never removed, so handles
// stay valid: the third play gets 3 and sits at index 2.
int SimAudio::play(const std::string& path, double pitch, std::function<void(bool)> ended) {
  SimPlayback p;
  p.handle = static_cast<int>(plays_.size()) + 1;
  p.path = path;
  p.pitch = pitch;
  std::error_code ec;
  p.playing = std::filesystem::is_regular_file(path, ec);
  plays_.push_back(p);
  ended_[p.handle] = std::move(ended);
  // The callback must already be in ended_ here, because end() returns early when it finds no
  // entry.
  if (!p.playing) end(p.handle, false, true);
  return p.handle;
}

void SimAudio::end(int handle, bool completed, bool later) {
  auto it = ended_.find(handle);
  if (it == ended_.end()) return;
  auto handler = std::move(it->second);
  // Erasing the entry before the handler runs makes a second end() for this handle a no-op, even
  // from inside the handler.
  ended_.erase(it);
  SimPlayback& p = plays_[static_cast<std::size_t>(handle - 1)];
  p.playing = false;
  p.completed = completed;
  if (!handler) return;
  if (later) {
    clock_.startTimer(0, [handler, completed] { handler(completed); });
  } else {
    handler(completed);
  }
}

void SimAudio::stop(int handle) {
  if (handle >= 1 && handle <= static_cast<int>(plays_.size())) end(handle, false, true);
}

void SimAudio::stopAll() {
  ++stopAlls_;
  for (const auto& p : plays_) {
    // Deferring matters here: a handler run inside the loop could call play(), grow plays_ and
    // invalidate the iteration.
    if (p.playing) end(p.handle, false, true);
  }
}

bool SimAudio::finish(int handle) {
  if (handle < 1 || handle > static_cast<int>(plays_.size())) return false;
  if (!plays_[static_cast<std::size_t>(handle - 1)].playing) return false;
  end(handle, true, false);
  return true;
}

std::vector<SimPlayback> SimAudio::playing() const {
  std::vector<SimPlayback> out;
  for (const auto& p : plays_) {
    if (p.playing) out.push_back(p);
  }
  return out;
}

SimRecorder::~SimRecorder() {
  if (limitTimer_) clock_.cancelTimer(limitTimer_);
}

bool SimRecorder::start(const std::string& path, int limitMs, std::function<void(bool)> ended) {
  if (!available_ || recording_ || limitMs <= 0) return false;
  recording_ = true;
  path_ = path;
  startedAt_ = clock_.nowMs();
  limitMs_ = limitMs;
  ended_ = std::move(ended);
  limitTimer_ = clock_.startTimer(limitMs, [this] {
    // The timer has just fired, so its id is cleared before stop() could cancel it.
    limitTimer_ = 0;
    stop();
  });
  return true;
}

void SimRecorder::stop() {
  if (!recording_) return;
  recording_ = false;
  if (limitTimer_) clock_.cancelTimer(limitTimer_);
  limitTimer_ = 0;
  // Started at 1000 with a limit of 5000 and stopped at 3500, this gives 2500. Stopped at 1000 it
  // gives 0, so no file is written and the result is false.
  const auto ms = static_cast<int>(std::min<std::int64_t>(clock_.nowMs() - startedAt_, limitMs_));
  const bool ok = ms > 0 && writeBytes(path_, silentWav(ms));
  if (ok) done_.push_back(path_);
  auto ended = std::move(ended_);
  ended_ = nullptr;
  clock_.startTimer(0, [ended = std::move(ended), ok] {
    if (ended) ended(ok);
  });
}

namespace {

void deliverPhoto(SimClock& clock, bool& cancelNext, int w, int h, const std::string& dest,
                  std::function<void(bool)> done) {
  bool ok = !cancelNext;
  // A scripted cancel is used up by one request, whatever its outcome.
  cancelNext = false;
  if (ok) ok = writeBytes(dest, flatJpeg(w, h));
  clock.startTimer(0, [done = std::move(done), ok] {
    if (done) done(ok);
  });
}

}  // namespace

void SimCamera::capture(const std::string& destPath, std::function<void(bool)> done) {
  requests_.push_back(destPath);
  // An unavailable camera counts as a cancel; deliverPhoto clears the flag in this same call, so
  // the next capture is unaffected.
  if (!available_) cancelNext_ = true;
  deliverPhoto(clock_, cancelNext_, w_, h_, destPath, std::move(done));
}

void SimPhotoLibrary::pick(const std::string& destPath, std::function<void(bool)> done) {
  requests_.push_back(destPath);
  deliverPhoto(clock_, cancelNext_, w_, h_, destPath, std::move(done));
}

void SimLocation::request(std::function<void(const GeoFix&)> done) {
  ++requests_;
  // Copied now, so a setFix() before the timer fires does not change this answer.
  GeoFix fix = fix_;
  clock_.startTimer(0, [done = std::move(done), fix] {
    if (done) done(fix);
  });
}

void SimPermissions::request(const PermissionRequest& request,
                             std::function<void(Permission)> done) {
  requests_.push_back(request);
  clock_.startTimer(0, [done = std::move(done), answer = answer_] {
    if (done) done(answer);
  });
}

void SimPush::init(const std::string& applicationId, const std::string& senderNumber,
                   std::function<void(const std::string&)> onNotification) {
  initialised_ = true;
  appId_ = applicationId;
  sender_ = senderNumber;
  onNotification_ = std::move(onNotification);
}

void SimPush::requestIds(std::function<void(const std::string&, const std::string&)> report) {
  ++requests_;
  if (!haveIds_) {
    waiting_.push_back(std::move(report));
    return;
  }
  std::string id = id_, other = other_;
  clock_.startTimer(0, [report = std::move(report), id, other] {
    if (report) report(id, other);
  });
}

void SimPush::setIds(std::string id, std::string other) {
  haveIds_ = true;
  id_ = std::move(id);
  other_ = std::move(other);
}

void SimPush::reportIds(const std::string& id, const std::string& other) {
  setIds(id, other);
  // The ids are set by now, so a handler that calls requestIds() again is answered through the
  // clock and does not join this list.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& report : waiting) {
    if (report) report(id, other);
  }
}

void SimPush::notify(const std::string& payload) {
  // Runs a copy, so the handler may call init() and replace onNotification_ while it is running.
  if (auto handler = onNotification_) handler(payload);
}

}  // namespace velk
