/*
 * Links sounds, recordings, image picks and position requests to the page by id: a call stores its
 * callback and starts the work, and the page's answer takes the callback out and runs it. Sounds
 * and position requests can overlap and sit in maps, while the recorder and the picker hold one at
 * a time.
 */
#include "platform/web/web_media.h"

#include "platform/web/web_glue.h"

namespace velk {

int WebAudio::play(const std::string& path, double pitch, std::function<void(bool)> ended) {
  const int id = next_++;
  playing_[id] = std::move(ended);
  velk_js_sound_play(id, path.c_str(), pitch);
  return id;
}

void WebAudio::stop(int handle) {
  // The entry stays until the page reports the end through ended, which still runs the callback.
  if (playing_.count(handle)) velk_js_sound_stop(handle);
}

void WebAudio::stopAll() {
  for (const auto& [id, fn] : playing_) velk_js_sound_stop(id);
}

void WebAudio::ended(int handle, bool completed) {
  auto it = playing_.find(handle);
  if (it == playing_.end()) return;
  std::function<void(bool)> fn = std::move(it->second);
  playing_.erase(it);
  if (fn) fn(completed);
}

bool WebRecorder::start(const std::string& path, int limitMs, std::function<void(bool)> ended) {
  // Ids start at 1, so 0 means that nothing is being recorded.
  if (current_ != 0 || !available()) return false;
  current_ = next_++;
  ended_ = std::move(ended);
  velk_js_recorder_start(current_, path.c_str(), limitMs);
  return true;
}

void WebRecorder::stop() {
  if (current_ != 0) velk_js_recorder_stop(current_);
}

bool WebRecorder::available() const {
  return velk_js_recorder_available();
}

void WebRecorder::recorded(int id, bool ok) {
  if (id != current_) return;
  // Cleared before the callback, so that it can start the next recording at once.
  current_ = 0;
  std::function<void(bool)> fn = std::move(ended_);
  ended_ = nullptr;
  if (fn) fn(ok);
}

void WebPicker::pick(const std::string& destPath, bool camera, std::function<void(bool)> done) {
  // With pick 1 open, a second pick first ends it with false and then becomes 2; a late answer for
  // 1 no longer matches open_.
  if (done_) picked(open_, false);
  open_ = next_++;
  done_ = std::move(done);
  velk_js_pick_image(open_, destPath.c_str(), camera);
}

void WebPicker::picked(int id, bool ok) {
  if (id != open_ || !done_) return;
  std::function<void(bool)> fn = std::move(done_);
  // A moved-from std::function need not be empty, and an empty done_ is what marks the picker as
  // idle.
  done_ = nullptr;
  open_ = 0;
  fn(ok);
}

void WebLocation::request(std::function<void(const GeoFix&)> done) {
  const int id = next_++;
  pending_[id] = std::move(done);
  velk_js_location(id);
}

void WebLocation::answered(int id, const GeoFix& fix) {
  auto it = pending_.find(id);
  if (it == pending_.end()) return;
  std::function<void(const GeoFix&)> fn = std::move(it->second);
  pending_.erase(it);
  if (fn) fn(fix);
}

}  // namespace velk
