#pragma once
// The member pieces on the sim backend without the screen flow: a real App (for its context:
// state, web client, platform), not started, whose pieces draw into the stage's root.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sim/sim_files.h"
#include "screens/testkit/sim_app.h"

namespace velk::testing {

class MembersFixture : public SimApp {
 protected:
  MembersFixture() {
    app = std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerScreens);
    // Every caption reads "S/P", so tests see which phrase a text came from.
    state().captions.build(numberedCaptionRows({3, 9, 11}, 110));
    state().user.id = "42";
    state().user.gender = "1";
  }

  AppContext& ctx() { return app->context(); }
  Group& root() { return sim.stage.root(); }
  // A cached photo of w x h pixels.
  void cachePhoto(const std::string& memberId, int w, int h) {
    ASSERT_TRUE(
        sim.files.writeAtomic(Folder::Temporary, "client_" + memberId + ".jpg", flatJpeg(w, h)));
  }
};

}  // namespace velk::testing
