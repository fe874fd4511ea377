/*
 * Answers the control interface from the sim's UI and system: fields, alerts and typed text go
 * through ui_, while back presses, suspension and opened links go through system_. It keeps no
 * state of its own, so a call reports the sim as it is at that moment.
 */
#include "platform/sim/sim_control_backend.h"

#include "platform/sim/sim_files.h"
#include "platform/sim/sim_native_ui.h"
#include "platform/sim/sim_system.h"

namespace velk {

std::vector<ControlField> SimControlBackend::fields() {
  std::vector<ControlField> out;
  for (SimTextInput* input : ui_.inputs()) {
    // Hidden inputs are left out, so a caller sees just the fields on show.
    if (input->visible())
      out.push_back({input->id(), input->text(), input->focused(), input->fieldSetup().frame});
  }
  return out;
}

bool SimControlBackend::typeInto(const std::string& field, const std::string& text) {
  return ui_.type(field, text);
}

bool SimControlBackend::submitField(const std::string& field) {
  return ui_.submit(field);
}

std::optional<ControlAlert> SimControlBackend::alert() {
  const SimAlert* top = ui_.topAlert();
  if (!top) return std::nullopt;
  return ControlAlert{top->title, top->message, top->buttons};
}

bool SimControlBackend::pressAlertButton(int button) {
  return ui_.press(button);
}

std::string SimControlBackend::pressBack() {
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
  // An empty string means success; otherwise the text names the path that failed.
  return writeBytes(path, blankPng(1080, 1920)) ? "" : "cannot write " + path;
}

}  // namespace velk
