/*
 * Builds the fakes in member order on top of a temporary folder, gathers pointers to them in one
 * Platform, and sets the stage, scenes and control protocol on top. The lookups match objects by
 * the exact text or image they show; tap() goes one step further and sends the stage a point
 * inside the match.
 */
#include "platform/sim/sim_platform.h"

#include <cstdlib>

#include <filesystem>

#include "engine/stage_query.h"

#ifndef VELK_ASSET_DIR
#define VELK_ASSET_DIR ""
#endif

namespace velk {
namespace fs = std::filesystem;

SimTempFolder::SimTempFolder(const std::string& label) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / ("velk-" + label + "-XXXXXX")).string();
  // mkdtemp replaces the six X characters in place, so pattern then holds the real path. On
  // failure path_ stays empty.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

SimTempFolder::~SimTempFolder() {
  // An empty path means no folder was made, so there is nothing to delete.
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string SimOptions::generatedAssets() {
  return VELK_ASSET_DIR;
}

// The platform holds addresses of sibling members, which is one reason the object can't be copied.
// The control protocol calls sceneName through a lambda on each read, so a test or app may
// reassign it later; an empty function reads as "".
SimPlatform::SimPlatform(const SimOptions& options)
    : root_("sim"),
      documentsDir(root_.path() + "/documents"),
      temporaryDir(root_.path() + "/tmp"),
      http(clock),
      files(documentsDir, temporaryDir),
      audio(clock),
      recorder(clock),
      camera(clock),
      photos(clock),
      location(clock),
      permissions(clock),
      push(clock),
      platform{&clock, &http,     &files,    &textMetrics,     &ui,
               &audio, &recorder, &camera,   &photos,          &location,
               &push,  &system,   &renderer, options.assetDir, options.displayScale},
      stage(platform),
      scenes(stage),
      controlBackend(ui, system),
      sceneName([this] { return scenes.currentName(); }),
      controlProtocol(stage, controlBackend, [this] { return sceneName ? sceneName() : ""; }) {
  platform.permissions = &permissions;
  // The back key reaches an open alert before the app, as on a phone.
  system.setBackKeyFront([this] { return ui.pressLast(); });
}

SimPlatform::~SimPlatform() = default;

namespace {
bool shows(const DisplayObject& o, const std::string& what) {
  // An empty search matches nothing; without this check it would match objects whose text or image
  // is empty.
  return !what.empty() && (o.shownText() == what || o.shownImage() == what);
}
}  // namespace

DisplayObject* SimPlatform::find(const std::string& textOrImage) const {
  return topmostShown(
      stage, [&](const DisplayObject& o) { return shows(o, textOrImage); }, false);
}

std::vector<DisplayObject*> SimPlatform::findAll(const std::string& textOrImage) const {
  std::vector<DisplayObject*> out;
  for (DisplayObject* o : shownObjects(stage)) {
    if (shows(*o, textOrImage)) out.push_back(o);
  }
  return out;
}

DisplayObject* SimPlatform::byId(const std::string& id) const {
  return findById(stage.root(), id);
}

bool SimPlatform::tap(const std::string& textOrImage) {
  DisplayObject* target = topmostShown(
      stage, [&](const DisplayObject& o) { return shows(o, textOrImage); }, true);
  if (!target) return false;
  return stage.tap(visibleCentre(*target));
}

}  // namespace velk
