// How long the event loop is held by replies that are hostile or merely large, and how much
// memory they take: member lists with long notes or 100,000 rows, a profile with a 1 MiB note,
// threads with a 1 MiB text, 2,000 long texts or 100,000 rows, 100,000 conversations, and a
// thread whose stored log holds a 1 MiB text. The screens run on the sim backend with virtual
// time, texts measured and every frame painted by Qt (offscreen). Each case runs in a child
// process of its own, so that its peak resident size is its own; a case is stopped after 60 s.
//
//   bench_freeze              every case: freeze_<case>_longest_ms=, freeze_<case>_peak_rss_mb=
//   bench_freeze CASE         that case only, in this process
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "bench/common/offscreen_app.h"
#include "core/chat_log.h"
#include "core/testkit/core_testkit.h"
#include "core/wire/message_rows.h"

namespace {

using namespace velk;
using Clock = std::chrono::steady_clock;

constexpr int kCaseSeconds = 60;

std::string member(int id, const std::string& notes) {
  return "{\"User_ID\":" + std::to_string(id) + ",\"User_Name\":\"Member " + std::to_string(id) +
         "\",\"User_Notes\":\"" + notes +
         "\",\"User_Gender\":2,\"User_Birth_Year\":1990,\"User_Height\":170,\"User_Weight\":60,"
         "\"User_Marital_StatusV\":\"Single\",\"User_CountryV\":\"JO\",\"User_CitizenshipV\":"
         "\"GB\",\"Last_Login3\":1,\"User_Distance\":1000,\"User_Allow_Messages\":1}";
}

std::string members(int count, const std::string& notes) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) out += (i ? "," : "") + member(100 + i, notes);
  return out + "]";
}

std::string threadRows(int count, const std::string& text) {
  std::string out = "[";
  for (int i = 0; i < count; ++i) {
    out += (i ? ",{\"ID\":" : "{\"ID\":") + std::to_string(1000 + i) + ",\"the_Msg\":\"" + text +
           "\",\"Sender_ID\":12,\"User_ID\":42,\"Sent_Date\":\"2027-01-03 18:45:56\","
           "\"Msg_Type\":1}";
  }
  return out + "]";
}

struct Run : bench::OffscreenApp {
  Run() : service(sim.http) {}

  // One step of the event loop at a time (the timers due at one moment), each followed by the
  // frame the window would paint; the longest step is how long the control interface waits.
  void runFor(std::int64_t virtualMs) {
    const std::int64_t end = sim.clock.nowMs() + virtualMs;
    while (sim.clock.nowMs() < end) {
      const auto began = Clock::now();
      const auto due = sim.clock.nextDue();
      if (due && *due <= end) {
        sim.clock.runNext();
      } else {
        sim.clock.advance(end - sim.clock.nowMs());
      }
      paint();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
      if (ms > longestMs) longestMs = ms;
    }
  }
  // Signs member 42 in through the usual start-up replies and lands on home.
  void startAtHome(const std::string& list) {
    auto doc = [&](const char* name, const std::string& text) {
      sim.files.writeAtomic(Folder::Documents, name, text);
    };
    doc("velk.ini", "229\ngb");
    doc("cred.velk", "42");
    doc("langs.lang", velk::testing::fixture("captions_bare.txt"));
    service.serve(velk::testing::kGlobalSelect, velk::testing::fixture("global_settings.txt"));
    service.serve(velk::testing::kCaptionsSelect, velk::testing::fixture("captions.txt"));
    service.serve(velk::testing::kCountriesSelect, velk::testing::fixture("countries.txt"));
    service.serve(velk::testing::kBlockedSelect, velk::testing::fixture("blocked_0.txt"));
    service.serve(velk::testing::kLogin, velk::testing::fixture("login_ok.txt"));
    service.serve("/GeneralSQLSearch", list);
    service.serve("MsgCount", "[{\"MsgCount\":0}]");
    app->start();
    runFor(6000);
  }
  void startAtMessages(const std::string& unread, const std::string& fetch) {
    app->start();
    signedInEnglish();
    app->state().user.id = "42";
    sim.files.makeDirectory(Folder::Documents, "messages");
    service.serve("from MsgsV", unread);
    service.serve("Msg_Type from User_Messages", fetch);
    service.serve("set Status=0", "ok");
    service.serve("MsgCount", "[{\"MsgCount\":0}]");
    sim.scenes.gotoScene("messages");
    runFor(1000);
  }
  void tap(const std::string& id) {
    sim.stage.settle();
    DisplayObject* o = find(sim.stage.root(), id);
    const auto began = Clock::now();
    if (o) o->handleTap();
    runFor(0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    if (ms > longestMs) longestMs = ms;
    if (!o) std::fprintf(stderr, "no %s to tap\n", id.c_str());
  }

  static DisplayObject* find(const Group& group, const std::string& id) {
    for (std::size_t i = 0; i < group.numChildren(); ++i) {
      DisplayObject* child = group.child(i);
      if (child->id() == id) return child;
      if (auto* g = dynamic_cast<const Group*>(child)) {
        if (auto* hit = find(*g, id)) return hit;
      }
    }
    return nullptr;
  }

  velk::testing::FakeService service;
  double longestMs = 0;
};

const std::string kOneConversation = R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])";

