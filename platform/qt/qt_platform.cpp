/*
 * Builds the desktop backend in dependency order: the services, then the stage on top of them,
 * then the window around the stage, and last the native UI and the pickers. platform_ only borrows
 * pointers from the unique_ptr members, so it must not be used after this object is gone. The
 * renderer and the window share one StagePainter and so its image and text caches. The destructor
 * takes the window side apart by hand before the remaining members destroy themselves.
 */
#include "platform/qt/qt_platform.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QTimer>

#include "platform/qt/qt_canvas_widget.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_control_backend.h"
#include "platform/qt/qt_http.h"
#include "platform/qt/qt_lazy_media.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_pickers.h"
#include "platform/qt/qt_push_location.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_stage_painter.h"
#include "platform/qt/qt_system.h"
#include "platform/qt/qt_text.h"

namespace velk {

QtPlatform::QtPlatform(const QtPlatformConfig& config) : headless_(config.options.headless) {
  const QtOptions& o = config.options;
  clock_ = std::make_unique<QtClock>();
  http_ = std::make_unique<QtHttp>();
  files_ = std::make_unique<Files>(o.documentsDir, o.tempDir);
  metrics_ = std::make_unique<QtTextMetrics>();
  media_ = std::make_unique<LazyMedia>(o.microphoneWav);
  push_ = std::make_unique<QtPush>(config.testRegistrationId);
  location_ = std::make_unique<QtLocation>(config.fixedLocation);
  // Each non-empty option replaces one default; an empty one keeps it.
  DeviceIdentity identity = defaultIdentity();
  if (!o.deviceId.empty()) identity.deviceId = o.deviceId;
  if (!o.model.empty()) identity.model = o.model;
  if (!o.platform.empty()) identity.platform = o.platform;
  system_ = std::make_unique<QtSystem>(identity, headless_);
  painter_ = std::make_unique<StagePainter>();
  renderer_ = std::make_unique<QtRenderer>(*painter_);

  platform_.clock = clock_.get();
  platform_.http = http_.get();
  platform_.files = files_.get();
  platform_.textMetrics = metrics_.get();
  platform_.audio = &media_->audio();
  platform_.recorder = &media_->recorder();
  platform_.push = push_.get();
  platform_.location = location_.get();
  platform_.system = system_.get();
  platform_.renderer = renderer_.get();
  platform_.assetDir = o.assetDir;
  platform_.displayScale = 1;

  // The stage is made while platform_.ui, camera and photos are still unfilled: they need the
  // window, and the window needs the stage.
  stage_ = std::make_unique<Stage>(platform_);
  window_ = std::make_unique<CanvasWidget>(*stage_, *painter_, headless_);
  window_->setWindowTitle("Velk");
  iconFile_ = QDir(QString::fromStdString(o.assetDir)).filePath("images/general/logo2.png");
  // The shape of the 1080 x 1920 canvas: 432 / 1080 = 768 / 1920 = 0.4.
  window_->resize(432, 768);
  ui_ = std::make_unique<QtNativeUi>(window_.get());
  // Pickers need a window to show a file dialog in; headless they always cancel.
  QWidget* pickerHost = headless_ ? nullptr : window_.get();
  camera_ = std::make_unique<QtCamera>(pickerHost, queuedPicks_, o.cameraImage);
  photos_ = std::make_unique<QtPhotoLibrary>(pickerHost, queuedPicks_);
  platform_.ui = ui_.get();
  platform_.camera = camera_.get();
  platform_.photos = photos_.get();
  window_->attach(ui_.get(), system_.get());
  // The back key reaches an open alert before the app, as on a phone.
  system_->setBackKeyFront([this] { return ui_ && ui_->pressTopLast(); });
  stage_->setWindowSize(window_->width(), window_->height());
}

QtPlatform::~QtPlatform() {
  // Goes first because it holds a reference to this object.
  control_.reset();
  // The window goes before the stage it paints; the UI's widgets are its children.
  stage_->setOnChanged(nullptr);
  // The handler reads ui_ through `this`, so it is removed, and the borrowed pointer cleared,
  // before ui_ is destroyed.
  system_->setBackKeyFront(nullptr);
  platform_.ui = nullptr;
  ui_.reset();
  window_.reset();
}

bool QtPlatform::startControl(int port, std::function<std::string()> sceneName) {
  control_ = std::make_unique<QtControl>(*this, std::move(sceneName));
  if (control_->listen(port)) return true;
  // Dropping the failed control makes controlPort() answer -1 again.
  control_.reset();
  return false;
}

int QtPlatform::controlPort() const {
  return control_ ? control_->port() : -1;
}

void QtPlatform::show() {
  window_->show();
  // The icon's decoding would hold up the first frame; nobody sees it headless.
  if (!headless_) {
    // With the window as its context, the timer is dropped if the window dies within the 100 ms.
    QTimer::singleShot(100, window_.get(), [this]() {
      if (QFileInfo::exists(iconFile_)) window_->setWindowIcon(QIcon(iconFile_));
    });
  }
}

QImage QtPlatform::screenshot(double scale) const {
  QImage image = renderer_->renderCanvas(*stage_, scale);
  QPainter painter(&image);
  setQualityHints(painter);
  // The overlays are placed in canvas units: at scale 0.5, x = 200 lands on pixel 100.
  painter.scale(scale, scale);
  ui_->paintOverlays(painter);
  return image;
}

}  // namespace velk
