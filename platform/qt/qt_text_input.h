#pragma once
// One native text field (QLineEdit) or box (QPlainTextEdit) over the canvas. Events reach
// the screen's handler on the event thread: Began when editing starts, Editing after every
// change the member makes, Submitted when the return key ends a single-line field's editing,
// Ended when editing stops. The handler may destroy the field; nothing touches it afterwards.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/api/native_ui.h"

namespace velk {

class QtNativeUi;

class QtTextInput : public TextInput {
 public:
  QtTextInput(QtNativeUi* ui, std::string id, const TextInputSetup& fieldSetup,
              std::function<void(const TextInputEvent&)> onEvent);
  ~QtTextInput() override;

  std::string text() const override;
  void setText(const std::string& utf8) override;
  void setFrame(const CanvasRect& frame) override;
  void setVisible(bool visible) override;
  void setFocus(bool focused) override;

  const std::string& id() const { return id_; }
  bool shown() const { return visible_; }
  bool focused() const { return editing_; }
  bool multiline() const { return setup_.multiline; }
  const CanvasRect& frame() const { return setup_.frame; }
  QWidget* widget() const { return widget_; }

  // As the member would: start editing if needed, clear the field, then type character by
  // character, each change reported as Editing (see QtNativeUi::typeInto).
  void typeText(const std::string& utf8);
  // As the return key does: Submitted, then Ended.
  void submitText();
  void relayout();
  // The UI is going away first; stop calling it.
  void detach() { ui_ = nullptr; }

 private:
  class Filter;
  QString currentText() const;
  void setWidgetText(const QString& text);
  // Reports one event; false when the handler destroyed this field.
  bool report(const TextInputEvent& event);
  void userChanged();
  // Puts `text` in the widget as if the member had changed it, and reports the change.
  bool replaceAsMember(const QString& text);
  void beginEditing();
  void endEditing();

  QtNativeUi* ui_;
  std::string id_;
  TextInputSetup setup_;
  std::function<void(const TextInputEvent&)> onEvent_;
  QPointer<QWidget> widget_;
  QPointer<QObject> filter_;
  QString last_;  // the text as of the last reported change
  bool editing_ = false;
  bool visible_ = true;
  bool programmatic_ = false;  // inside setText: Qt's change signals are not the member's
  bool quiet_ = false;         // inside setFocus: its focus event is reported later instead
  std::shared_ptr<bool> alive_;
};

}  // namespace velk
