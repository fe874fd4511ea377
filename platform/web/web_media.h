#pragma once
// Sounds, pickers, the position and push in the browser. Sounds play through Web Audio at
// their pitch; the camera is a viewfinder over the page (getUserMedia), or the capture input
// where the browser has no camera for the page or the member refuses it; the photo library is
// the browser's file chooser for an image; each photo is written to the app's file system as
// the Qt backend writes it (JPEG of quality 90 at the picture's size); the position is
// navigator.geolocation and the microphone getUserMedia (the browser asks the member).
// There is no push service in a browser tab, as on the desktop. Every completion runs from the
// browser's event loop, once; pending ones are dropped when their object goes.
#include <functional>
#include <map>
#include <string>

#include "platform/api/location.h"
#include "platform/api/media.h"
#include "platform/api/push.h"

namespace velk {

class WebAudio : public Audio {
 public:
  int play(const std::string& path, double pitch, std::function<void(bool)> ended) override;
  void stop(int handle) override;
  void stopAll() override;
  void ended(int handle, bool completed);

 private:
  int next_ = 1;
  std::map<int, std::function<void(bool)>> playing_;
};

// The microphone through getUserMedia (the browser asks the member the first time); a refusal
// or a recording without sound ends with ok=false and leaves no file.
class WebRecorder : public Recorder {
 public:
  bool start(const std::string& path, int limitMs, std::function<void(bool)> ended) override;
  void stop() override;
  bool recording() const override { return current_ != 0; }
  bool available() const override;
  void recorded(int id, bool ok);

 private:
  int next_ = 1;
  int current_ = 0;
  std::function<void(bool)> ended_;
};

// One chooser at a time; a second pick while one is open cancels the first.
class WebPicker {
 public:
  void pick(const std::string& destPath, bool camera, std::function<void(bool)> done);
  void picked(int id, bool ok);

 private:
  int next_ = 1;
  int open_ = 0;
  std::function<void(bool)> done_;
};

class WebCamera : public Camera {
 public:
  explicit WebCamera(WebPicker& picker) : picker_(picker) {}
  bool available() const override { return true; }
  void capture(const std::string& destPath, std::function<void(bool)> done) override {
    picker_.pick(destPath, true, std::move(done));
  }

 private:
  WebPicker& picker_;
};

class WebPhotoLibrary : public PhotoLibrary {
 public:
  explicit WebPhotoLibrary(WebPicker& picker) : picker_(picker) {}
  void pick(const std::string& destPath, std::function<void(bool)> done) override {
    picker_.pick(destPath, false, std::move(done));
  }

 private:
  WebPicker& picker_;
};

class WebLocation : public Location {
 public:
  void request(std::function<void(const GeoFix&)> done) override;
  void answered(int id, const GeoFix& fix);

 private:
  int next_ = 1;
  std::map<int, std::function<void(const GeoFix&)>> pending_;
};

class WebPush : public Push {
 public:
  void init(const std::string&, const std::string&,
            std::function<void(const std::string&)>) override {}
  void requestIds(std::function<void(const std::string&, const std::string&)>) override {}
};

}  // namespace velk
