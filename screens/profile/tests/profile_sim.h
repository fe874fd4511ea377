#pragma once
// The own-profile screens on the sim backend: a member signed in on home, canned replies of
// this subsystem, and readers of the updates sent.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "screens/testkit/sim_app.h"

namespace velk::testing {

inline std::string profileFixture(const std::string& name) {
  std::ifstream in(std::string(VELK_PROFILE_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream out;
  out << in.rdbuf();
  std::string text = out.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

class ProfileSim : public SimApp {
 protected:
  // Signed in as member 42 (female) on home, in English unless `langId` says otherwise, with
  // the lookups and status updates answered.
  void signIn(const std::string& langId = "229") {
    writeDoc("velk.ini", langId + "\n" + (langId == "229" ? "gb" : "sa"));
    writeDoc("langs.lang", fixture("captions_bare.txt"));
    serveUsual();
    service.serve("/getLookupVals2", profileFixture("lookup_partner.txt"));
    service.serve("/getLookupVals", profileFixture("lookup_editor.txt"));
    service.serve("from Users_Info2", profileFixture("preferences_row.txt"));
    service.serve("from Countries where Country_ID<241", profileFixture("countries_nats.txt"));
    service.serve("/getUserProfile2", profileFixture("own_profile.txt"));
    service.serve("/generalUpdate1", "");
    start();
    ASSERT_TRUE(waitForScene("home"));
  }
  void open(const std::string& screen) {
    sim.scenes.gotoScene(screen);
    sim.clock.advance(1000);  // the first replies have arrived
    ASSERT_EQ(scene(), screen);
  }
  // The statements sent to generalUpdate1, in order.
  std::vector<std::string> updates() {
    std::vector<std::string> out;
    for (const auto& r : sim.http.requestsTo("/generalUpdate1"))
      out.push_back(valueOf(r.body, "QueryValueU"));
    return out;
  }
  void tapNext(const std::string& screen, int times = 1) {
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(tapId(screen + ".next")) << i;
      sim.clock.advance(10);
    }
  }
  std::string title(const std::string& screen) {
    auto* t = dynamic_cast<Text*>(byId(screen + ".title"));
    return t ? t->text() : "<none>";
  }
};

}  // namespace velk::testing
