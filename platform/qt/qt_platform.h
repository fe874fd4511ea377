#pragma once
// Owns every Qt service, the stage and the window, and fills a velk::Platform with them. Make
// one after QApplication and before the scene manager and the app; destroy it after them.
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "engine/stage.h"
#include "platform/api/files.h"
#include "platform/api/platform.h"
#include "platform/qt/qt_options.h"
#include "platform/qt/qt_pickers.h"

namespace velk {

class QtClock;
class QtHttp;
class QtTextMetrics;
class LazyMedia;
class QtPush;
class QtLocation;
class QtSystem;
class QtNativeUi;
class QtCamera;
class QtPhotoLibrary;
class QtRenderer;
class StagePainter;
class CanvasWidget;
class QtControl;

struct QtPlatformConfig {
  QtOptions options;               // folders, identity, headless; every path already filled
  std::string testRegistrationId;  // [push] testRegistrationId; "" = no push id ever
  std::string fixedLocation;       // "lat,lon" or ""
};

class QtPlatform {
 public:
  explicit QtPlatform(const QtPlatformConfig& config);
  ~QtPlatform();
  QtPlatform(const QtPlatform&) = delete;
  QtPlatform& operator=(const QtPlatform&) = delete;

  Platform& platform() { return platform_; }
  Stage& stage() { return *stage_; }
  QtSystem& system() { return *system_; }
  QtNativeUi& ui() { return *ui_; }
  StagePainter& painter() { return *painter_; }
  CanvasWidget& window() { return *window_; }
  bool headless() const { return headless_; }
  // Image files for the next camera captures and library picks (see QtImagePicker).
  QtQueuedPicks& queuedPicks() { return queuedPicks_; }

  // Starts the control interface on 127.0.0.1:port (0 = any free port); false when the
  // port cannot be bound. `sceneName` reads the app's current screen name.
  bool startControl(int port, std::function<std::string()> sceneName);
  int controlPort() const;

  // Shows the window (also headless: the offscreen window still paints).
  void show();
  // The canvas with the native overlays (alerts, fields) at `scale` pixels per canvas unit.
  QImage screenshot(double scale = 1) const;

 private:
  bool headless_;
  QString iconFile_;  // set on the window a moment after it shows
  std::unique_ptr<QtClock> clock_;
  std::unique_ptr<QtHttp> http_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<QtTextMetrics> metrics_;
  std::unique_ptr<LazyMedia> media_;
  std::unique_ptr<QtPush> push_;
  std::unique_ptr<QtLocation> location_;
  std::unique_ptr<QtSystem> system_;
  std::unique_ptr<StagePainter> painter_;
  std::unique_ptr<QtRenderer> renderer_;
  Platform platform_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<CanvasWidget> window_;
  std::unique_ptr<QtNativeUi> ui_;
  QtQueuedPicks queuedPicks_;
  std::unique_ptr<QtCamera> camera_;
  std::unique_ptr<QtPhotoLibrary> photos_;
  std::unique_ptr<QtControl> control_;
};

}  // namespace velk
