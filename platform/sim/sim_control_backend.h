#pragma once
// The control interface over the sim backend, so that control sessions can be tested without a
// window or a socket.
#include "control/native_control_backend.h"

namespace velk {

class SimNativeUi;
class SimSystem;

class SimControlBackend : public NativeControlBackend {
 public:
  SimControlBackend(SimNativeUi& ui, SimSystem& system) : ui_(ui), system_(system) {}
  std::vector<ControlField> fields() override;
  std::optional<ControlAlert> alert() override;
  void suspend() override;
  std::vector<std::string> openedLinks() override;
  // The sim does not paint: writes a blank canvas-sized PNG.
  std::string screenshot(const std::string& path) override;

 protected:
  bool typeInto(const std::string& field, const std::string& text) override;
  bool submitField(const std::string& field) override;
  bool pressAlertButton(int button) override;
  std::string pressBack() override;

 private:
  SimNativeUi& ui_;
  SimSystem& system_;
};

}  // namespace velk
