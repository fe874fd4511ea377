#pragma once
// The control operations that act on a backend's native fields, alerts and keys, written once
// for every backend (Qt, sim, browser): a backend supplies the native steps, and the replies'
// error texts are the same on all of them.
#include <string>

#include "control/control_backend.h"

namespace velk {

class NativeControlBackend : public ControlBackend {
 public:
  std::string type(const std::string& field, const std::string& text) final;
  std::string submit(const std::string& field) final;
  std::string press(int button) final;
  std::string key(const std::string& key) final;

 protected:
  // Each false when no field of that id is shown (or the top alert has no such button).
  virtual bool typeInto(const std::string& field, const std::string& text) = 0;
  virtual bool submitField(const std::string& field) = 0;
  // Only called while an alert is shown.
  virtual bool pressAlertButton(int button) = 0;
  // Presses the device's back key: "" or why this device cannot.
  virtual std::string pressBack() = 0;
};

}  // namespace velk
