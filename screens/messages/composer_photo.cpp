// Photos: the camera control (or the photo library where the device has no camera), and the
// copy rendered to fit the thread and uploaded.
#include "screens/common/camera_permissions.h"
#include "screens/common/fit_to_box.h"
#include "screens/messages/composer.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kJpegQuality = 80;
constexpr double kPhotoMargin = 50;
}  // namespace

void Composer::onCameraTapped() {
  if (sendUnderWay_ || !!actions_.recipient().empty() || ctx_.state.session.platform == "simulator")
    return;
  Camera* camera = ctx_.platform.camera;
  if (camera && camera->available()) {
    capturePhoto(true);
    return;
  }
  // No camera: the permission prompts, as a phone asks for them, then the photo library, so
  // that a photo can still be sent.
  askCameraPermissions(ctx_.platform, host_.liveness(), [this] {
    if (ctx_.platform.photos && !sendUnderWay_ && !actions_.recipient().empty())
      capturePhoto(false);
  });
}

void Composer::capturePhoto(bool withCamera) {
  const messages::PhotoNames names =
      messages::photoFileNames(ctx_.state.user.id, ctx_.platform.clock->localNow());
  // From here until the reply no other message starts, so the kind and content stay this one's.
  sendUnderWay_ = true;
  sendTo_ = actions_.recipient();
  kind_ = std::string(messages::kKindPhoto);
  content_ = names.sent;
  auto done = [this, w = host_.liveness(), names](bool ok) {
    if (w.expired()) return;
    if (!ok) {  // cancelled: nothing happens
      sendUnderWay_ = false;
      return;
    }
    onPhotoCaptured(names);
  };
  const std::string dest = ctx_.platform.files->path(Folder::Temporary, names.captured);
  if (withCamera) {
    ctx_.platform.camera->capture(dest, done);
  } else {
    ctx_.platform.photos->pick(dest, done);
  }
}

void Composer::onPhotoCaptured(const messages::PhotoNames& names) {
  showSendControls(false);
  stopButton_->setVisible(false);
  ctx_.platform.ui->dismissKeyboard();
  host_.busy(true);
  Renderer* renderer = ctx_.platform.renderer;
  AssetRef asset =
      resolveAsset(ctx_.platform, ctx_.platform.files->path(Folder::Temporary, names.captured));
  const CanvasRect area = actions_.photoArea();
  const PhotoSize size = fitToBox(asset.naturalWidth, asset.naturalHeight, area.w - kPhotoMargin,
                                  area.h - kPhotoMargin, FitMode::Shrink);
  bool rendered = false;
  if (renderer && size.width > 0 && size.height > 0) {
    Image* drawn = newImage(*parent_, asset.logical, size.width, size.height);
    drawn->setPosition(size.width / 2, size.height / 2);
    rendered = renderer->renderToJpeg(
        *drawn, ctx_.platform.files->path(Folder::Temporary, names.sent), kJpegQuality);
    drawn->removeSelf();
  }
  if (!rendered) {
    // Not an image, or it could not be drawn: nothing to upload.
    uploadFailed();
    return;
  }
  uploadAndSend(UploadScript::chatPhotos, names.sent, "image/jpeg");
}

}  // namespace velk
