#pragma once
// Test kit of the core: the shipped settings, canned replies from the fixture folder, readers
// for the wire bodies and a scripted service on the sim HTTP transport. Linked by the tests of
// the core and of every layer above it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/wire/rows.h"
#include "platform/sim/sim_platform.h"
#include "shared/settings.h"

namespace velk::testing {

// The app's two folders (documents, temporary) inside a temporary folder of their own, removed
// with it: for tests of the files themselves, without the rest of the sim backend.
class TempAppFolders {
  SimTempFolder root_{"files"};  // first: the folders live in it

 public:
  Files files{root_.path() + "/docs", root_.path() + "/tmp"};
};

// A canned reply from a fixture folder, as the service sends it.
inline std::string readFixture(const std::string& folder, const std::string& name) {
  std::ifstream in(folder + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << folder << "/" << name;
  std::ostringstream out;
  out << in.rdbuf();
  std::string text = out.str();
  // Fixture files end with a line feed for the editor's sake; replies do not.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A canned reply from the core's fixture folder.
inline std::string fixture(const std::string& name) {
  return readFixture(VELK_FIXTURE_DIR, name);
}

// Caption rows in which phrase P of screen S reads "S/P", for phrases 1 to lastPhrase of each
// screen, so that a test sees which phrase a text came from.
inline Json numberedCaptionRows(const std::vector<int>& screens, int lastPhrase) {
  Json rows = Json::array();
  for (int screen : screens) {
    for (int phrase = 1; phrase <= lastPhrase; ++phrase) {
      rows.push_back({{"Lua_ID", screen},
                      {"Phrase_ID", phrase},
                      {"Phrase_Content", std::to_string(screen) + "/" + std::to_string(phrase)}});
    }
  }
  return rows;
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

}  // namespace velk::testing
