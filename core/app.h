#pragma once
// The app: owns the shared state, the web-service client, the unread counter and the work that
// outlives screens, registers every screen, keeps `currentScreen` on the current screen and runs
// the start-up sequence. Borrows the platform, the stage, the scene manager and the settings for
// its whole life; destroy it before them.
#include "core/app_work.h"
#include "core/context.h"
#include "core/state.h"
#include "core/unread_counter.h"
#include "core/web_service.h"

namespace velk {

// Registers every screen with the scene manager; supplied by whoever assembles the app (the
// screens library sits above the core, so the core cannot name them itself).
using ScreenRegistrar = void (*)(SceneManager& scenes, AppContext& context);

class App {
 public:
  App(Platform& platform, Stage& stage, SceneManager& scenes, const Settings& settings,
      ScreenRegistrar registerScreens);
  // Takes the current screen down first, since screens borrow the app's context.
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The start-up sequence: push client and its 1000 ms id request, device values, br.br and
  // cred.velk, the first unread count after 5000 ms, the screens, then `intro`.
  void start();

  AppState& state() { return state_; }
  const AppState& state() const { return state_; }
  WebService& web() { return web_; }
  AppWork& work() { return work_; }
  AppContext& context() { return context_; }

 private:
  void drawBottomRule();

  Platform& platform_;
  Stage& stage_;
  SceneManager& scenes_;
  const Settings& settings_;
  ScreenRegistrar registerScreens_;
  AppState state_;
  WebService web_;
  UnreadCounter unread_;
  AppWork work_;
  AppContext context_;
  Lifetime life_;
};

}  // namespace velk
