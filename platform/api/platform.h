#pragma once
// Everything the app needs from the platform, gathered in one place. The backend (platform/qt
// or platform/sim) owns every service; screens and core only borrow them for the whole run.
#include <string>

#include "platform/api/clock.h"
#include "platform/api/http.h"
#include "platform/api/location.h"
#include "platform/api/media.h"
#include "platform/api/native_ui.h"
#include "platform/api/push.h"
#include "platform/api/renderer.h"
#include "platform/api/system.h"
#include "platform/api/text_metrics.h"

namespace velk {

class Files;

struct Platform {
  Clock* clock = nullptr;
  Http* http = nullptr;
  Files* files = nullptr;
  TextMetrics* textMetrics = nullptr;
  NativeUi* ui = nullptr;
  Audio* audio = nullptr;
  Recorder* recorder = nullptr;
  Camera* camera = nullptr;
  PhotoLibrary* photos = nullptr;
  Location* location = nullptr;
  Push* push = nullptr;
  System* system = nullptr;
  Renderer* renderer = nullptr;
  // Folder that holds the app's images and sounds under the paths screens name
  // ("images/general/ss0.png"); the display scale picks "@2x" and "@4x" alternatives.
  std::string assetDir;
  double displayScale = 1;
  Permissions* permissions = nullptr;  // none: nothing is asked, as on a desktop
};

}  // namespace velk
