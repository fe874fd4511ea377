#include "app/startup_clock.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace velk {
namespace {

// Boot-relative start time of this process in ms, from field 22 of /proc/self/stat; -1 if
// unavailable. Its unit is the clock tick (usually 10 ms).
double processStartMs() {
  std::ifstream in("/proc/self/stat");
  std::string stat;
  if (!std::getline(in, stat)) return -1;
  // The command name (field 2) may hold spaces; fields after it follow the last ')'.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) {
    if (!(rest >> field)) return -1;
  }
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return -1;
  return std::stod(field) * 1000.0 / static_cast<double>(ticks);
}

double bootClockMs() {
  timespec ts{};
  clock_gettime(CLOCK_BOOTTIME, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The moment a launcher (the idle benchmark) started the process, in ms of CLOCK_BOOTTIME, from
// VELK_LAUNCHED_AT_MS; -1 when unset or not plausible. Finer than the kernel's clock ticks.
double launchedAtMs() {
  const char* text = std::getenv("VELK_LAUNCHED_AT_MS");
  if (!text || !*text) return -1;
  char* end = nullptr;
  const double at = std::strtod(text, &end);
  const double now = bootClockMs();
  if (end == text || *end != '\0' || at > now || at < now - 60000) return -1;
  return at;
}

}  // namespace

double msSinceProcessStart() {
  static const double launched = launchedAtMs();
  static const double started = launched >= 0 ? launched : processStartMs();
  static const auto fallback = std::chrono::steady_clock::now();
  if (started >= 0) return bootClockMs() - started;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fallback)
      .count();
}

}  // namespace velk
