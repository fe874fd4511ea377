#pragma once
// The app signed in, ready to open any screen directly. Canned replies of a suite come from its
// own fixture folder (compile definition VELK_SCREEN_FIXTURE_DIR), so that each screen's suite
// carries the phrases and rows it checks.
#include <string>
#include <utility>
#include <vector>

#include "screens/testkit/sim_app.h"

namespace velk::testing {

// A canned reply from the suite's own fixture folder, as the service sends it.
inline std::string screenFixture(const std::string& name) {
  return readFixture(VELK_SCREEN_FIXTURE_DIR, name);
}

// How the device and the service stand before the start that signs in.
struct SignInSetUp {
  // velk.ini's language; English ("229") goes with the country "gb", any other with "sa".
  std::string langId = "229";
  // The member id stored in cred.velk; empty stores none.
  std::string memberId = "42";
  // The captions stored in langs.lang; empty stores none.
  std::string storedCaptions;
  // The captions reply; empty keeps the core's.
  std::string captions;
  // Needle and reply of each further route, served after the start-up ones.
  std::vector<std::pair<std::string, std::string>> routes;
};

class SignedInApp : public SimApp {
 protected:
  // A later start on a device whose terms are accepted: intro, captions, sign-in (member 42 of
  // the core's login reply), home.
  void signIn(const SignInSetUp& setUp) {
    writeDoc("velk.ini", setUp.langId + "\n" + (setUp.langId == "229" ? "gb" : "sa"));
    if (!setUp.memberId.empty()) writeDoc("cred.velk", setUp.memberId);
    if (!setUp.storedCaptions.empty()) writeDoc("langs.lang", setUp.storedCaptions);
    serveUsual();
    if (!setUp.captions.empty()) service.serve(kCaptionsSelect, setUp.captions);
    for (const auto& [needle, reply] : setUp.routes) service.serve(needle, reply);
    start();
    ASSERT_TRUE(waitForScene("home"));
  }
  // The same with the suite's own `captions.txt` as the captions reply.
  void signIn() { signIn({.captions = screenFixture("captions.txt")}); }
  // Opens a screen as the home menu would.
  void open(const std::string& screen) {
    sim.scenes.gotoScene(screen);
    ASSERT_TRUE(waitForScene(screen, 100));
  }
  const SimAlert* topAlert() const { return sim.ui.topAlert(); }
};

}  // namespace velk::testing
