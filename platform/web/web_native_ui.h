#pragma once
// Alerts as modal HTML dialogs and text fields as real <input> / <textarea> elements over the
// canvas, so that the phone's own keyboard, autocorrect and Arabic input serve them. Alerts
// stack; the newest is on top and takes every key (Return presses its first button, Escape
// its last); in a right-to-left layout the button row is mirrored. A button's callback runs
// from the browser's event, after showAlert() returned. Fields report their phases from the
// browser's focus, input and key events; their frames follow the letterbox (relayout()).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/api/native_ui.h"

namespace velk {

class Stage;
class WebTextInput;

struct WebAlert {
  int id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
  std::function<void(int)> pressed;
};

class WebNativeUi : public NativeUi {
 public:
  explicit WebNativeUi(const Stage& stage) : stage_(stage) {}
  ~WebNativeUi() override;

  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons,
                std::function<void(int button)> pressed) override;
  void cancelAlert(int alertId) override;
  bool alertShown() const override { return !alerts_.empty(); }
  std::unique_ptr<TextInput> createTextInput(
      const TextInputSetup& fieldSetup,
      std::function<void(const TextInputEvent&)> onEvent) override;
  void dismissKeyboard() override;

  const WebAlert* topAlert() const { return alerts_.empty() ? nullptr : &alerts_.back(); }
  // Presses button `index` of the alert `alertId` (0: the top one); false when there is none.
  bool pressAlert(int alertId, int index);
  bool pressTopLast();

  // The shown fields, oldest first.
  std::vector<WebTextInput*> shownFields() const;
  WebTextInput* fieldById(const std::string& id) const;
  // From the page: a field's phase (0 began, 1 input, 2 submitted, 3 ended) with its text.
  void fieldEvent(int handle, int phase, const std::string& text);
  // Places every field again after the viewport changed.
  void relayout();

 private:
  friend class WebTextInput;
  void forget(int handle) { fields_.erase(handle); }

  const Stage& stage_;
  std::vector<WebAlert> alerts_;
  int nextAlert_ = 1;
  int nextField_ = 1;
  int created_ = 0;
  std::map<int, WebTextInput*> fields_;
};

class WebTextInput : public TextInput {
 public:
  WebTextInput(WebNativeUi& ui, int handle, std::string id, const TextInputSetup& setup,
               std::function<void(const TextInputEvent&)> onEvent);
  ~WebTextInput() override;

  std::string text() const override { return text_; }
  void setText(const std::string& utf8) override;
  void setFrame(const CanvasRect& frame) override;
  void setVisible(bool visible) override;
  void setFocus(bool focused) override;

  const std::string& id() const { return id_; }
  bool visible() const { return visible_; }
  bool focused() const { return focused_; }
  const CanvasRect& frame() const { return frame_; }
  // Replaces the text as typing would: the page's field and an Editing event.
  void type(const std::string& utf8);
  void submit();
  void deliver(int phase, const std::string& text);
  void place();

 private:
  WebNativeUi& ui_;
  int handle_;
  std::string id_;
  std::string text_;
  CanvasRect frame_;
  bool visible_ = true;
  bool focused_ = false;
  std::function<void(const TextInputEvent&)> onEvent_;
};

// The smallest single change from `before` to `after`, in Unicode characters: the inserted
// characters and how many characters stand before them.
struct TextChange {
  std::string inserted;
  int startPosition = 0;
};
TextChange diffText(const std::string& before, const std::string& after);

}  // namespace velk
