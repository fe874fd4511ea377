#pragma once
// Owns every browser service, the stage and the painter, and fills a velk::Platform with them.
// Made once per page, after the page's glue has mounted the file system and written the asset
// index; it lives for the whole page. The page's events come in through the velk_web_*
// exports (web_exports.cpp), which find it through WebPlatform::instance().
#include <memory>
#include <string>

#include "control/control_protocol.h"
#include "control/native_control_backend.h"
#include "engine/stage.h"
#include "platform/api/files.h"
#include "platform/api/platform.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_http.h"
#include "platform/web/web_media.h"
#include "platform/web/web_native_ui.h"
#include "platform/web/web_painter.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_system.h"

namespace velk {

struct WebFolders {
  std::string documents;  // persistent (IndexedDB)
  std::string temporary;
  std::string assets;  // the asset stand-ins and their index
};

class WebPlatform;

// The control interface's backend over the page's fields, alerts and system.
class WebControlBackend : public NativeControlBackend {
 public:
  explicit WebControlBackend(WebPlatform& platform) : platform_(platform) {}
  std::vector<ControlField> fields() override;
  std::optional<ControlAlert> alert() override;
  void suspend() override;
  std::vector<std::string> openedLinks() override;
  // The page's driver takes screenshots from the browser; here only a blank answer.
  std::string screenshot(const std::string& path) override;

 protected:
  bool typeInto(const std::string& field, const std::string& text) override;
  bool submitField(const std::string& field) override;
  bool pressAlertButton(int button) override;
  std::string pressBack() override;

 private:
  WebPlatform& platform_;
};

class WebPlatform {
 public:
  WebPlatform(const WebFolders& folders, const std::string& assetIndex);
  ~WebPlatform();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;
  static WebPlatform* instance();

  Platform& platform() { return platform_; }
  Stage& stage() { return *stage_; }
  WebSystem& system() { return *system_; }
  WebNativeUi& ui() { return *ui_; }
  WebHttp& http() { return *http_; }
  WebAudio& audio() { return *audio_; }
  WebRecorder& recorder() { return *recorder_; }
  WebPicker& picker() { return picker_; }
  WebLocation& location() { return *location_; }

  // The control interface; `sceneName` reads the app's current screen name.
  void startControl(std::function<std::string()> sceneName);
  // One request's JSON text to the reply's JSON text.
  std::string control(const std::string& request);

  // Paints now (the page calls it on an animation frame after requestFrame).
  void paint();
  // The viewport changed: the letterbox and the fields follow.
  void resized();

 private:
  std::unique_ptr<WebClock> clock_;
  std::unique_ptr<WebHttp> http_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<WebTextMetrics> metrics_;
  std::unique_ptr<WebAudio> audio_;
  std::unique_ptr<WebRecorder> recorder_;
  WebPicker picker_;
  std::unique_ptr<WebCamera> camera_;
  std::unique_ptr<WebPhotoLibrary> photos_;
  std::unique_ptr<WebLocation> location_;
  std::unique_ptr<WebPush> push_;
  std::unique_ptr<WebSystem> system_;
  std::unique_ptr<WebRenderer> renderer_;
  WebPainter painter_;
  Platform platform_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<WebNativeUi> ui_;
  std::unique_ptr<WebControlBackend> controlBackend_;
  std::unique_ptr<ControlProtocol> control_;
};

}  // namespace velk
