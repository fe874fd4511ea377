#pragma once
// The control interface on the Qt backend: the engine's protocol over the shown widgets, the
// system service and the painter, served on 127.0.0.1 by ControlServer. Lives as long as the
// platform that owns it.
#include <memory>

#include "control/control_protocol.h"
#include "control/native_control_backend.h"

namespace velk {

class QtPlatform;
class ControlServer;

class QtControlBackend : public NativeControlBackend {
 public:
  explicit QtControlBackend(QtPlatform& platform) : platform_(platform) {}

  std::vector<ControlField> fields() override;
  std::optional<ControlAlert> alert() override;
  void suspend() override;
  std::vector<std::string> openedLinks() override;
  // At 1080 x 1920.
  std::string screenshot(const std::string& path) override;
  // At `scale` pixels per canvas unit (0.1 .. 4).
  std::string screenshot(const std::string& path, double scale);

 protected:
  bool typeInto(const std::string& field, const std::string& text) override;
  bool submitField(const std::string& field) override;
  bool pressAlertButton(int button) override;
  std::string pressBack() override;

 private:
  QtPlatform& platform_;
};

// The protocol, its backend and the TCP listener together. Beyond the protocol's operations it
// serves {"op":"screenshot","path","scale"} (another size than 1080 x 1920),
// {"op":"pick","path"}: the next camera capture or library pick takes that image file instead
// of showing a dialog (picks queue up, oldest first), and {"op":"alertLayout"}: the top alert's
// "rightToLeft" and its "texts" (role "title", "message" or "button" in the alert's order, the
// text, and x, y, w, h in canvas units where the whole text is drawn), or a null "layout".
class QtControl {
 public:
  QtControl(QtPlatform& platform, std::function<std::string()> sceneName);
  ~QtControl();
  // Port 0 picks a free one; false when it cannot be bound.
  bool listen(int port);
  int port() const;
  // One request line to one reply line (without line ends); what the listener calls.
  std::string handleLine(const std::string& line);

 private:
  QtPlatform& platform_;
  QtControlBackend backend_;
  ControlProtocol protocol_;
  ControlLineReader lines_;
  std::unique_ptr<ControlServer> server_;
};

}  // namespace velk
