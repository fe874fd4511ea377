/*
 * Keeps the C++ record of the alerts and text fields that the page shows over the canvas. Alerts
 * live in a list with the newest last, and a press closes one before its callback runs. Fields
 * belong to the caller, while the UI object keeps plain pointers by handle to route page events
 * and to place them again when the layout changes. Every field event, from the page or simulated
 * by type and submit, ends in deliver, which compares texts by code point to describe an edit.
 */
#include "platform/web/web_native_ui.h"

#include "engine/stage.h"
#include "platform/web/web_glue.h"

namespace velk {
namespace {

// Turns UTF-8 into code points, so that positions count characters rather than bytes. The bytes C3
// A9 give extra = 1, then 0x03 << 6 | 0x29 = 0xE9.
std::vector<char32_t> decode(const std::string& s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    std::size_t j = i + 1;
    // The size check ends a sequence cut off by the end of the string; j is at least i + 1, so the
    // outer loop still advances.
    for (; j < s.size() && j <= i + static_cast<std::size_t>(extra); ++j) {
      cp = cp << 6 | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

// The reverse of decode for a slice; from + count must not exceed the size of cps. 0x20AC takes
// the three-byte branch and becomes E2 82 AC.
std::string encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < from + count; ++i) {
    const char32_t c = cps[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string joinLines(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "\n") + p;
  return out;
}

}  // namespace

// Finds the edit by stripping the common start and end. "cat" to "cart" shares "ca" and "t", which
// leaves "r" inserted at 2; the way back gives an empty insertion at 2.
TextChange diffText(const std::string& before, const std::string& after) {
  const std::vector<char32_t> a = decode(before), b = decode(after);
  std::size_t prefix = 0;
  const std::size_t shortest = std::min(a.size(), b.size());
  while (prefix < shortest && a[prefix] == b[prefix]) ++prefix;
  std::size_t suffix = 0;
  // The suffix may not overlap the prefix. For "aa" to "aaa" the prefix takes both old characters,
  // so the suffix stays 0 and the result is "a" at 2.
  while (suffix < shortest - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    ++suffix;
  }
  return {encode(b, prefix, b.size() - prefix - suffix), static_cast<int>(prefix)};
}

WebNativeUi::~WebNativeUi() {
  // Takes the dialogs off the page without running their callbacks.
  for (const WebAlert& alert : alerts_) velk_js_alert_close(alert.id);
}

int WebNativeUi::showAlert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons,
                           std::function<void(int button)> pressed) {
  const int id = nextAlert_++;
  std::vector<std::string> shown = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
  // Stores the list with the default "OK" filled in, so that a button index from the page is
  // checked against what was shown.
  alerts_.push_back({id, title, message, shown, std::move(pressed)});
  velk_js_alert_show(id, title.c_str(), message.c_str(), joinLines(shown).c_str(),
                     rightToLeftNow());
  return id;
}

// Closes the alert without calling its callback; an unknown id does nothing.
void WebNativeUi::cancelAlert(int alertId) {
  for (auto it = alerts_.begin(); it != alerts_.end(); ++it) {
    if (it->id != alertId) continue;
    alerts_.erase(it);
    velk_js_alert_close(alertId);
    return;
  }
}

// Presses a button by its index. Id 0 stands for the newest alert, so no real alert may have that
// id. An unknown id or an index out of range returns false and leaves the alerts as they are.
bool WebNativeUi::pressAlert(int alertId, int index) {
  if (alerts_.empty()) return false;
  auto it = alerts_.end() - 1;
  if (alertId != 0) {
    for (it = alerts_.begin(); it != alerts_.end() && it->id != alertId; ++it) {
    }
    if (it == alerts_.end()) return false;
  }
  if (index < 0 || index >= static_cast<int>(it->buttons.size())) return false;
  // The alert closes before its callback, which may show the next one.
  std::function<void(int)> pressed = std::move(it->pressed);
  velk_js_alert_close(it->id);
  alerts_.erase(it);
  if (pressed) pressed(index);
  return true;
}

bool WebNativeUi::pressTopLast() {
  if (alerts_.empty()) return false;
  // The list of buttons has at least one entry, so the index is never negative; with two buttons
  // this presses 1.
  return pressAlert(0, static_cast<int>(alerts_.back().buttons.size()) - 1);
}

std::unique_ptr<TextInput> WebNativeUi::createTextInput(
    const TextInputSetup& fieldSetup, std::function<void(const TextInputEvent&)> onEvent) {
  const int handle = nextField_++;
  // Counts named fields too: an unnamed field created after one named field is "field2".
  ++created_;
  std::string id = fieldSetup.id.empty() ? "field" + std::to_string(created_) : fieldSetup.id;
  auto input =
      std::make_unique<WebTextInput>(*this, handle, std::move(id), fieldSetup, std::move(onEvent));
  // A plain pointer, since the caller owns the field. The field's destructor calls back into this
  // object, which must therefore outlive it.
  fields_[handle] = input.get();
  return input;
}

void WebNativeUi::dismissKeyboard() {
  velk_js_blur();
}

std::vector<WebTextInput*> WebNativeUi::shownFields() const {
  std::vector<WebTextInput*> out;
  for (const auto& [handle, field] : fields_) {
    if (field->visible()) out.push_back(field);
  }
  return out;
}

// Searches the visible fields alone, so a hidden one is not found by its id.
WebTextInput* WebNativeUi::fieldById(const std::string& id) const {
  for (WebTextInput* field : shownFields()) {
    if (field->id() == id) return field;
  }
  return nullptr;
}

void WebNativeUi::fieldEvent(int handle, int phase, const std::string& text) {
  auto it = fields_.find(handle);
  // An event for a handle that is not registered is dropped.
  if (it != fields_.end()) it->second->deliver(phase, text);
}

void WebNativeUi::relayout() {
  // Frames are kept in canvas units, so placing them again is enough after the letterbox changes;
  // hidden fields are moved as well.
  for (const auto& [handle, field] : fields_) field->place();
}

WebTextInput::WebTextInput(WebNativeUi& ui, int handle, std::string id, const TextInputSetup& setup,
                           std::function<void(const TextInputEvent&)> onEvent)
    : ui_(ui),
      handle_(handle),
      id_(std::move(id)),
      text_(setup.text),
      frame_(setup.frame),
      onEvent_(std::move(onEvent)) {
  velk_js_field_create(handle_, setup.multiline, setup.text.c_str(), setup.placeholder.c_str(),
                       setup.font.c_str(), setup.fontSize, setup.rightToLeft, setup.numeric,
                       setup.returnKey.c_str(), setup.centred, setup.noBackground);
  // Comes after the create call, because the page needs the element before it can position it.
  place();
}

WebTextInput::~WebTextInput() {
  ui_.forget(handle_);
  velk_js_field_remove(handle_);
}

void WebTextInput::setText(const std::string& utf8) {
  // Changes the stored text without an event. If the page then reports this same text, deliver
  // sees no difference and stays silent.
  text_ = utf8;
  velk_js_field_set_text(handle_, utf8.c_str());
}

void WebTextInput::setFrame(const CanvasRect& frame) {
  frame_ = frame;
  place();
}

void WebTextInput::setVisible(bool visible) {
  visible_ = visible;
  velk_js_field_visible(handle_, visible);
}

void WebTextInput::setFocus(bool focused) {
  // Leaves focused_ alone; it follows the began and ended events in deliver.
  velk_js_field_focus(handle_, focused);
}

void WebTextInput::place() {
  // The page places the element in CSS pixels through the stage's letterbox.
  const Letterbox& box = ui_.stage_.letterbox();
  // With scale 2 and offsetX 10, a frame at x 30 and 100 wide lands at 70 and is 200 wide; sizes
  // take no offset.
  velk_js_field_frame(handle_, box.offsetX + frame_.x * box.scale,
                      box.offsetY + frame_.y * box.scale, frame_.w * box.scale,
                      frame_.h * box.scale);
}

// Acts as if the user had typed. text_ is left for deliver to update: set here, it would equal the
// new text and the event would be dropped.
void WebTextInput::type(const std::string& utf8) {
  velk_js_field_set_text(handle_, utf8.c_str());
  deliver(1, utf8);
}

void WebTextInput::submit() {
  deliver(2, text_);
}

// Phase 0 is began, 1 an edit, 2 a submit, and any other value the end. Only an edit changes
// text_, and only began and ended change focused_.
void WebTextInput::deliver(int phase, const std::string& text) {
  TextInputEvent event;
  event.text = text;
  switch (phase) {
    case 0:
      focused_ = true;
      event.phase = TextInputEvent::Phase::Began;
      break;
    case 1: {
      if (text == text_) return;
      event.phase = TextInputEvent::Phase::Editing;
      event.oldText = text_;
      // Needs the old text_, so the assignment comes after it.
      const TextChange change = diffText(text_, text);
      event.newCharacters = change.inserted;
      event.startPosition = change.startPosition;
      text_ = text;
      break;
    }
    case 2:
      event.phase = TextInputEvent::Phase::Submitted;
      break;
    default:
      focused_ = false;
      event.phase = TextInputEvent::Phase::Ended;
      break;
  }
  // The handler may destroy this field: it runs on a copy, and nothing here is touched after.
  std::function<void(const TextInputEvent&)> handler = onEvent_;
  if (handler) handler(event);
}

}  // namespace velk
