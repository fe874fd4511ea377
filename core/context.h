#pragma once
// What every screen borrows from the app for the whole run. Owned by App; screens hold a
// reference and never outlive it.
namespace velk {

class AppWork;
struct AppState;
struct Platform;
class SceneManager;
class Settings;
class Stage;
class WebService;

struct AppContext {
  Platform& platform;
  Stage& stage;
  SceneManager& scenes;
  const Settings& settings;
  AppState& state;
  WebService& web;
  // Requests and timers that outlive the screen that starts them.
  AppWork& work;
};

}  // namespace velk
