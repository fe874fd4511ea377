/*
 * Runs the demo fill in a fixed order, with one clock value and one seeded generator.
 */
#include "service/demo/demo_data.h"

#include <ctime>

#include "service/demo/internal.h"

namespace velk::service::demo {

// Shifts the instant and then formats it as UTC, so the machine's time zone plays no part: 0 gives
// "1970-01-01 03:00:00".
std::string localDate(long long epochSeconds) {
  auto t = static_cast<std::time_t>(epochSeconds + kHourDifference * 3600);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void fillDemoAt(Sink& sink, const DemoOptions& options, long long now) {
  Rng rng(options.seed);
  fillGlobals(sink, options);
  fillCountries(sink);
  fillCaptions(sink);
  fillLookups(sink);
  // Must precede fillWelcomeMessages, which picks its senders from this list.
  auto members = fillMembers(sink, options, rng, now);
  fillAnnouncements(sink, now);
  fillWelcomeMessages(sink, members, firstRegisteredId(options), now);
}

void fillDemo(Sink& sink, const DemoOptions& options) {
  fillDemoAt(sink, options, static_cast<long long>(std::time(nullptr)));
}

}  // namespace velk::service::demo
