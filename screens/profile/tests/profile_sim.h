#pragma once
// The own-profile screens on the sim backend: a member signed in on home, canned replies of
// this subsystem, and readers of the updates sent.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "screens/testkit/signed_in_app.h"

namespace velk::testing {

class ProfileSim : public SignedInApp {
 protected:
  // Signed in as member 42 (female) on home, in English unless `langId` says otherwise, with
  // the lookups and status updates answered.
  void signIn(const std::string& langId = "229") {
    SignedInApp::signIn(
        {.langId = langId,
         .memberId = "",
         .storedCaptions = fixture("captions_bare.txt"),
         .routes = {{"/getLookupVals2", screenFixture("lookup_partner.txt")},
                    {"/getLookupVals", screenFixture("lookup_editor.txt")},
                    {"from Users_Info2", screenFixture("preferences_row.txt")},
                    {"from Countries where Country_ID<241", screenFixture("countries_nats.txt")},
                    {"/getUserProfile2", screenFixture("own_profile.txt")},
                    {"/generalUpdate1", ""}}});
  }
  // Opens a screen and lets its first replies arrive.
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
