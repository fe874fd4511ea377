#pragma once
// What the control interface needs from a backend beyond the stage: native fields and alerts,
// system keys and events, opened links and screenshots. Each backend (Qt, sim, browser)
// implements it, on NativeControlBackend (native_control_backend.h) for the steps they share.
#include <optional>
#include <string>
#include <vector>

#include "platform/api/native_ui.h"  // CanvasRect

namespace velk {

struct ControlField {
  std::string id;
  std::string text;
  bool focused = false;
  CanvasRect frame;  // where it stands, so that a test can click into it through the window
};

struct ControlAlert {
  std::string title, message;
  std::vector<std::string> buttons;
};

class ControlBackend {
 public:
  virtual ~ControlBackend() = default;
  // The native text fields and boxes that are shown now.
  virtual std::vector<ControlField> fields() = 0;
  // The operations below return "" on success, else the error text for the reply.
  // Replaces the field's text as typing would (the app's editing handlers see each change).
  virtual std::string type(const std::string& field, const std::string& text) = 0;
  // Ends editing as the return key does.
  virtual std::string submit(const std::string& field) = 0;
  // The top native alert, if one is shown.
  virtual std::optional<ControlAlert> alert() = 0;
  // Presses button `button` (0-based) of the top alert.
  virtual std::string press(int button) = 0;
  // A device key; "back" is the one the app knows.
  virtual std::string key(const std::string& key) = 0;
  // The app goes to the background.
  virtual void suspend() = 0;
  // Every link handed to the system so far, in order.
  virtual std::vector<std::string> openedLinks() = 0;
  // Writes a PNG of the canvas to `path`.
  virtual std::string screenshot(const std::string& path) = 0;
};

}  // namespace velk
