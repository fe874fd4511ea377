#pragma once
// The editor of one text of the member's own profile, shared by `profile` (name, phone,
// e-mail) and `myprofile` (the free-text details): a dimming backdrop over the screen and a
// native field or box above it. The screen decides what is edited and what a finished edit
// saves; the editor shows, filters while typing and hides.
//
// Ownership: the backdrop is a child of the view given to the constructor and goes with it;
// the native field is made by the screen's factory, so the screen owns it and removes it when
// it is destroyed. Callbacks run on the event thread while the field exists.
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "platform/api/native_ui.h"

namespace velk {

class FieldEditor {
 public:
  struct Setup {
    TextInputSetup field;    // frame, font, id ...
    std::string backdropId;  // the backdrop's control id
    bool endOnBackdropTap = false;
    bool endOnSubmit = false;  // a field ends with its return key, a box only when it loses focus
  };
  struct Actions {
    // While typing: the text the field should hold instead of `typed` (nullopt keeps it).
    std::function<std::optional<std::string>(const std::string& typed)> filter;
    // The edit ended (focus lost, or the return key / a backdrop tap where Setup says so).
    std::function<void()> onEnded;
  };
  using MakeField =
      std::function<TextInput*(const TextInputSetup&, std::function<void(const TextInputEvent&)>)>;

  // Builds the hidden backdrop in `view` and the hidden field.
  FieldEditor(Group& view, Setup setup, const MakeField& makeField, Actions actions);
  FieldEditor(const FieldEditor&) = delete;
  FieldEditor& operator=(const FieldEditor&) = delete;

  // Shows the backdrop and the field with `text`, and focuses it.
  void open(const std::string& text);
  // Hides the backdrop and the field (the edit may go on being saved).
  void hide();
  // Unfocuses and hides the field and dismisses the keyboard through `ui` (when there is one).
  void close(NativeUi* ui);
  bool isOpen() const { return open_; }
  std::string text() const { return field_ ? field_->text() : std::string(); }
  Rect& backdrop() { return *backdrop_; }

 private:
  void onEvent(const TextInputEvent& event);

  Setup setup_;
  Actions actions_;
  Rect* backdrop_ = nullptr;
  TextInput* field_ = nullptr;
  bool open_ = false;
};

}  // namespace velk