struct Case {
  const char* name;
  std::function<void(Run&)> run;
};

const Case kCases[] = {
    {"list_40_notes_65000", [](Run& r) { r.startAtHome(members(40, std::string(65000, 'x'))); }},
    {"list_note_1mib", [](Run& r) { r.startAtHome(members(1, std::string(1 << 20, 'x'))); }},
    {"profile_note_1mib",
     [](Run& r) {
       r.startAtHome(members(1, "short"));
       std::string profile =
           velk::testing::readFixture(VELK_MEMBERS_FIXTURE_DIR, "profile_full.txt");
       const std::string key = "\"U_User_Notes\":\"";
       const auto at = profile.find(key) + key.size();
       profile.replace(at, profile.find('"', at) - at, std::string(1 << 20, 'x'));
       r.service.serve("/getUserProfile", profile);
       r.tap("home.card.100.profile");
       r.runFor(3000);
     }},
    {"list_100000_rows",
     [](Run& r) { r.startAtHome(members(100000, "Looking for a kind partner")); }},
    {"thread_text_1mib",
     [](Run& r) {
       r.startAtMessages(kOneConversation, threadRows(1, std::string(1 << 20, 'x')));
       r.tap("messages.row.12");
       r.runFor(3000);
     }},
    {"thread_2000_texts_7900",
     [](Run& r) {
       r.startAtMessages(kOneConversation, threadRows(2000, std::string(7900, 'x')));
       r.tap("messages.row.12");
       r.runFor(3000);
     }},
    {"thread_100000_rows",
     [](Run& r) {
       r.startAtMessages(kOneConversation, threadRows(100000, "Hello, how are you?"));
       r.tap("messages.row.12");
       r.runFor(3000);
     }},
    {"unread_100000",
     [](Run& r) {
       std::string unread = "[";
       for (int i = 0; i < 100000; ++i) {
         unread += (i ? ",{\"Sender_ID\":" : "{\"Sender_ID\":") + std::to_string(1000 + i) +
                   ",\"User_Name\":\"Member\",\"TheCount\":1}";
       }
       r.startAtMessages(unread + "]", "[]");
       r.runFor(3000);
     }},
    {"thread_reopen_stored_1mib",
     [](Run& r) {
       r.sim.files.makeDirectory(Folder::Documents, "messages");
       r.sim.files.writeAtomic(
           Folder::Documents, "messages/12.chat.velk",
           wire::ownRowText(std::string(1 << 20, 'x'), "12", "42", "2027-01-03 18:45:56", "1"));
       r.startAtMessages(kOneConversation, "[]");
       r.tap("messages.row.12");
       r.runFor(3000);
     }},
};

int runCase(const Case& c) {
  Run r;
  c.run(r);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("freeze_%s_longest_ms=%.0f\nfreeze_%s_peak_rss_mb=%.0f\n", c.name, r.longestMs,
              c.name, usage.ru_maxrss / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1) {
    QGuiApplication qt(argc, argv);
    for (const Case& c : kCases) {
      if (std::strcmp(c.name, argv[1]) == 0) return runCase(c);
    }
    std::fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
  }
  for (const Case& c : kCases) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      alarm(kCaseSeconds);
      execl("/proc/self/exe", argv[0], c.name, static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("freeze_%s_longest_ms=over %d s (stopped)\n", c.name, kCaseSeconds);
    }
  }
  return 0;
}
