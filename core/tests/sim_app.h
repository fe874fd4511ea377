#pragma once
// Test harness: the real App (or only its web-service client) on the sim backend, with the
// shipped settings, canned replies from the fixture folder and readers for the wire bodies.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/settings.h"
#include "platform/sim/sim_platform.h"
#include "screens/registry.h"

namespace velk::testing {

// A canned reply from the fixture folder, as the service sends it.
inline std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VELK_FIXTURE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::ostringstream out;
  out << in.rdbuf();
  std::string text = out.str();
  // Fixture files end with a line feed for the editor's sake; replies do not.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

inline Settings shippedSettings() {
  std::string error;
  auto settings = Settings::load(VELK_CONFIG_FILE, &error);
  EXPECT_TRUE(settings) << error;
  return settings.value_or(Settings{});
}

// The value of a form body after "field=", minus the 11-character seal.
inline std::string valueOf(const std::string& body, const std::string& field) {
  const std::string prefix = field + "=";
  if (body.rfind(prefix, 0) != 0 || body.size() < prefix.size() + 11)
    return "<bad body: " + body + ">";
  return body.substr(prefix.size(), body.size() - prefix.size() - 11);
}

inline std::string sealOf(const std::string& body) {
  return body.size() >= 11 ? body.substr(body.size() - 11) : "";
}

// A scripted service: answers each POST by the first route whose needle occurs in its URL or
// body. A route's replies are used in order and its last reply keeps answering; a POST that no
// route takes, or a route without replies, stays unanswered.
class FakeService {
 public:
  explicit FakeService(SimHttp& http) {
    http.setDefaultResponder([this](const SimRequest& r) -> std::optional<SimResponse> {
      for (auto& route : routes_) {
        if (r.url.find(route.needle) == std::string::npos &&
            r.body.find(route.needle) == std::string::npos) {
          continue;
        }
        if (route.replies.empty()) return std::nullopt;  // held: never answered
        SimResponse out = route.replies.front();
        if (route.replies.size() > 1) route.replies.erase(route.replies.begin());
        return out;
      }
      return std::nullopt;
    });
  }
  // Replaces any earlier route with the same needle.
  void serve(const std::string& needle, std::vector<SimResponse> replies) {
    for (auto& route : routes_) {
      if (route.needle == needle) {
        route.replies = std::move(replies);
        return;
      }
    }
    routes_.push_back({needle, std::move(replies)});
  }
  void serve(const std::string& needle, const std::string& text) {
    serve(needle, std::vector<SimResponse>{SimResponse::text(text)});
  }

 private:
  struct Route {
    std::string needle;
    std::vector<SimResponse> replies;
  };
  std::vector<Route> routes_;
};

// Needles that tell the start-up requests apart.
inline constexpr const char* kGlobalSelect = "from Global_Variables";
inline constexpr const char* kCaptionsSelect = "from Captions";
inline constexpr const char* kCountriesSelect = "from Countries";
inline constexpr const char* kBlockedSelect = "Is_Blocked from Users_Info";
inline constexpr const char* kUnreadSelect = "from User_Messages";
inline constexpr const char* kLogin = "/getLoginData2";
inline constexpr const char* kReactivate = "Account_Deleted=0";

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
  // The object with this id among the visible ones, or nullptr.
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
  // Taps an object as a finger would, at the centre of its visible part; objects without a size
  // (an image whose file is not generated in this build) get the tap delivered directly.
  bool tapId(const std::string& id) {
    DisplayObject* o = byId(id);
    if (!o || !o->effectivelyVisible()) return false;
    CanvasRect r = o->visibleBounds();
    if (r.w > 0 && r.h > 0) return sim.stage.tap(r.x + r.w / 2, r.y + r.h / 2);
    return o->handleTap();
  }
  bool shown(const std::string& id) const {
    DisplayObject* o = byId(id);
    return o && o->effectivelyVisible();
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
