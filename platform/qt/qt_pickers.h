#pragma once
// Camera and photo library on a desktop: both let the member choose an image file, which is
// stored as a JPEG at the destination. Without a window (headless) both report a cancel,
// unless the control interface has queued image files for the next picks.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/api/media.h"

namespace velk {

// Converts any readable image to a JPEG at `destPath`, replacing an older file in one step.
bool saveAsJpeg(const QString& sourcePath, const QString& destPath, int quality = 90);

// Image files that the next picks take instead of asking the member, oldest first; shared by
// the camera and the library, filled by the control interface.
using QtQueuedPicks = QStringList;

class QtImagePicker {
 public:
  // Borrows `queued` for its whole life.
  QtImagePicker(QWidget* host, QtQueuedPicks& queued) : host_(host), queued_(queued) {}
  // `done` runs later, once: true when a file was chosen (or queued) and converted.
  void pick(const QString& title, const std::string& destPath, std::function<void(bool)> done);
  // A dialog can be shown, or the next pick is queued.
  bool interactive() const { return host_ != nullptr || !queued_.isEmpty(); }

 private:
  QPointer<QWidget> host_;
  QtQueuedPicks& queued_;
};

// The desktop's camera: a file dialog; or, given a fixed image, a camera that takes that image
// as every photo (a machine without a camera, window or not). Queued picks come first.
class QtCamera : public Camera {
 public:
  // Borrows `queued` for its whole life.
  QtCamera(QWidget* host, QtQueuedPicks& queued, std::string fixedImage = "")
      : picker_(host, queued), queued_(queued), fixedImage_(std::move(fixedImage)) {}
  bool available() const override { return !fixedImage_.empty() || picker_.interactive(); }
  void capture(const std::string& destPath, std::function<void(bool ok)> done) override;

 private:
  QtImagePicker picker_;
  const QtQueuedPicks& queued_;
  std::string fixedImage_;
  QObject context_;
};

class QtPhotoLibrary : public PhotoLibrary {
 public:
  QtPhotoLibrary(QWidget* host, QtQueuedPicks& queued) : picker_(host, queued) {}
  void pick(const std::string& destPath, std::function<void(bool ok)> done) override {
    picker_.pick("Choose a photo", destPath, std::move(done));
  }

 private:
  QtImagePicker picker_;
};

}  // namespace velk
