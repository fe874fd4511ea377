#pragma once
// The app signed in as member 42 in English, ready to open any screen directly. The captions
// come from the test's own fixture folder (compile definition VELK_SCREEN_FIXTURE_DIR, a
// `captions.txt` there), so that each screen's suite carries the phrases it checks.
#include <fstream>
#include <sstream>
#include <string>

#include "screens/testkit/sim_app.h"

namespace velk::testing {

// A canned reply from the suite's own fixture folder, as the service sends it.
inline std::string screenFixture(const std::string& name) {
  std::ifstream in(std::string(VELK_SCREEN_FIXTURE_DIR) + "/" + name, std::ios::binary);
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
    service.serve(kCaptionsSelect, screenFixture("captions.txt"));
    start();
    ASSERT_TRUE(waitForScene("home"));
  }
  // Opens a screen as the home menu would.
  void open(const std::string& screen) {
    sim.scenes.gotoScene(screen);
    ASSERT_TRUE(waitForScene(screen, 100));
  }
  const SimAlert* topAlert() const { return sim.ui.topAlert(); }
};

}  // namespace velk::testing
