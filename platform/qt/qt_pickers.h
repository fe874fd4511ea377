#pragma once
// Camera and photo library on a desktop: both let the member choose an image file, which is
// stored as a JPEG at the destination. Without a window (headless) both report a cancel.
#include <QPointer>
#include <QWidget>

#include "engine/platform/media.h"

namespace velk {

// Converts any readable image to a JPEG at `destPath`, replacing an older file in one step.
bool saveAsJpeg(const QString& sourcePath, const QString& destPath, int quality = 90);

class QtImagePicker {
 public:
  explicit QtImagePicker(QWidget* host) : host_(host) {}
  // `done` runs later, once: true when a file was chosen and converted.
  void pick(const QString& title, const std::string& destPath, std::function<void(bool)> done);
  bool interactive() const { return host_ != nullptr; }

 private:
  QPointer<QWidget> host_;
};

// The desktop's camera: a file dialog; or, given a fixed image, a camera that takes that image
// as every photo (a machine without a camera, window or not).
class QtCamera : public Camera {
 public:
  explicit QtCamera(QWidget* host, std::string fixedImage = "")
      : picker_(host), fixedImage_(std::move(fixedImage)) {}
  bool available() const override { return !fixedImage_.empty() || picker_.interactive(); }
  void capture(const std::string& destPath, std::function<void(bool ok)> done) override;

 private:
  QtImagePicker picker_;
  std::string fixedImage_;
  QObject context_;
};

class QtPhotoLibrary : public PhotoLibrary {
 public:
  explicit QtPhotoLibrary(QWidget* host) : picker_(host) {}
  void pick(const std::string& destPath, std::function<void(bool ok)> done) override {
    picker_.pick("Choose a photo", destPath, std::move(done));
  }

 private:
  QtImagePicker picker_;
};

}  // namespace velk
