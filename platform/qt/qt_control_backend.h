#pragma once
// The control interface on the Qt backend: the engine's protocol over the shown widgets, the
// system service and the painter, served on 127.0.0.1 by ControlServer. Lives as long as the
// platform that owns it.
#include <memory>

#include "control/control_backend.h"
#include "control/control_protocol.h"

namespace velk {

class QtPlatform;
class ControlServer;

class QtControlBackend : public ControlBackend {
 public:
  explicit QtControlBackend(QtPlatform& platform) : platform_(platform) {}

  std::vector<ControlField> fields() override;
  std::string type(const std::string& field, const std::string& text) override;
  std::string submit(const std::string& field) override;
  std::optional<ControlAlert> alert() override;
  std::string press(int button) override;
  std::string key(const std::string& key) override;
  void suspend() override;
  std::vector<std::string> openedLinks() override;
  // At 1080 x 1920.
  std::string screenshot(const std::string& path) override;
  // At `scale` pixels per canvas unit (0.1 .. 4).
  std::string screenshot(const std::string& path, double scale);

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
