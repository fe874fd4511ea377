/*
 * Forwards control calls to the sim's UI and system fakes and keeps no state of its own. The calls
 * that return a string answer "" on success and a readable reason on failure, so a caller tests
 * for emptiness.
 */
#include "platform/sim/sim_control_backend.h"

#include "platform/sim/sim_files.h"
#include "platform/sim/sim_native_ui.h"
#include "platform/sim/sim_system.h"

namespace velk {

std::vector<ControlField> SimControlBackend::fields() {
  std::vector<ControlField> out;
  for (SimTextInput* input : ui_.inputs()) {
    // Hidden inputs are left out, so a caller sees just the fields a user could see.
    if (input->visible())
      out.push_back({input->id(), input->text(), input->focused(), input->fieldSetup().frame});
  }
  return out;
}

std::string SimControlBackend::type(const std::string& field, const std::string& text) {
  return ui_.type(field, text) ? "" : "no shown field " + field;
}

std::string SimControlBackend::submit(const std::string& field) {
  return ui_.submit(field) ? "" : "no shown field " + field;
}

std::optional<ControlAlert> SimControlBackend::alert() {
  const SimAlert* top = ui_.topAlert();
  if (!top) return std::nullopt;
  return ControlAlert{top->title, top->message, top->buttons};
}

std::string SimControlBackend::press(int button) {
  // Asked first, so that a missing alert and a wrong button index give different reasons.
  if (!ui_.topAlert()) return "no alert";
  return ui_.press(button) ? "" : "no button " + std::to_string(button);
}

std::string SimControlBackend::key(const std::string& key) {
  // Other names are refused before the system is touched.
  if (key != "back") return "unknown key " + key;
  system_.pressBack();
  return "";
}

void SimControlBackend::suspend() {
  system_.suspend();
}

std::vector<std::string> SimControlBackend::openedLinks() {
  return system_.openedLinks();
}

std::string SimControlBackend::screenshot(const std::string& path) {
  return writeBytes(path, blankPng(1080, 1920)) ? "" : "cannot write " + path;
}

}  // namespace velk
