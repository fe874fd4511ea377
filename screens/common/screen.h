#pragma once
// The base of every screen: the shared context, a liveness token that silences the screen's
// requests, timers and alert callbacks once it is destroyed, the one-call request API
// (RequestSender: select, call, update ... with the screen's name and liveness), and small
// helpers every screen uses. A screen reads like its flow: create() builds it and starts its work,
// handlers follow, destroy() releases what the view does not own.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/lifetime.h"
#include "core/requests.h"
#include "core/state.h"
#include "core/web_service.h"
#include "engine/engine.h"

namespace velk {

class Screen : public Scene, protected RequestSender {
 public:
  explicit Screen(AppContext& ctx) : ctx_(ctx), state_(ctx.state) {}
  // Cancels the alerts this screen still shows and the timers it started, and removes its
  // native text fields; nothing of the screen runs afterwards. Screens that override it call
  // it last.
  void destroy() override;
  // The screen's own back action, for the app-wide back-key handler on screens that walk back
  // through views of their own (`messages`); the handler runs it only for those. Returns false
  // where the screen has none.
  virtual bool backAction() { return false; }

 protected:
  Watch watch() const { return life_.watch(); }
  Platform& platform() const { return ctx_.platform; }
  Files& files() const { return *ctx_.platform.files; }
  Transitions& transitions() const { return ctx_.stage.transitions(); }

  // Caption screen/phrase of the current caption table.
  const std::string& caption(int screen, int phrase) const {
    return state_.caption(screen, phrase);
  }
  // Runs `fn` after `ms` on the event thread; destroying the screen cancels it.
  void later(int ms, std::function<void()> fn);
  // A native text field or box over the canvas, owned by the screen and removed when the
  // screen is destroyed (or earlier with removeField); `onEvent` runs only while it exists.
  // Its frame is in the screen's coordinates, mirrored with a right-to-left screen.
  TextInput* textField(const TextInputSetup& fieldSetup,
                       std::function<void(const TextInputEvent&)> onEvent);
  void removeField(TextInput* field);
  // Leaves this screen for `name` (the change happens on the next turn of the loop).
  void go(const std::string& name, int fadeMs = 0) { ctx_.scenes.gotoScene(name, fadeMs); }
  // Closes this screen and opens none (on the next turn of the loop; safe from a handler).
  void close() { ctx_.scenes.closeCurrent(); }
  // A native alert whose button callback runs only while the screen exists.
  void alert(const std::string& title, const std::string& message,
             const std::vector<std::string>& buttons, std::function<void(int)> pressed = {});

  // This screen's requests, for the shared components it builds (the card builder, the profile
  // page): what they send ends with the screen like the screen's own requests.
  RequestSender& requests() { return *this; }

  // Requests of this screen: they end with it, and stop once `currentScreen` is another screen's.
  WebService& client() const override { return ctx_.web; }
  Sender sender() const override { return {watch(), countsAsCurrent() ? name() : ""}; }

  AppContext& ctx_;
  AppState& state_;

 private:
  Lifetime life_;
  std::vector<int> alerts_;
  std::set<TimerId> timers_;  // started by later() and not yet run
  std::vector<std::unique_ptr<TextInput>> fields_;
};

}  // namespace velk
