/*
 * Answers control requests, one line in and one line out. A line from the listener goes to
 * QtControl::handleLine, which serves three kinds of request itself and hands the rest to the line
 * reader, built over the engine's protocol, which in turn holds the backend. The backend keeps no
 * state of its own: its calls go to the platform's native UI, system service or screenshot at that
 * moment. Where a method returns an error text, an empty string means success.
 */
#include "platform/qt/qt_control_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "engine/stage.h"
#include "platform/qt/qt_control_server.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_system.h"

namespace velk {

std::vector<ControlField> QtControlBackend::fields() {
  std::vector<ControlField> out;
  for (const FieldInfo& f : platform_.ui().fields())
    out.push_back({f.id, f.text, f.focused, f.frame});
  return out;
}

bool QtControlBackend::typeInto(const std::string& field, const std::string& text) {
  return platform_.ui().typeInto(field, text);
}

bool QtControlBackend::submitField(const std::string& field) {
  return platform_.ui().submit(field);
}

std::optional<ControlAlert> QtControlBackend::alert() {
  const AlertInfo* top = platform_.ui().topAlert();
  if (!top) return std::nullopt;
  return ControlAlert{top->title, top->message, top->buttons};
}

bool QtControlBackend::pressAlertButton(int button) {
  return platform_.ui().pressTopAlert(button);
}

std::string QtControlBackend::pressBack() {
  QtSystem& system = platform_.system();
  if (!system.hasBackKey()) return "platform " + system.platformName() + " has no back key";
  system.pressBack();
  return "";
}

void QtControlBackend::suspend() {
  platform_.system().suspendNow();
}

std::vector<std::string> QtControlBackend::openedLinks() {
  return platform_.system().openedLinks();
}

std::string QtControlBackend::screenshot(const std::string& path) {
  return screenshot(path, 1);
}

std::string QtControlBackend::screenshot(const std::string& path, double scale) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too. Scale 1
  // gives 1080 x 1920, so 0.5 gives 540 x 960.
  if (!(scale >= 0.1 && scale <= 4)) return "scale must be between 0.1 and 4";
  const QString file = QString::fromStdString(path);
  QDir().mkpath(QFileInfo(file).absolutePath());
  // QSaveFile writes to a temporary file, so an older picture at this path stays until commit()
  // replaces it.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return "cannot write " + path;
  if (!platform_.screenshot(scale).save(&out, "PNG")) {
    out.cancelWriting();
    return "cannot encode the screenshot";
  }
  return out.commit() ? "" : "cannot write " + path;
}

QtControl::QtControl(QtPlatform& platform, std::function<std::string()> sceneName)
    : platform_(platform),
      backend_(platform),
      protocol_(platform.stage(), backend_, std::move(sceneName)),
      lines_(protocol_) {
  // The handler captures this. As server_ is the last member it is destroyed first, while the line
  // reader and protocol it calls still exist.
  server_ =
      std::make_unique<ControlServer>([this](const std::string& line) { return handleLine(line); });
}

QtControl::~QtControl() = default;

bool QtControl::listen(int port) {
  // The range is checked before the cast, which would otherwise wrap: 65536 would become 0 and
  // pick a free port.
  return port >= 0 && port <= 65535 && server_->listen(static_cast<quint16>(port));
}

int QtControl::port() const {
  return server_->port();
}

std::string QtControl::handleLine(const std::string& line) {
  // With exceptions off, a malformed line gives a discarded value that is no object. Every
  // stringField below is then empty, so the line falls through to the line reader.
  const nlohmann::json request = nlohmann::json::parse(line, nullptr, false);
  // A missing key and a value that is not a string both read as an empty string.
  const auto stringField = [&](const char* key) {
    auto it = request.is_object() ? request.find(key) : request.end();
    return it != request.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  // A screenshot at another scale than the canvas's own is ours to add to the operations.
  if (stringField("op") == "screenshot" && request.contains("scale")) {
    const auto& scale = request["scale"];
    const std::string path = stringField("path");
    nlohmann::json reply;
    // Only the type is checked here; a number outside the range comes back as the backend's error
    // text.
    if (!scale.is_number() || path.empty()) {
      reply = {{"ok", false}, {"error", "screenshot needs path and a numeric scale"}};
    } else {
      const std::string error = backend_.screenshot(path, scale.get<double>());
      reply = error.empty() ? nlohmann::json{{"ok", true}}
                            : nlohmann::json{{"ok", false}, {"error", error}};
    }
    return dumpReply(reply);
  }
  // Headless there is no file dialog: a test names the image the next pick returns.
  if (stringField("op") == "pick") {
    const QString path = QString::fromStdString(stringField("path"));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      return dumpReply({{"ok", false}, {"error", "pick needs the path of an image file"}});
    }
    platform_.queuedPicks().append(QFileInfo(path).absoluteFilePath());
    return dumpReply({{"ok", true}});
  }
  // Where the top alert's texts are drawn and which way it is laid out: what the plain alert
  // reply leaves out, for tests of the real window.
  if (stringField("op") == "alertLayout") {
    const AlertInfo* top = platform_.ui().topAlert();
    // No alert is still a successful request, told apart by the null layout.
    if (!top) return dumpReply({{"ok", true}, {"layout", nullptr}});
    nlohmann::json texts = nlohmann::json::array();
    for (const AlertText& t : platform_.ui().topAlertTexts())
      texts.push_back({{"role", t.role},
                       {"text", t.text},
                       {"x", t.frame.x},
                       {"y", t.frame.y},
                       {"w", t.frame.w},
                       {"h", t.frame.h}});
    return dumpReply(
        {{"ok", true}, {"layout", {{"rightToLeft", top->rightToLeft}, {"texts", texts}}}});
  }
  // Everything else, including a screenshot without a scale, is the protocol's. The handler's
  // reply carries no line end, so those at its tail are stripped.
  std::string reply = lines_.handleLine(line);
  while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
  return reply;
}

}  // namespace velk
