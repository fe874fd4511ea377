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
  // Starts recording a 16-bit PCM WAV file at `path` that holds at most `limitMs` of sound;
  // recording stops by itself there. `ended` runs once, later, when the recording is over
  // (after stop() or at the limit): ok=true when a complete WAV with sound is at `path`;
  // ok=false, and no file under the name, when nothing was recorded or writing failed.
  // Returns false (and `ended` never runs) when recording cannot start: see available().
  virtual bool start(const std::string& path, int limitMs, std::function<void(bool ok)> ended) = 0;
  // Ends the recording; `ended` follows. Does nothing when not recording.
  virtual void stop() = 0;
  virtual bool recording() const = 0;
  // False where the device has no microphone (or it cannot be opened), so the screen can
  // tell the member that recording is not possible instead of starting in vain.
  virtual bool available() const = 0;
};

enum class Permission { Granted, Denied };

// A runtime permission request as a phone shows it: the rationale when the member declined
// before, the settings hint when the member declined for good.
struct PermissionRequest {
  std::string permission;  // "Camera", "Storage", "Location"
  std::string rationaleTitle, rationaleText;
  std::string settingsTitle, settingsText;
  enum class Urgency { Normal, Critical } urgency = Urgency::Normal;
};

class Permissions {
 public:
  virtual ~Permissions() = default;
  // Asks for the permission; `done` runs once, later, on the event thread.
  virtual void request(const PermissionRequest& request, std::function<void(Permission)> done) = 0;
};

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
