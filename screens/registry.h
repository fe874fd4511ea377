#pragma once
// Registers every screen of the app with the scene manager under its name.
namespace velk {

struct AppContext;
class SceneManager;

void registerScreens(SceneManager& scenes, AppContext& ctx);

}  // namespace velk
