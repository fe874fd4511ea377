#pragma once
// Native alerts and text input drawn by the platform over the canvas.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velk {

struct CanvasRect {
  double x = 0, y = 0, w = 0, h = 0;  // canvas units, top-left corner
};

// The phases of editing, as a phone's text field reports them.
struct TextInputEvent {
  enum class Phase { Began, Editing, Submitted, Ended };
  Phase phase = Phase::Began;
  std::string text;           // the field's text after the change
  std::string oldText;        // Editing: the text before the change
  std::string newCharacters;  // Editing: what was typed or pasted
  int startPosition = 0;      // Editing: where, in characters
};

struct TextInputSetup {
  bool multiline = false;  // a multi-line box instead of a single-line field
  CanvasRect frame;
  std::string font;
  double fontSize = 40;
  std::string text;
  std::string placeholder;
  bool rightToLeft = false;
  bool numeric = false;  // numeric keyboard
  std::string returnKey = "done";
  // Names the field for testers (the control interface's "fields"/"type"/"submit"); backends
  // report "field<N>" (N counting from 1 in creation order) when it is empty.
  std::string id;
  // The text centred in the field or box (the quick-message box) instead of at its start.
  bool centred = false;
  // No background or border of its own: the screen draws the frame behind it (the chat box).
  bool noBackground = false;
};

// A shown text field or box. Destroying it removes it from the screen.
class TextInput {
 public:
  virtual ~TextInput() = default;
  virtual std::string text() const = 0;
  virtual void setText(const std::string& utf8) = 0;  // reports no event
  virtual void setFrame(const CanvasRect& frame) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setFocus(bool focused) = 0;
};

class NativeUi {
 public:
  virtual ~NativeUi() = default;
  // Shows an alert with one or two buttons; `pressed` runs later with the 0-based index of the
  // button, once, and is dropped unrun if the alert is cancelled. The call returns at once, but
  // the alert is modal, as on a phone: while one is shown nothing behind it takes input (the
  // stage ignores taps and drags, text fields get no keys). Return presses the first button,
  // Escape (and the back key) the last. In a right-to-left layout the button row is mirrored:
  // the first button stands on the right.
  virtual int showAlert(const std::string& title, const std::string& message,
                        const std::vector<std::string>& buttons,
                        std::function<void(int button)> pressed) = 0;
  virtual void cancelAlert(int alertId) = 0;
  // True while an alert is shown.
  virtual bool alertShown() const = 0;
  // `onEvent` runs on the event thread for every phase; destroying the field from inside it
  // is safe.
  virtual std::unique_ptr<TextInput> createTextInput(
      const TextInputSetup& fieldSetup, std::function<void(const TextInputEvent&)> onEvent) = 0;
  virtual void dismissKeyboard() = 0;

  // Where the app's writing direction comes from: an alert is laid out right to left when this
  // answers true at the moment it is shown. The app sets it once; without it (and once it is
  // cleared) alerts are left to right. Runs on the event thread.
  void setRightToLeftSource(std::function<bool()> rightToLeft) {
    rightToLeft_ = std::move(rightToLeft);
  }

 protected:
  bool rightToLeftNow() const { return rightToLeft_ && rightToLeft_(); }

 private:
  std::function<bool()> rightToLeft_;
};

}  // namespace velk
