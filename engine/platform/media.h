#pragma once
// Sound playback, microphone recording, the camera and the photo library. Every completion
// runs later on the event thread.
#include <functional>
#include <string>

namespace velk {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a sound file (WAV or MP3) at `pitch` (1 = normal). `ended` runs once when playback
  // finishes, with completed=false when it was stopped or could not start. Returns a handle.
  virtual int play(const std::string& path, double pitch,
                   std::function<void(bool completed)> ended) = 0;
  virtual void stop(int handle) = 0;
  virtual void stopAll() = 0;
};

class Recorder {
 public:
  virtual ~Recorder() = default;
  // Starts recording a WAV file at `path`; false when the microphone is unavailable.
  virtual bool start(const std::string& path) = 0;
  // Stops and closes the file; does nothing when not recording.
  virtual void stop() = 0;
  virtual bool recording() const = 0;
};

enum class Permission { Granted, Denied };

class Camera {
 public:
  virtual ~Camera() = default;
  virtual bool available() const = 0;
  // Takes a photo and stores it as a JPEG at `destPath`; ok=false when the member cancelled.
  virtual void capture(const std::string& destPath, std::function<void(bool ok)> done) = 0;
};

class PhotoLibrary {
 public:
  virtual ~PhotoLibrary() = default;
  // Lets the member pick a photo and stores it as a JPEG at `destPath`; ok=false on cancel.
  virtual void pick(const std::string& destPath, std::function<void(bool ok)> done) = 0;
};

}  // namespace velk
