#pragma once
// The member pieces on the sim backend without the screen flow: a real App (for its context:
// state, web client, platform) whose pieces draw into the stage's root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/app.h"
#include "core/testkit/core_testkit.h"
#include "platform/sim/sim_files.h"
#include "screens/registry.h"

namespace velk::testing {

class MembersFixture : public ::testing::Test {
 protected:
  MembersFixture()
      : settings(shippedSettings()),
        app(std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerScreens)) {
    // Every caption reads "S/P", so tests see which phrase a text came from.
    Json rows = Json::array();
    for (int screen : {3, 9, 11}) {
      for (int phrase = 1; phrase <= 110; ++phrase) {
        rows.push_back({{"Lua_ID", screen},
                        {"Phrase_ID", phrase},
                        {"Phrase_Content", std::to_string(screen) + "/" + std::to_string(phrase)}});
      }
    }
    state().bLang.build(rows);
    state().user.C_User_ID = "42";
    state().user.C_User_Gender = "1";
  }

  AppContext& ctx() { return app->context(); }
  AppState& state() { return app->state(); }
  Group& root() { return sim.stage.root(); }
  DisplayObject* byId(const std::string& id) const { return findId(sim.stage.root(), id); }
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
  bool shown(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o && o->effectivelyVisible();
  }
  std::string textOf(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o ? o->shownText() : "<missing " + id + ">";
  }
  std::string imageOf(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o ? o->shownImage() : "<missing " + id + ">";
  }
  // A cached photo of w x h pixels.
  void cachePhoto(const std::string& memberId, int w, int h) {
    ASSERT_TRUE(
        sim.files.writeAtomic(Folder::Temporary, "client_" + memberId + ".jpg", flatJpeg(w, h)));
  }

  SimPlatform sim;
  Settings settings;
  std::unique_ptr<App> app;
};

}  // namespace velk::testing
