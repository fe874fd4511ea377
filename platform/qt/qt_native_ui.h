#pragma once
// Alerts and text input as Qt widgets over the canvas widget `host`. Alerts are overlays that
// cover the window; showAlert() returns at once and a button's callback runs later from the
// event loop, but while an alert is shown it is modal: clicks, wheel turns, drags and touches
// stop at its cover, keys reach only it (Return presses the first button, Escape the last),
// and in a right-to-left layout its button row is mirrored. Text
// fields are QLineEdit / QPlainTextEdit children placed through the letterbox mapping; call
// relayout() when the host changes size. The control interface reads and drives both through
// the accessors below, exactly as a member's clicks and keys would.
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/api/native_ui.h"

class QPushButton;

namespace velk {

class AlertKeyGate;

class QtTextInput;

struct AlertInfo {
  int id = 0;
  std::string title;
  std::string message;
  std::vector<std::string> buttons;
  bool rightToLeft = false;
};

// Where one text of an alert is drawn, in canvas units: the whole text as laid out in its
// widget, so that a frame reaching past the widget or the window shows a cut text.
struct AlertText {
  std::string role;  // "title", "message" or "button"
  std::string text;
  CanvasRect frame;
};

struct FieldInfo {
  std::string id;
  std::string text;
  bool focused = false;
  bool multiline = false;
  CanvasRect frame;
};

class QtNativeUi : public NativeUi {
 public:
  explicit QtNativeUi(QWidget* host);
  ~QtNativeUi() override;

  int showAlert(const std::string& title, const std::string& message,
                const std::vector<std::string>& buttons,
                std::function<void(int button)> pressed) override;
  void cancelAlert(int alertId) override;
  bool alertShown() const override { return !alerts_.empty(); }
  std::unique_ptr<TextInput> createTextInput(
      const TextInputSetup& fieldSetup,
      std::function<void(const TextInputEvent&)> onEvent) override;
  void dismissKeyboard() override;

  // The alert on top (the last one shown that is still open), if any.
  const AlertInfo* topAlert() const;
  // Presses button `index` of the top alert; false when there is none or no such button.
  bool pressTopAlert(int index);
  // The keys of an alert: Return presses the first button, Escape (and the back key) the last.
  // False when no alert is shown.
  bool pressTopFirst();
  bool pressTopLast();
  // The top alert's buttons in the window, in the order of the alert's buttons (for tests).
  std::vector<QPushButton*> topAlertButtons() const;
  // The top alert's texts as drawn: title, message, then the buttons in the alert's order.
  // Empty when no alert is shown or it has no widgets.
  std::vector<AlertText> topAlertTexts() const;

  // The shown (visible) fields, oldest first.
  std::vector<FieldInfo> fields() const;
  // Types as a member would: focus (Began), clear the field (one Editing event when it held
  // text), then one Editing event per character, each on the text the field holds at that
  // moment, so that the screen's handler may rewrite it. False for an unknown or hidden field.
  bool typeInto(const std::string& fieldId, const std::string& text);
  // Ends editing as the return key does: Submitted, then Ended. False as typeInto.
  bool submit(const std::string& fieldId);

  // Positions every overlay for the host's current size.
  void relayout();
  // Paints alerts and fields into a painter set up in canvas units (for screenshots).
  void paintOverlays(class QPainter& painter) const;

 private:
  friend class QtTextInput;
  struct Alert;
  void press(int alertId, int index);
  void layoutAlert(Alert& alert) const;
  static void retire(QWidget* overlay);
  void forget(QtTextInput* input);

  QPointer<QWidget> host_;
  int nextAlertId_ = 1;
  int nextFieldId_ = 1;
  std::vector<std::unique_ptr<Alert>> alerts_;  // bottom to top
  std::vector<QtTextInput*> inputs_;            // oldest first
  QtTextInput* find(const std::string& fieldId) const;
  std::shared_ptr<bool> alive_;
  std::unique_ptr<AlertKeyGate> keyGate_;
};

}  // namespace velk
