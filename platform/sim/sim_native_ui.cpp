/*
 * Keeps alerts and text fields as plain data and turns scripted presses, typing and submits into
 * handler calls that run before the call returns. Alerts stay in their list once closed, so an
 * alert's id is its index plus one and the parallel handler list stays aligned. Fields belong to
 * whoever called createTextInput; the UI holds raw pointers, which each field's destructor takes
 * out again, so a field must not outlive its SimNativeUi. Since a handler may destroy the field it
 * serves, typing and submitting check that it still exists before touching it again.
 */
#include "platform/sim/sim_native_ui.h"

#include <algorithm>

namespace velk {

namespace {

// Splits UTF-8 into code points; a stray byte counts as one.
std::vector<std::string> codePoints(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 110 means two bytes, 1110 three, 11110 four.
    // For "é" (C3 A9), 0xC3 >> 5 is 6, so both bytes are taken together.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the string yields just the bytes that are left, so i never
    // passes s.size().
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

int codePointCount(const std::string& s) {
  return static_cast<int>(codePoints(s).size());
}

}  // namespace

// text_ reads setup_.text, not the moved-from parameter; this relies on setup_ being declared
// before text_.
SimTextInput::SimTextInput(SimNativeUi& ui, std::string id, TextInputSetup fieldSetup,
                           std::function<void(const TextInputEvent&)> onEvent)
    : ui_(ui),
      id_(std::move(id)),
      setup_(std::move(fieldSetup)),
      text_(setup_.text),
      onEvent_(std::move(onEvent)) {}

// Unregistering here is what lets exists() notice that a handler destroyed the field.
SimTextInput::~SimTextInput() {
  std::erase(ui_.inputs_, this);
}

int SimNativeUi::showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons,
                           std::function<void(int button)> pressed) {
  SimAlert a;
  a.id = static_cast<int>(alerts_.size()) + 1;
  a.title = title;
  a.message = message;
  a.buttons = buttons;
  a.rightToLeft = rightToLeftNow();
  alerts_.push_back(a);
  handlers_.push_back(std::move(pressed));
  return a.id;
}

void SimNativeUi::cancelAlert(int alertId) {
  // Ids start at 1, so 0 and negative ids are ignored like those past the end.
  if (alertId < 1 || alertId > static_cast<int>(alerts_.size())) return;
  alerts_[alertId - 1].open = false;
  // The handler is dropped without being called, and pressed keeps its value: -1 if no button was
  // pressed before.
  handlers_[alertId - 1] = nullptr;
}

const SimAlert* SimNativeUi::topAlert() const {
  for (auto it = alerts_.rbegin(); it != alerts_.rend(); ++it) {
    if (it->open) return &*it;
  }
  return nullptr;
}

bool SimNativeUi::press(int index) {
  const SimAlert* top = topAlert();
  if (!top || index < 0 || index >= static_cast<int>(top->buttons.size())) return false;
  auto at = static_cast<std::size_t>(top->id - 1);
  // The alert is closed and its handler moved out before the handler runs. The handler may show
  // another alert, which can reallocate both vectors, so neither top nor an element of them is
  // used after the call.
  alerts_[at].open = false;
  alerts_[at].pressed = index;
  auto handler = std::move(handlers_[at]);
  handlers_[at] = nullptr;
  if (handler) handler(index);
  return true;
}

bool SimNativeUi::press(const std::string& buttonText) {
  const SimAlert* top = topAlert();
  if (!top) return false;
  // When two buttons carry the same text, the first one is pressed.
  auto it = std::find(top->buttons.begin(), top->buttons.end(), buttonText);
  if (it == top->buttons.end()) return false;
  return press(static_cast<int>(it - top->buttons.begin()));
}

bool SimNativeUi::pressFirst() {
  return press(0);
}

bool SimNativeUi::pressLast() {
  const SimAlert* top = topAlert();
  // An alert without buttons gives index -1, which press() refuses.
  return top && press(static_cast<int>(top->buttons.size()) - 1);
}

std::unique_ptr<TextInput> SimNativeUi::createTextInput(
    const TextInputSetup& fieldSetup, std::function<void(const TextInputEvent&)> onEvent) {
  ++created_;
  // created_ also counts fields that came with their own id and never goes down, so a third field
  // without an id is "field3" whatever the first two were called.
  std::string id = fieldSetup.id.empty() ? "field" + std::to_string(created_) : fieldSetup.id;
  auto input = std::make_unique<SimTextInput>(*this, id, fieldSetup, std::move(onEvent));
  inputs_.push_back(input.get());
  return input;
}

void SimNativeUi::dismissKeyboard() {
  ++dismissals_;
  // Focus is dropped silently; no Ended event is sent.
  for (SimTextInput* i : inputs_) i->focused_ = false;
}

SimTextInput* SimNativeUi::input(const std::string& id) const {
  for (SimTextInput* i : inputs_) {
    if (i->id_ == id) return i;
  }
  return nullptr;
}

bool SimNativeUi::exists(const SimTextInput* input) const {
  // Compares addresses without reading through input, which may already be destroyed.
  return std::find(inputs_.begin(), inputs_.end(), input) != inputs_.end();
}

void SimNativeUi::emit(SimTextInput* input, const TextInputEvent& event) {
  auto handler = input->onEvent_;  // the field may be destroyed by its handler
  if (handler) handler(event);
}

bool SimNativeUi::type(const std::string& id, const std::string& text) {
  SimTextInput* field = input(id);
  if (!field || !field->visible_ || alertShown()) return false;
  if (!field->focused_) {
    // The field that had focus loses it without an Ended event.
    for (SimTextInput* i : inputs_) i->focused_ = false;
    field->focused_ = true;
    TextInputEvent began;
    began.phase = TextInputEvent::Phase::Began;
    began.text = field->text_;
    emit(field, began);
    if (!exists(field)) return true;
  }
  // Checked after Began, so text that the Began handler set is cleared as well.
  if (!field->text_.empty()) {
    TextInputEvent cleared;
    cleared.phase = TextInputEvent::Phase::Editing;
    cleared.oldText = field->text_;
    field->text_.clear();
    cleared.text = "";
    emit(field, cleared);
    if (!exists(field)) return true;
  }
  // Typing "hé" into an empty field sends "h" at position 0, then "é" at position 1 with oldText
  // "h". If the first handler rewrites the text to "H!", the second event has oldText "H!" and
  // position 2.
  for (const std::string& ch : codePoints(text)) {
    TextInputEvent e;
    e.phase = TextInputEvent::Phase::Editing;
    e.oldText = field->text_;
    e.startPosition = codePointCount(field->text_);
    e.newCharacters = ch;
    field->text_ += ch;
    e.text = field->text_;
    emit(field, e);
    if (!exists(field)) return true;
  }
  return true;
}

bool SimNativeUi::submit(const std::string& id) {
  SimTextInput* field = input(id);
  if (!field || !field->visible_ || alertShown()) return false;
  TextInputEvent e;
  e.phase = TextInputEvent::Phase::Submitted;
  e.text = field->text_;
  emit(field, e);
  if (!exists(field)) return true;
  // Focus goes before Ended is sent, so that handler already sees the field unfocused.
  field->focused_ = false;
  e.phase = TextInputEvent::Phase::Ended;
  // Read again because the Submitted handler may have changed the text.
  e.text = field->text_;
  emit(field, e);
  return true;
}

}  // namespace velk
