// The codec over a language's worth of captions, and building the caption table from a
// 10,000-row reply (parse + decode + table), as the caption loader does once per start.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/captions.h"
#include "core/wire/rows.h"
#include "shared/codec.h"

namespace {

constexpr int kCaptions = 10000;

// Plain captions of mixed length and content: Latin and Arabic text, punctuation, digits and
// line breaks, as member-facing phrases have.
std::vector<std::string> plainCaptions() {
  const std::vector<std::string> parts = {
      "Welcome back, ",
      "please wait",
      "! Your profile is 100% complete.",
      "مرحبا بك؟ ",
      "Year 2005 - ",
      "it's here:",
      "\n(new) [messages] {3}",
      "\xD8\xB4\xD9\x83\xD8\xB1\xD8\xA7",
  };
  std::vector<std::string> out;
  out.reserve(kCaptions);
  for (int i = 0; i < kCaptions; ++i) {
    std::string text;
    // Caption i joins i % 5 + 1 parts, stepping three places through the eight: i = 7 takes parts
    // 7, 2 and 5. The index added at the end makes each caption distinct, as no part ends in a
    // digit.
    for (int k = 0; k <= i % 5; ++k) text += parts[(i + k * 3) % parts.size()];
    out.push_back(text + std::to_string(i));
  }
  return out;
}

void BM_UnClean10kCaptions(benchmark::State& state) {
  const auto captions = plainCaptions();
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping calls whose results are unused.
    for (const auto& c : captions) benchmark::DoNotOptimize(velk::unClean(c));
  }
  // Counts captions, not passes over the set, so the reported rate is captions per second.
  state.SetItemsProcessed(state.iterations() * kCaptions);
}
BENCHMARK(BM_UnClean10kCaptions)->Unit(benchmark::kMillisecond);

void BM_ReClean10kCaptions(benchmark::State& state) {
  std::vector<std::string> encoded;
  // Encoding happens before the timed loop, so only reClean is measured.
  for (const auto& c : plainCaptions()) encoded.push_back(velk::unClean(c));
  for (auto _ : state) {
    for (const auto& c : encoded) benchmark::DoNotOptimize(velk::reClean(c));
  }
  state.SetItemsProcessed(state.iterations() * kCaptions);
}
BENCHMARK(BM_ReClean10kCaptions)->Unit(benchmark::kMillisecond);

std::string captionReply() {
  velk::Json rows = velk::Json::array();
  const auto captions = plainCaptions();
  for (int i = 0; i < kCaptions; ++i) {
    // Each Lua_ID gets 400 phrases, so no pair of ids repeats: i = 0 gives 1 and 1, i = 9999 gives
    // 25 and 400.
    rows.push_back({{"Lua_ID", 1 + i / 400},
                    {"Phrase_Content", velk::unClean(captions[i])},
                    {"Phrase_ID", 1 + i % 400}});
  }
  return rows.dump();
}

void BM_CaptionTableFrom10kRowReply(benchmark::State& state) {
  const std::string reply = captionReply();
  // One table serves all iterations, so from the second on it is built over an already filled one.
  velk::CaptionTable table;
  for (auto _ : state) {
    bool ok = table.buildFromReply(reply);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * kCaptions);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_CaptionTableFrom10kRowReply)->Unit(benchmark::kMillisecond);

void BM_CaptionTableBuildOnly(benchmark::State& state) {
  // The reply is made and parsed once, outside the loop; the gap to BM_CaptionTableFrom10kRowReply
  // shows roughly what parsing costs.
  const auto rows = velk::parseRows(captionReply());
  velk::CaptionTable table;
  for (auto _ : state) table.build(*rows);
  state.SetItemsProcessed(state.iterations() * kCaptions);
}
BENCHMARK(BM_CaptionTableBuildOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
