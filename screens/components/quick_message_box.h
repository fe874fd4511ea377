#pragma once
// The quick-message box: a white panel with a native multi-line text box (empty, centred
// text, the return key labelled "done"), the OK button and the cancel button. One component
// for every screen that offers quick messages; the screen decides what the buttons do.
//
// Ownership: the panel is a child of the parent group given to open() and goes with close()
// or the parent; the native box is owned here and removed by close() and the destructor, so
// a screen that destroys the component in its destroy() leaves no native control behind.
// Callbacks run on the event thread, only while the box is open.
#include <functional>
#include <memory>
#include <string>

#include "core/context.h"
#include "core/lifetime.h"
#include "engine/engine.h"

namespace velk {

class QuickMessageBox {
 public:
  struct Actions {
    // OK with a text that is not empty once trimmed (an empty one does nothing).
    std::function<void(const std::string& text)> onOk;
    std::function<void()> onCancel;
  };

  QuickMessageBox(AppContext& ctx, std::string idPrefix, Actions actions);
  ~QuickMessageBox();
  QuickMessageBox(const QuickMessageBox&) = delete;
  QuickMessageBox& operator=(const QuickMessageBox&) = delete;

  // Shows the box for a recipient (replacing one that is open). While the member types, a
  // text longer than 500 bytes is cut to its first 500 (never inside a letter); when editing
  // ends the keyboard is dismissed.
  void open(Group& parent, const std::string& recipientId);
  // Dismisses the keyboard and removes the panel, the native box and the buttons.
  void close();
  bool isOpen() const { return static_cast<bool>(panel_); }
  const std::string& recipientId() const { return recipientId_; }
  std::string text() const;
  void setOkVisible(bool visible);

 private:
  void onEdit(const std::string& text);

  AppContext& ctx_;
  std::string idPrefix_;
  Actions actions_;
  Ref<Group> panel_;
  Ref<DisplayObject> ok_;
  std::unique_ptr<TextInput> field_;
  std::string recipientId_;
  Lifetime life_;  // renewed on close: events of a removed box are dropped
};

}  // namespace velk
