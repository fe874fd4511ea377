/*
 * Drives the messages screen through the simulated app and reads back what it requested and
 * stored. Replies are served before the screen is opened, because opening already sends the first
 * request; openThread12 does both for one conversation. The query fragments serve twice: to match
 * a request to its reply, and to find that request again afterwards.
 */
#pragma once
// The messages screen on the sim backend, signed in as member 42 with captions "9/<phrase>".
#include <string>
#include <vector>

#include "core/chat_log.h"
#include "screens/testkit/sim_app.h"

namespace velk::testing {

constexpr const char* kUnreadList = "from MsgsV";
constexpr const char* kThreadFetch = "Msg_Type from User_Messages";
constexpr const char* kMarkRead = "set Status=0";

class MessagesScreenTest : public SimApp {
 protected:
  void SetUp() override {
    start();
    state().captions.build(numberedCaptionRows({9}, 110));
    state().user.id = "42";
    sim.files.makeDirectory(Folder::Documents, "messages");
  }
  void open() {
    sim.scenes.gotoScene("messages");
    sim.clock.advance(600);
  }
  // Opens the thread with member 12, whose first fetch answers `fetch`.
  void openThread12(const std::string& fetch = "[]") {
    service.serve(kUnreadList, R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
    service.serve(kThreadFetch, fetch);
    service.serve(kMarkRead, "ok");
    open();
    // A failed ASSERT leaves this helper but not the calling test, which then runs on without an
    // open thread.
    ASSERT_TRUE(tapId("messages.row.12"));
    sim.clock.advance(1200);
  }
  std::vector<std::string> bodiesWith(const std::string& needle, const std::string& field) {
    std::vector<std::string> out;
    for (const auto& r : requestsWith(needle)) out.push_back(valueOf(r.body, field));
    return out;
  }
  std::string log(const std::string& id) {
    return readDoc("messages/" + id + ".chat.velk").value_or("<none>");
  }
};

}  // namespace velk::testing
