#pragma once
// Test kit of the screens: the real App with every screen on the sim backend, driven by taps
// and virtual time. Builds on the core's test kit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/testkit/core_testkit.h"
#include "screens/registry.h"

namespace velk::testing {

class SimApp : public ::testing::Test {
 protected:
  SimApp() : settings(shippedSettings()), service(sim.http) {}

  // Starts the app; documents-folder files must be in place before.
  void start() {
    sim.scenes.setOnSceneChanged([this](const std::string& name) { visited.push_back(name); });
    app = std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerScreens);
    app->start();
    sim.clock.runUntilIdle();
  }
  AppState& state() { return app->state(); }
  void writeDoc(const std::string& name, const std::string& text) {
    ASSERT_TRUE(sim.files.writeAtomic(Folder::Documents, name, text));
  }
  std::optional<std::string> readDoc(const std::string& name) {
    return sim.files.read(Folder::Documents, name);
  }
  // The statements sent to GeneralSQL, in order.
  std::vector<std::string> selects() {
    std::vector<std::string> out;
    for (const auto& r : sim.http.requestsTo("/GeneralSQL"))
      out.push_back(valueOf(r.body, "QueryValueS1"));
    return out;
  }
  std::string scene() const { return sim.scenes.currentName(); }
  // The object with this id, or nullptr; rows of long lists exist while they are near the view,
  // as after a paint.
  DisplayObject* byId(const std::string& id) const {
    sim.stage.settle();
    return findId(sim.stage.root(), id);
  }
  static DisplayObject* findId(const Group& group, const std::string& id) {
    for (std::size_t i = 0; i < group.numChildren(); ++i) {
      DisplayObject* child = group.child(i);
      if (child->id() == id) return child;
      if (auto* g = dynamic_cast<const Group*>(child)) {
        if (auto* hit = findId(*g, id)) return hit;
      }
    }
    return nullptr;
  }
  // Taps an object as a finger would, at the centre of its visible part; objects without a size
  // (an image whose file is not generated in this build) get the tap delivered directly.
  bool tapId(const std::string& id) {
    DisplayObject* o = byId(id);
    if (!o || !o->effectivelyVisible()) return false;
    // A shown alert is modal: nothing behind it takes a tap, sized or not.
    if (sim.ui.alertShown()) return false;
    CanvasRect r = o->visibleBounds();
    if (r.w > 0 && r.h > 0) return sim.stage.tap(r.x + r.w / 2, r.y + r.h / 2);
    return o->handleTap();
  }
  bool shown(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o && o->effectivelyVisible();
  }
  // What the object shows: its text, or its image's file name.
  std::string textOf(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o ? o->shownText() : "<missing " + id + ">";
  }
  std::string imageOf(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o ? o->shownImage() : "<missing " + id + ">";
  }
  // Lets time pass in poll-sized steps until the scene is `name` or `maxMs` have gone.
  bool waitForScene(const std::string& name, int maxMs = 5000) {
    for (int t = 0; t <= maxMs; t += 100) {
      if (scene() == name) return true;
      sim.clock.advance(100);
    }
    return scene() == name;
  }

  // Every start-up request answered with its usual fixture.
  void serveUsual() {
    service.serve(kGlobalSelect, fixture("global_settings.txt"));
    service.serve(kCaptionsSelect, fixture("captions.txt"));
    service.serve(kCountriesSelect, fixture("countries.txt"));
    service.serve(kBlockedSelect, fixture("blocked_0.txt"));
    service.serve(kLogin, fixture("login_ok.txt"));
  }
  std::vector<SimRequest> requestsWith(const std::string& needle) const {
    std::vector<SimRequest> out;
    for (const auto& r : sim.http.requests()) {
      if (r.body.find(needle) != std::string::npos || r.url.find(needle) != std::string::npos) {
        out.push_back(r);
      }
    }
    return out;
  }

  SimPlatform sim;
  Settings settings;
  FakeService service;
  std::vector<std::string> visited;  // every scene opened, in order
  std::unique_ptr<App> app;
};

}  // namespace velk::testing
