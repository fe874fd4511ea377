/*
 * Ties what a screen starts to the screen's own life. Alerts and timers are remembered by id and
 * native fields by ownership, and destroy() cancels or releases them. The callbacks of alerts,
 * fields and timers are also bound to the screen's watch, so one that still arrives afterwards
 * does nothing.
 */
#include "screens/common/screen.h"

#include <algorithm>

namespace velk {

void Screen::destroy() {
  for (int id : alerts_) platform().ui->cancelAlert(id);
  alerts_.clear();
  for (TimerId id : timers_) platform().clock->cancelTimer(id);
  timers_.clear();
  fields_.clear();
  // Expires the watches handed out so far, which also silences requests, as these have no id to
  // cancel here.
  life_.renew();
}

void Screen::later(int ms, std::function<void()> fn) {
  // The id is known only once the timer exists; the clock never runs it before that.
  auto id = std::make_shared<TimerId>(0);
  *id = startWatchedTimer(*platform().clock, watch(), ms, [this, id, fn = std::move(fn)] {
    // The id goes first, so that `fn` may destroy the screen or start another timer without this
    // finished one still being listed.
    timers_.erase(*id);
    fn();
  });
  timers_.insert(*id);
}

TextInput* Screen::textField(const TextInputSetup& fieldSetup,
                             std::function<void(const TextInputEvent&)> onEvent) {
  // The frame is given in the screen's own coordinates; a mirrored screen shows it mirrored.
  TextInputSetup setup = fieldSetup;
  if (const Group* view = ctx_.scenes.currentView())
    setup.frame = view->childBoxOnCanvas(setup.frame);
  auto field = platform().ui->createTextInput(
      setup, [w = watch(), onEvent = std::move(onEvent)](const TextInputEvent& event) {
        if (!w.expired() && onEvent) onEvent(event);
      });
  // Callers must be ready for null when the platform gives no field.
  if (!field) return nullptr;
  fields_.push_back(std::move(field));
  return fields_.back().get();
}

void Screen::removeField(TextInput* field) {
  auto it = std::find_if(fields_.begin(), fields_.end(),
                         [field](const auto& owned) { return owned.get() == field; });
  // Erasing deletes the field, so the caller's pointer is dead afterwards; a pointer not owned
  // here is ignored.
  if (it != fields_.end()) fields_.erase(it);
}

void Screen::alert(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int)> pressed) {
  int id = platform().ui->showAlert(title, message, buttons,
                                    [w = watch(), pressed = std::move(pressed)](int button) {
                                      if (!w.expired() && pressed) pressed(button);
                                    });
  alerts_.push_back(id);
}

}  // namespace velk
