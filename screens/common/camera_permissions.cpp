/*
 * Two prompts are chained here: the storage request is made only inside the callback of the camera
 * request, and `then` waits for the storage answer. Both callbacks ignore which answer was given
 * and test the watch first, so a screen that goes away between the prompts gets neither the second
 * prompt nor its continuation.
 */
#include "screens/common/camera_permissions.h"

namespace velk {

void askCameraPermissions(Platform& platform, const Watch& watch, std::function<void()> then) {
  Permissions* permissions = platform.permissions;
  if (!permissions) {
    if (then) {
      // A timer of zero instead of a direct call lets the caller finish its own work before `then`
      // runs.
      startWatchedTimer(*platform.clock, watch, 0, std::move(then));
    }
    return;
  }
  PermissionRequest camera{"Camera",
                           "Camera access required",
                           "Camera access is required to take photos. Re-request now?",
                           "Alert",
                           "Without the ability to use Camera, this app cannot properly function. "
                           "Please grant camera access within Settings.",
                           PermissionRequest::Urgency::Normal};
  // The answer comes later, so the callback keeps its own copies of the watch and `then`; the
  // service behind `permissions` must outlive both prompts.
  permissions->request(camera, [permissions, watch, then = std::move(then)](Permission) {
    if (watch.expired()) return;
    PermissionRequest storage{
        "Storage",
        "Storage access required",
        "Storage access is required to take photos. Re-request now?",
        "Alert",
        "Without the ability to use Storage, this app cannot properly function. Please grant "
        "storage access within Settings.",
        PermissionRequest::Urgency::Normal};
    permissions->request(storage, [watch, then](Permission) {
      if (!watch.expired() && then) then();
    });
  });
}

}  // namespace velk
