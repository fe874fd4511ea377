#pragma once
// The control interface over the sim backend, so that control sessions can be tested without a
// window or a socket.
#include "control/control_backend.h"

namespace velk {

class SimNativeUi;
class SimSystem;

class SimControlBackend : public ControlBackend {
 public:
  SimControlBackend(SimNativeUi& ui, SimSystem& system) : ui_(ui), system_(system) {}
  std::vector<ControlField> fields() override;
  std::string type(const std::string& field, const std::string& text) override;
  std::string submit(const std::string& field) override;
  std::optional<ControlAlert> alert() override;
  std::string press(int button) override;
  std::string key(const std::string& key) override;
  void suspend() override;
  std::vector<std::string> openedLinks() override;
  // The sim does not paint: writes a blank canvas-sized PNG.
  std::string screenshot(const std::string& path) override;

 private:
  SimNativeUi& ui_;
  SimSystem& system_;
};

}  // namespace velk
