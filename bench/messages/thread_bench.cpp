// Opening a chat thread whose log holds 10,000 rows against one of 50: the tap on the
// conversation, the history read and drawn, the scroll to the bottom finished, and the first
// frame painted with the real painter and text metrics (offscreen; files and transfers on the
// sim backend). Time per opening and the heap the opening takes (its peak above what was held
// before, and what the open thread keeps) are reported side by side.
//
//   bench_thread                      the timing benchmarks, then the heap figures
//                                     (thread_heap_peak_<rows>=bytes, thread_heap_held_<rows>=)
//   bench_thread --peak-rss=ROWS      opens one thread of ROWS rows and prints the process's
//                                     peak resident size (thread_peak_rss_kb_<rows>=), run once
//                                     per size by tools/bench.sh
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "bench/common/offscreen_app.h"
#include "bench/messages/heap_counter.h"
#include "core/chat_log.h"
#include "core/wire/message_rows.h"

namespace {

using namespace velk;

// A conversation as members write it: short and long texts from both sides, now and then an
// emote and a row that is stored but never drawn.
std::string chatLogOf(int rows) {
  static const char* const kTexts[] = {
      "Hello",
      "How are you today?",
      "I read your profile and I think we share a lot: family first, honesty, and a quiet "
      "life near the sea. Would you like to talk more about what you are looking for?",
      "Yes, of course",
      "My parents would like to meet your family one day, when you are ready.",
      "Thank you, that is kind"};
  std::string out = "[";
  for (int i = 0; i < rows; ++i) {
    // Counted from the last row, so that the rows on screen are the same in every log: what
    // differs is only how much history lies above them.
    const int k = rows - 1 - i;
    const bool mine = k % 3 == 1;
    std::string kind = "1", content = kTexts[k % 6];
    if (k % 10 == 7) kind = "4", content = std::to_string(k % 31 + 1);
    if (k % 50 == 33) kind = "6", content = "room" + std::to_string(k);
    std::string row = wire::ownRowText(content, mine ? "1" : "12", mine ? "12" : "1",
                                       "Mon Mar  9 14:05:30 2026", kind);
    if (i > 0) out += ',';
    out.append(row, 1, row.size() - 2);
  }
  return out + "]";
}

// A conversation stored a while before the thread opens, as any is: a log written within the
// last tick of the file system's clock is read whole, in case a same-size rewrite hides behind
// its stamp.
void writeStoredLog(Files& files, int rows) {
  files.makeDirectory(Folder::Documents, "messages");
  files.writeAtomic(Folder::Documents, "messages/12.chat.velk", chatLogOf(rows));
  std::this_thread::sleep_for(kStampTrustGap + std::chrono::milliseconds(20));
}

struct Thread : bench::OffscreenApp {
  explicit Thread(int rows) {
    app->start();  // its first screen waits for a reply that never comes
    sim.clock.advance(100);
    signedInEnglish();
    app->state().unreadMessageCount = 0;
    writeStoredLog(sim.files, rows);
    sim.http.setDefaultResponder([](const SimRequest& r) -> std::optional<SimResponse> {
      if (r.body.find("from MsgsV") != std::string::npos)
        return SimResponse::text(R"([{"Sender_ID":12,"User_Name":"A","TheCount":1}])");
      if (r.body.find("from User_Messages") != std::string::npos) return SimResponse::text("[]");
      return std::nullopt;
    });
    sim.scenes.gotoScene("messages");
    sim.clock.advance(600);
    paint();
  }
  // The conversation's photo opens the thread; the scroll to the bottom takes 500 ms.
  void open() {
    tapRow();
    sim.clock.advance(600);
    paint();
  }
  void close() {
    tap("messages.back");
    sim.clock.advance(600);
    paint();
    sim.stage.flushRetired();
  }
  void tapRow() { tap("messages.row.12"); }
  void tap(const std::string& id) {
    DisplayObject* o = findById(sim.stage.root(), id);
    if (!o) {
      std::fprintf(stderr, "bench_thread: %s is not on the stage\n", id.c_str());
      std::exit(1);
    }
    o->handleTap();
  }
};

void BM_OpenThread(benchmark::State& state) {
  Thread t(static_cast<int>(state.range(0)));
  t.open();  // fonts, images and the painter's caches warm, as after any earlier thread
  t.close();
  for (auto _ : state) {
    t.open();
    state.PauseTiming();
    t.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenThread)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

// The parts of an opening that grow with the log: reading it, checking it and finding its rows
// (what the thread does), against decoding every row (what it did before).
void readLog(benchmark::State& state, bool decodeAll) {
  SimPlatform sim(SimOptions{SimOptions::generatedAssets(), 1});
  writeStoredLog(sim.files, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (decodeAll) {
      benchmark::DoNotOptimize(readChatLog(sim.files, "12.chat.velk"));
    } else {
      benchmark::DoNotOptimize(ChatLogRows::read(sim.files, "12.chat.velk"));
    }
  }
}
void BM_ReadAndIndexChatLog(benchmark::State& state) {
  readLog(state, false);
}
void BM_ReadAndDecodeChatLog(benchmark::State& state) {
  readLog(state, true);
}
BENCHMARK(BM_ReadAndIndexChatLog)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndDecodeChatLog)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

// A fetch of one row appended to a long log, as the open thread does with every reply that
// carries rows (the log read, checked and written anew).
void BM_AppendFetchToChatLog(benchmark::State& state) {
  SimPlatform sim(SimOptions{SimOptions::generatedAssets(), 1});
  sim.files.makeDirectory(Folder::Documents, "messages");
  sim.files.writeAtomic(Folder::Documents, "messages/12.chat.velk",
                        chatLogOf(static_cast<int>(state.range(0))));
  const std::string fetched =
      R"([{"ID":41,"the_Msg":"Yes","Sender_ID":12,"User_ID":1,"Sent_Date":"2026-03-09 14:05","Msg_Type":1}])";
  appendToChatLog(sim.files, "12.chat.velk", fetched);  // as the app wrote the log before
  for (auto _ : state) appendToChatLog(sim.files, "12.chat.velk", fetched);
}
BENCHMARK(BM_AppendFetchToChatLog)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

struct HeapFigures {
  std::size_t peak = 0, held = 0;
};

HeapFigures heapOfOpening(int rows) {
  Thread t(rows);
  // Twice: the first opening checks the log and writes its index; what the second keeps
  // replaces what an opening by the index keeps.
  for (int i = 0; i < 2; ++i) {
    t.open();
    t.close();
  }
  const std::size_t before = bench::heapLive();
  bench::resetHeapPeak();
  t.open();
  return {bench::heapPeak() - before, bench::heapLive() - before};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--peak-rss=", 11) == 0) {
      Thread t(std::atoi(argv[i] + 11));
      // The log with the index an earlier run of the app left: checked in a child process, so
      // that the check's memory is not this one's peak.
      if (const pid_t child = fork(); child == 0) {
        ChatLogRows::read(t.sim.files, "12.chat.velk");
        std::_Exit(0);
      } else if (child > 0) {
        waitpid(child, nullptr, 0);
      }
      t.open();
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::printf("thread_peak_rss_kb_%s=%ld\n", argv[i] + 11, usage.ru_maxrss);
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Bytes on the heap above what was held before the opening: its peak, and what the open
  // thread keeps.
  for (int rows : {50, 10000}) {
    const HeapFigures heap = heapOfOpening(rows);
    std::printf("thread_heap_peak_%d=%zu\nthread_heap_held_%d=%zu\n", rows, heap.peak, rows,
                heap.held);
  }
  return 0;
}
