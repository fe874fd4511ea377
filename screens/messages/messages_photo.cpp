// Photos: the camera control (or the photo library where the device has no camera), the copy
// rendered to fit the thread and uploaded, and the photo viewer.
#include "screens/common/camera_permissions.h"
#include "screens/common/fit_to_box.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kJpegQuality = 80;
constexpr double kPhotoMargin = 50;
constexpr int kViewerCloseMs = 500;
}  // namespace

void MessagesScreen::onCameraTapped() {
  if (sendUnderWay_ || !threadOpen_ || state_.platformName == "simulator") return;
  Camera* camera = platform().camera;
  if (camera && camera->available()) {
    capturePhoto(true);
    return;
  }
  // No camera: the permission prompts, as a phone asks for them, then the photo library, so
  // that a photo can still be sent.
  askCameraPermissions(platform(), watch(), [this] {
    if (platform().photos && !sendUnderWay_ && threadOpen_) capturePhoto(false);
  });
}

void MessagesScreen::capturePhoto(bool withCamera) {
  const messages::PhotoNames names =
      messages::photoFileNames(state_.user.C_User_ID, platform().clock->localNow());
  // From here until the reply no other message starts, so the kind and content stay this one's.
  sendUnderWay_ = true;
  sendTo_ = otherId_;
  kindUnderWay_ = std::string(messages::kKindPhoto);
  currMsg_ = names.sent;
  auto done = [this, w = watch(), names](bool ok) {
    if (w.expired()) return;
    if (!ok) {  // cancelled: nothing happens
      sendUnderWay_ = false;
      return;
    }
    onPhotoCaptured(names);
  };
  const std::string dest = files().path(Folder::Temporary, names.captured);
  if (withCamera) {
    platform().camera->capture(dest, done);
  } else {
    platform().photos->pick(dest, done);
  }
}

void MessagesScreen::onPhotoCaptured(const messages::PhotoNames& names) {
  showSendControls(false);
  stopButton_->setVisible(false);
  platform().ui->dismissKeyboard();
  spinner_->setVisible(true);
  Renderer* renderer = platform().renderer;
  AssetRef asset = resolveAsset(platform(), files().path(Folder::Temporary, names.captured));
  const CanvasRect area = thread_ ? thread_->localBox() : CanvasRect{0, 0, 1000, 1000};
  const PhotoSize size = fitToBox(asset.naturalWidth, asset.naturalHeight, area.w - kPhotoMargin,
                                  area.h - kPhotoMargin, FitMode::Shrink);
  bool rendered = false;
  if (renderer && size.width > 0 && size.height > 0) {
    Image* drawn = newImage(*view_, asset.logical, size.width, size.height);
    drawn->setPosition(size.width / 2, size.height / 2);
    rendered =
        renderer->renderToJpeg(*drawn, files().path(Folder::Temporary, names.sent), kJpegQuality);
    drawn->removeSelf();
  }
  if (!rendered) {
    // Not an image, or it could not be drawn: nothing to upload.
    uploadFailed();
    return;
  }
  uploadAndSend(UploadScript::phpURL3, names.sent, "image/jpeg");
}

void MessagesScreen::openPhotoViewer(const std::string& file) {
  if (viewer_ || !photoInTemp(file)) return;
  if (thread_) thread_->setVisible(false);
  showInputBar(false);
  showThreadActions(false);
  AssetRef asset = resolveAsset(platform(), files().path(Folder::Temporary, file));
  const PhotoSize size =
      fitToBox(asset.naturalWidth, asset.naturalHeight, Stage::kCanvasWidth, 1e9, FitMode::Fit);
  Image* photo = newImage(*view_, asset.logical, size.width, size.height);
  photo->setPosition(Stage::kCanvasWidth / 2, state_.statusBarHeight + size.height / 2);
  photo->setId("messages.viewer");
  photo->setOnTap([this] {
    closePhotoViewer();
    return true;
  });
  viewer_ = photo;
}

void MessagesScreen::closePhotoViewer() {
  if (!viewer_) return;
  viewer_->removeSelf();
  viewer_ = nullptr;
  later(kViewerCloseMs, [this] {
    if (!threadOpen_ || viewer_ || profileRequested_) return;
    if (thread_) thread_->setVisible(true);
    showInputBar(true);
    showThreadActions(true);
  });
}

}  // namespace velk
