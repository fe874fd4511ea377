#pragma once
// Fakes for sound, recording, camera, photo library, location and push. Completions that the
// app waits for arrive through the clock; the test-side triggers (finish, reportIds ...) run
// the handlers at once.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/api/clock.h"
#include "platform/api/location.h"
#include "platform/api/media.h"
#include "platform/api/push.h"

namespace velk {

class SimClock;

struct SimPlayback {
  int handle = 0;
  std::string path;
  double pitch = 1;
  bool playing = true;
  bool completed = false;
};

class SimAudio : public Audio {
 public:
  explicit SimAudio(SimClock& clock) : clock_(clock) {}
  // A missing file does not start: its `ended(false)` arrives on the next turn.
  int play(const std::string& path, double pitch, std::function<void(bool)> ended) override;
  void stop(int handle) override;
  void stopAll() override;

  // Ends a playing sound as if it reached its end: ended(true) runs now.
  bool finish(int handle);
  const std::vector<SimPlayback>& plays() const { return plays_; }
  std::vector<SimPlayback> playing() const;
  int stopAllCount() const { return stopAlls_; }

 private:
  void end(int handle, bool completed, bool later);
  SimClock& clock_;
  std::vector<SimPlayback> plays_;
  std::map<int, std::function<void(bool)>> ended_;
  int stopAlls_ = 0;
};

// Records silence on the virtual clock: the WAV written holds as much as the clock ran between
// start and stop (capped at the limit, where the recording stops by itself). A stop with no
// time in between records nothing and ends with ok=false, as a real microphone would.
class SimRecorder : public Recorder {
 public:
  explicit SimRecorder(SimClock& clock) : clock_(clock) {}
  ~SimRecorder() override;
  bool start(const std::string& path, int limitMs, std::function<void(bool ok)> ended) override;
  void stop() override;
  bool recording() const override { return recording_; }
  bool available() const override { return available_; }

  void setAvailable(bool available) { available_ = available; }
  // Paths of the recordings that ended with a file.
  const std::vector<std::string>& recordings() const { return done_; }

 private:
  SimClock& clock_;
  bool available_ = true;
  bool recording_ = false;
  std::string path_;
  std::int64_t startedAt_ = 0;
  int limitMs_ = 0;
  TimerId limitTimer_ = 0;
  std::function<void(bool)> ended_;
  std::vector<std::string> done_;
};

// Camera and photo library: each request writes a small JPEG at the destination and reports
// ok, unless the test scripted a cancel.
class SimCamera : public Camera {
 public:
  explicit SimCamera(SimClock& clock) : clock_(clock) {}
  bool available() const override { return available_; }
  void capture(const std::string& destPath, std::function<void(bool)> done) override;
  void setAvailable(bool available) { available_ = available; }
  // The next request is cancelled by the member.
  void cancelNext() { cancelNext_ = true; }
  // Size of the JPEG written (default 640 x 480).
  void setPhotoSize(int w, int h) { w_ = w, h_ = h; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  SimClock& clock_;
  bool available_ = true, cancelNext_ = false;
  int w_ = 640, h_ = 480;
  std::vector<std::string> requests_;
};

class SimPhotoLibrary : public PhotoLibrary {
 public:
  explicit SimPhotoLibrary(SimClock& clock) : clock_(clock) {}
  void pick(const std::string& destPath, std::function<void(bool)> done) override;
  void cancelNext() { cancelNext_ = true; }
  void setPhotoSize(int w, int h) { w_ = w, h_ = h; }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  SimClock& clock_;
  bool cancelNext_ = false;
  int w_ = 800, h_ = 600;
  std::vector<std::string> requests_;
};

class SimLocation : public Location {
 public:
  explicit SimLocation(SimClock& clock) : clock_(clock) {}
  // Answers with the scripted fix (default: none, ok = false) on the next turn.
  void request(std::function<void(const GeoFix&)> done) override;
  void setFix(const GeoFix& fix) { fix_ = fix; }
  int requestCount() const { return requests_; }

 private:
  SimClock& clock_;
  GeoFix fix_;
  int requests_ = 0;
};

// Records every permission request and answers it on the next turn (granted unless denied).
class SimPermissions : public Permissions {
 public:
  explicit SimPermissions(SimClock& clock) : clock_(clock) {}
  void request(const PermissionRequest& request, std::function<void(Permission)> done) override;
  void setAnswer(Permission answer) { answer_ = answer; }
  const std::vector<PermissionRequest>& requests() const { return requests_; }

 private:
  SimClock& clock_;
  Permission answer_ = Permission::Granted;
  std::vector<PermissionRequest> requests_;
};

class SimPush : public Push {
 public:
  explicit SimPush(SimClock& clock) : clock_(clock) {}
  void init(const std::string& applicationId, const std::string& senderNumber,
            std::function<void(const std::string&)> onNotification) override;
  // With ids set, answers on the next turn; otherwise the request waits for reportIds().
  void requestIds(std::function<void(const std::string&, const std::string&)> report) override;

  void setIds(std::string id, std::string other = "");
  // Sets the ids and answers every waiting request now.
  void reportIds(const std::string& id, const std::string& other = "");
  void notify(const std::string& payload);

  bool initialised() const { return initialised_; }
  const std::string& applicationId() const { return appId_; }
  const std::string& senderNumber() const { return sender_; }
  int requestCount() const { return requests_; }

 private:
  SimClock& clock_;
  bool initialised_ = false, haveIds_ = false;
  std::string appId_, sender_, id_, other_;
  std::function<void(const std::string&)> onNotification_;
  std::vector<std::function<void(const std::string&, const std::string&)>> waiting_;
  int requests_ = 0;
};

}  // namespace velk
