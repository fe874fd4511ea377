#pragma once
// The app signed in as member 42 in English with the captions of the settings, contact and
// favourites screens, ready to open any screen directly.
#include <string>

#include "screens/testkit/sim_app.h"

namespace velk::testing {

inline std::string settingsFixture(const std::string& name) {
  std::ifstream in(std::string(VELK_SETTINGS_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream out;
  out << in.rdbuf();
  std::string text = out.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class SignedInApp : public SimApp {
 protected:
  // A later start on a device whose terms are accepted: intro, captions, sign-in, home.
  void signIn() {
    writeDoc("velk.ini", "229\ngb");
    writeDoc("cred.velk", "42");
    serveUsual();
    service.serve(kCaptionsSelect, settingsFixture("captions.txt"));
    start();
    ASSERT_TRUE(waitForScene("home"));
  }
  void open(const std::string& screen) {
    sim.scenes.gotoScene(screen);
    ASSERT_TRUE(waitForScene(screen, 100));
  }
  const SimAlert* topAlert() const { return sim.ui.topAlert(); }
};

}  // namespace velk::testing
