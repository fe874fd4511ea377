#pragma once
// The whole sim backend in one object, for core and screen tests:
//
//   velk::SimPlatform sim;
//   sim.scenes.registerScene("intro", ...);
//   sim.http.expectPost("/GeneralSQL").reply("[{\"F1\":\"1\"}]");
//   sim.scenes.gotoScene("intro");
//   sim.clock.advance(500);
//   EXPECT_TRUE(sim.find("Welcome"));
//
// It owns every fake, a fresh documents/temporary folder pair (deleted with it), a filled
// velk::Platform, the Stage and the SceneManager. Members are declared so that the stage and
// scenes go before the services they use.
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include <nlohmann/json.hpp>

#include "control/control_protocol.h"
#include "engine/scene_manager.h"
#include "engine/stage.h"
#include "platform/api/files.h"
#include "platform/api/platform.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_control_backend.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/sim_media.h"
#include "platform/sim/sim_native_ui.h"
#include "platform/sim/sim_renderer.h"
#include "platform/sim/sim_system.h"
#include "platform/sim/sim_text_metrics.h"

namespace velk {

struct SimOptions {
  // Where images are looked up; empty (the default): nowhere, so every asset is missing and
  // gets the renderer's stand-in size, the same in every build. generatedAssets() names the
  // build's generated asset folder for tests that need the real files (it may not exist).
  std::string assetDir;
  double displayScale = 1;
  static std::string generatedAssets();
};

// Creates a unique empty folder under the system's temporary directory; removes it when gone.
class SimTempFolder {
 public:
  explicit SimTempFolder(const std::string& label);
  ~SimTempFolder();
  SimTempFolder(const SimTempFolder&) = delete;
  SimTempFolder& operator=(const SimTempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class SimPlatform {
 public:
  explicit SimPlatform(const SimOptions& options = {});
  ~SimPlatform();
  SimPlatform(const SimPlatform&) = delete;
  SimPlatform& operator=(const SimPlatform&) = delete;

 private:
  SimTempFolder root_;  // first: everything below lives in it

 public:
  const std::string documentsDir;
  const std::string temporaryDir;
  SimClock clock;
  SimHttp http;
  Files files;
  SimTextMetrics textMetrics;
  SimNativeUi ui;
  SimAudio audio;
  SimRecorder recorder;
  SimCamera camera;
  SimPhotoLibrary photos;
  SimLocation location;
  SimPermissions permissions;
  SimPush push;
  SimSystem system;
  SimRenderer renderer;
  Platform platform;
  Stage stage;
  SceneManager scenes;
  SimControlBackend controlBackend;
  // The control interface over this sim; its "scene" reads sceneName (default: the scene
  // manager's current name; the app points it at its own global).
  std::function<std::string()> sceneName;
  ControlProtocol controlProtocol;
  // controlProtocol.handle(request), for tests written like control sessions.
  nlohmann::json control(const nlohmann::json& request) { return controlProtocol.handle(request); }

  // --- conveniences over the stage ---
  // The topmost effectively visible object whose shown text or image equals `textOrImage`, or
  // nullptr.
  DisplayObject* find(const std::string& textOrImage) const;
  // Every effectively visible object on the canvas showing this text or image, draw order.
  std::vector<DisplayObject*> findAll(const std::string& textOrImage) const;
  // findById(stage.root(), id): the first object with this id, shown or not.
  DisplayObject* byId(const std::string& id) const;
  // Taps the centre of the visible part of find(textOrImage); false when there is none or the
  // tap reached no one.
  bool tap(const std::string& textOrImage);
};

}  // namespace velk
