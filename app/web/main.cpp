// The Velk app in a browser page: the glue (glue/velk_page.js) mounts the persistent folders,
// writes the settings and the asset index into the file system and then runs main(), which
// builds the platform, the stage and the app and returns; from then on the browser's events
// drive everything. The objects live for the whole page.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/app.h"
#include "core/wire/calls.h"
#include "engine/scene_manager.h"
#include "platform/web/web_platform.h"
#include "screens/registry.h"
#include "shared/settings.h"

namespace {

constexpr const char* kConfigPath = "/config/velk.ini";
constexpr const char* kAssetDir = "/assets";
constexpr const char* kAssetIndex = "/assets/index.tsv";

std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WebApp {
  std::optional<velk::Settings> settings;
  std::unique_ptr<velk::WebPlatform> platform;
  std::unique_ptr<velk::SceneManager> scenes;
  std::unique_ptr<velk::App> app;
};

// Never destroyed: a page ends without running destructors.
WebApp* theApp = nullptr;

}  // namespace

int main() {
  std::string error;
  auto settings = velk::Settings::load(kConfigPath, &error);
  if (!settings) {
    std::fprintf(stderr, "velk: %s\n", error.c_str());
    return 2;
  }
  if (const std::string problems = velk::sealProblems(*settings); !problems.empty()) {
    std::fprintf(stderr, "velk: %s: %s", kConfigPath, problems.c_str());
    return 2;
  }
  theApp = new WebApp;
  theApp->settings = std::move(settings);
  velk::WebFolders folders{"/velk/documents", "/velk/tmp", kAssetDir};
  theApp->platform = std::make_unique<velk::WebPlatform>(folders, readAll(kAssetIndex));
  theApp->scenes = std::make_unique<velk::SceneManager>(theApp->platform->stage());
  theApp->app =
      std::make_unique<velk::App>(theApp->platform->platform(), theApp->platform->stage(),
                                  *theApp->scenes, *theApp->settings, velk::registerScreens);
  velk::App* app = theApp->app.get();
  theApp->platform->startControl([app]() { return app->state().currentScreen; });
  theApp->app->start();
  return 0;
}
