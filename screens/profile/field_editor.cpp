/*
 * Shows one native text field over a dimming backdrop and reports when an edit ends. The
 * constructor builds both hidden and open shows them; the owner's onEnded decides what follows.
 * Events and backdrop taps count only while open_ is set, and hide leaves it set where close
 * clears it.
 */
#include "screens/profile/field_editor.h"

namespace velk {

FieldEditor::FieldEditor(Group& view, Setup setup, const MakeField& makeField, Actions actions)
    : setup_(std::move(setup)), actions_(std::move(actions)) {
  backdrop_ = newRect(view, Stage::kCanvasWidth / 2.0, Stage::kCanvasHeight / 2.0,
                      Stage::kCanvasWidth, Stage::kCanvasHeight);
  backdrop_->setFillColor(Color{0, 0, 0, 0.6});
  backdrop_->setId(setup_.backdropId);
  if (setup_.endOnBackdropTap) {
    backdrop_->setOnTap([this] {
      if (open_ && actions_.onEnded) actions_.onEnded();
      return true;
    });
  }
  backdrop_->setVisible(false);
  field_ = makeField(setup_.field, [this](const TextInputEvent& e) { onEvent(e); });
  if (field_) field_->setVisible(false);
}

void FieldEditor::open(const std::string& text) {
  if (!field_) return;
  open_ = true;
  field_->setText(text);
  backdrop_->setVisible(true);
  field_->setVisible(true);
  field_->setFocus(true);
}

void FieldEditor::hide() {
  if (field_) field_->setVisible(false);
  backdrop_->setVisible(false);
}

void FieldEditor::close(NativeUi* ui) {
  // Cleared first: should dropping the focus raise Ended, onEvent ignores it and onEnded does not
  // run for a closed edit.
  open_ = false;
  if (field_) field_->setFocus(false);
  hide();
  if (ui) ui->dismissKeyboard();
}

void FieldEditor::onEvent(const TextInputEvent& event) {
  if (!open_ || !field_) return;
  using Phase = TextInputEvent::Phase;
  if (event.phase == Phase::Editing) {
    if (actions_.filter) {
      // The field is rewritten only when the filter changed something, so ordinary typing is left
      // alone.
      if (auto replaced = actions_.filter(event.text); replaced && *replaced != event.text) {
        field_->setText(*replaced);
      }
    }
    return;
  }
  const bool ends =
      event.phase == Phase::Ended || (setup_.endOnSubmit && event.phase == Phase::Submitted);
  if (ends && actions_.onEnded) actions_.onEnded();
}

}  // namespace velk
