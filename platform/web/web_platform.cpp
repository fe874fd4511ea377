/*
 * Builds the browser services, points the shared Platform at them and sets the stage and the
 * native UI on top. Painting is on demand: a change on the stage requests a frame, and paint()
 * draws it and reports it back to the stage. Control requests come in as JSON text, go through
 * ControlProtocol and reach fields, alerts and system calls through WebControlBackend.
 */
#include "platform/web/web_platform.h"

#include <filesystem>

#include "platform/web/web_glue.h"

namespace velk {
namespace {

// Set near the end of the constructor and cleared first in the destructor, so instance() gives
// null outside that span.
WebPlatform* thePlatform = nullptr;

}  // namespace

WebPlatform* WebPlatform::instance() {
  return thePlatform;
}

WebPlatform::WebPlatform(const WebFolders& folders, const std::string& assetIndex) {
  std::error_code ec;
  std::filesystem::create_directories(folders.documents, ec);
  std::filesystem::create_directories(folders.temporary, ec);
  // The order matters: WebHttp takes the clock, and WebSystem already reads the device id through
  // files_ in its constructor.
  clock_ = std::make_unique<WebClock>();
  http_ = std::make_unique<WebHttp>(*clock_);
  files_ = std::make_unique<Files>(folders.documents, folders.temporary);
  metrics_ = std::make_unique<WebTextMetrics>();
  audio_ = std::make_unique<WebAudio>();
  recorder_ = std::make_unique<WebRecorder>();
  camera_ = std::make_unique<WebCamera>(picker_);
  photos_ = std::make_unique<WebPhotoLibrary>(picker_);
  location_ = std::make_unique<WebLocation>();
  push_ = std::make_unique<WebPush>();
  system_ = std::make_unique<WebSystem>(*files_);
  renderer_ = std::make_unique<WebRenderer>(folders.assets, assetIndex, painter_);

  // Plain pointers; ownership stays with the members above.
  platform_.clock = clock_.get();
  platform_.http = http_.get();
  platform_.files = files_.get();
  platform_.textMetrics = metrics_.get();
  platform_.audio = audio_.get();
  platform_.recorder = recorder_.get();
  platform_.camera = camera_.get();
  platform_.photos = photos_.get();
  platform_.location = location_.get();
  platform_.push = push_.get();
  platform_.system = system_.get();
  platform_.renderer = renderer_.get();
  platform_.assetDir = folders.assets;
  // The canvas is drawn at devicePixelRatio: a phone's 2.6 wants the "@2x" images.
  platform_.displayScale = 2;

  stage_ = std::make_unique<Stage>(platform_);
  // The UI needs the stage and the stage needs the Platform, so platform_.ui can only be filled in
  // after both.
  ui_ = std::make_unique<WebNativeUi>(*stage_);
  platform_.ui = ui_.get();
  // The back key reaches an open alert before the app, as on a phone.
  system_->setBackKeyFront([this] { return ui_ && ui_->pressTopLast(); });
  stage_->setOnChanged([] { velk_js_request_frame(); });
  thePlatform = this;
  // Comes last because it sizes the stage and then places the fields through ui_.
  resized();
}

WebPlatform::~WebPlatform() {
  thePlatform = nullptr;
  // The protocol refers to the stage and the backend, so it goes first. The handlers are cut
  // before ui_ is destroyed, since the back key's one captures this object. The remaining members
  // go in reverse order of declaration, the stage before the services it uses.
  control_.reset();
  stage_->setOnChanged(nullptr);
  system_->setBackKeyFront(nullptr);
  platform_.ui = nullptr;
  ui_.reset();
}

void WebPlatform::startControl(std::function<std::string()> sceneName) {
  controlBackend_ = std::make_unique<WebControlBackend>(*this);
  control_ = std::make_unique<ControlProtocol>(*stage_, *controlBackend_, std::move(sceneName));
}

std::string WebPlatform::control(const std::string& request) {
  if (!control_) return R"({"ok":false,"error":"the control interface is off"})";
  // With exceptions off, malformed text yields a discarded value. Valid JSON that is not an
  // object, such as [1], is refused as well.
  nlohmann::json parsed = nlohmann::json::parse(request, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    return R"({"ok":false,"error":"the request is not a JSON object"})";
  }
  return dumpReply(control_->handle(parsed));
}

void WebPlatform::paint() {
  painter_.paintCanvas(*stage_);
  // Tells the stage the canvas is current, so that later changes to what cannot be seen ask
  // for no frame here either.
  stage_->framePainted();
}

void WebPlatform::resized() {
  double viewport[2] = {0, 0};
  velk_js_viewport(viewport);
  // Before relayout(), because the fields are placed by the stage's letterbox.
  stage_->setWindowSize(viewport[0], viewport[1]);
  if (ui_) ui_->relayout();
}

std::vector<ControlField> WebControlBackend::fields() {
  std::vector<ControlField> out;
  for (WebTextInput* f : platform_.ui().shownFields())
    out.push_back({f->id(), f->text(), f->focused(), f->frame()});
  return out;
}

// Goes through type(), so the app gets the same Editing event as from a keyboard. False means no
// such field.
bool WebControlBackend::typeInto(const std::string& field, const std::string& text) {
  WebTextInput* f = platform_.ui().fieldById(field);
  if (f) f->type(text);
  return f != nullptr;
}

bool WebControlBackend::submitField(const std::string& field) {
  WebTextInput* f = platform_.ui().fieldById(field);
  if (f) f->submit();
  return f != nullptr;
}

std::optional<ControlAlert> WebControlBackend::alert() {
  const WebAlert* top = platform_.ui().topAlert();
  if (!top) return std::nullopt;
  return ControlAlert{top->title, top->message, top->buttons};
}

bool WebControlBackend::pressAlertButton(int button) {
  // Alert id 0 means the top one.
  return platform_.ui().pressAlert(0, button);
}

// The answer is empty whether or not anybody handled the key.
std::string WebControlBackend::pressBack() {
  platform_.system().pressBack();
  return "";
}

void WebControlBackend::suspend() {
  platform_.system().suspendNow();
}

std::vector<std::string> WebControlBackend::openedLinks() {
  return platform_.system().openedLinks();
}

// Ignores the path and writes no file; the text is the whole answer.
std::string WebControlBackend::screenshot(const std::string&) {
  return "screenshots come from the browser's own capture";
}

}  // namespace velk
