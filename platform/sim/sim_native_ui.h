#pragma once
// Recorded alerts and text inputs. Tests (and the control interface) read what is shown and act
// as the member would: press an alert's button, type into a field, press the return key. An
// open alert is modal: the stage takes no taps and fields take no typing until it is pressed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/native_ui.h"

namespace velk {

struct SimAlert {
  int id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
  bool open = true;
  int pressed = -1;          // the button that closed it, -1 while open or when cancelled
  bool rightToLeft = false;  // laid out right to left: the first button on the right
};

class SimNativeUi;

class SimTextInput : public TextInput {
 public:
  SimTextInput(SimNativeUi& ui, std::string id, TextInputSetup fieldSetup,
               std::function<void(const TextInputEvent&)> onEvent);
  ~SimTextInput() override;

  std::string text() const override { return text_; }
  void setText(const std::string& utf8) override { text_ = utf8; }
  void setFrame(const CanvasRect& frame) override { setup_.frame = frame; }
  void setVisible(bool visible) override { visible_ = visible; }
  void setFocus(bool focused) override { focused_ = focused; }

  const std::string& id() const { return id_; }
  const TextInputSetup& fieldSetup() const { return setup_; }
  bool visible() const { return visible_; }
  bool focused() const { return focused_; }

 private:
  friend class SimNativeUi;
  SimNativeUi& ui_;
  std::string id_;
  TextInputSetup setup_;
  std::string text_;
  bool visible_ = true;
  bool focused_ = false;
  std::function<void(const TextInputEvent&)> onEvent_;
};

class SimNativeUi : public NativeUi {
 public:
  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons,
                std::function<void(int button)> pressed) override;
  void cancelAlert(int alertId) override;
  bool alertShown() const override { return topAlert() != nullptr; }
  std::unique_ptr<TextInput> createTextInput(
      const TextInputSetup& fieldSetup,
      std::function<void(const TextInputEvent&)> onEvent) override;
  void dismissKeyboard() override;

  // Every alert shown so far, oldest first.
  const std::vector<SimAlert>& alerts() const { return alerts_; }
  // The newest alert still open, or nullptr.
  const SimAlert* topAlert() const;
  // Presses button `index` of the top alert: closes it and runs its handler now. False when no
  // alert is open or it has no such button.
  bool press(int index);
  // press() on the top alert's button with this text.
  bool press(const std::string& buttonText);
  // A key that reaches the top alert: Return presses its first button, Escape and the back key
  // its last. False when no alert is open or it has no buttons.
  bool pressFirst();
  bool pressLast();

  // Text inputs that exist now, in creation order (shown or hidden).
  std::vector<SimTextInput*> inputs() const { return inputs_; }
  // The existing input with this id, or nullptr.
  SimTextInput* input(const std::string& id) const;
  // Types as a member would: focuses the field (Began, unless focused), clears it (one Editing
  // event when it held text), then one Editing event per character (UTF-8 code point), each
  // built on the field's text at that moment so that handlers may rewrite it. False for an
  // unknown or hidden field, and while an alert is shown. The field may be destroyed by a
  // handler; typing stops then.
  bool type(const std::string& id, const std::string& text);
  // The return key: Submitted, then Ended, and the field loses focus. False as type().
  bool submit(const std::string& id);
  int keyboardDismissals() const { return dismissals_; }

 private:
  friend class SimTextInput;
  static void emit(SimTextInput* input, const TextInputEvent& event);
  bool exists(const SimTextInput* input) const;

  std::vector<SimAlert> alerts_;
  std::vector<std::function<void(int)>> handlers_;  // by alert index
  std::vector<SimTextInput*> inputs_;
  int created_ = 0;
  int dismissals_ = 0;
};

}  // namespace velk
