#pragma once
// Sounds, pickers, the position and push in the browser. Sounds play through Web Audio at
// their pitch; the camera and the photo library are the browser's file chooser for an image
// (the capture input on a phone), written to the app's file system as JPEG; the position is
// navigator.geolocation (the browser asks the member). The microphone is not wired yet:
// the recorder says it is unavailable, so screens tell the member instead of starting in vain.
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

class WebRecorder : public Recorder {
 public:
  bool start(const std::string&, int, std::function<void(bool)>) override { return false; }
  void stop() override {}
  bool recording() const override { return false; }
  bool available() const override { return false; }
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
