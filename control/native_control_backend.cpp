/*
 * Turns the outcome of each native step into the reply's error text, empty on success.
 */
#include "control/native_control_backend.h"

namespace velk {

std::string NativeControlBackend::type(const std::string& field, const std::string& text) {
  return typeInto(field, text) ? "" : "no shown field " + field;
}

std::string NativeControlBackend::submit(const std::string& field) {
  return submitField(field) ? "" : "no shown field " + field;
}

std::string NativeControlBackend::press(int button) {
  // Tested first, since pressAlertButton relies on an open alert; its false then can only mean a
  // missing button.
  if (!alert()) return "no alert is shown";
  return pressAlertButton(button) ? "" : "the alert has no button " + std::to_string(button);
}

std::string NativeControlBackend::key(const std::string& key) {
  if (key != "back") return "unknown key " + key;
  return pressBack();
}

}  // namespace velk
