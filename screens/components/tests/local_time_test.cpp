// Message times as members read them: one form, in the device's local time, from either form a
// chat log holds (the service's time with its hour difference, or the device's own "%c").
#include "screens/components/local_time.h"

#include <gtest/gtest.h>

namespace velk {
namespace {

TEST(MessageTime, BothStoredFormsShowInTheDevicesLocalTime) {
  struct Case {
    const char* stored;
    int serviceHours;
    int deviceMinutes;
    const char* shown;
  } cases[] = {
      // The same instant, fetched from a service 3 hours ahead of UTC and echoed by a device
      // in UTC: one text.
      {"2027-01-03 18:45:56", 3, 0, "2027-01-03 15:45"},
      {"Sun Jan  3 15:45:56 2027", 3, 0, "2027-01-03 15:45"},
      // The device's own zone.
      {"2027-01-03 18:45:56", 3, 120, "2027-01-03 17:45"},
      {"2027-01-03 01:10:00", 3, -300, "2027-01-02 17:10"},
      {"2024-02-28 23:30:00", 0, 60, "2024-02-29 00:30"},  // leap day
      {"2026-12-31 23:59:59", -2, 0, "2027-01-01 01:59"},
      // The device's echo is already local: the zones do not move it.
      {"Mon Mar  9 14:05:30 2026", 3, 120, "2026-03-09 14:05"},
      // Anything else is shown as stored.
      {"d1", 3, 0, "d1"},
      {"", 3, 0, ""},
      {"2027-13-03 18:45:56", 3, 0, "2027-13-03 18:45:56"},
      {"2027-01-03 18:45:56 extra", 3, 0, "2027-01-03 18:45:56 extra"},
      {"Sun Foo  3 15:45:56 2027", 0, 0, "Sun Foo  3 15:45:56 2027"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shownMessageTime(c.stored, c.serviceHours, c.deviceMinutes), c.shown) << c.stored;
  }
}

}  // namespace
}  // namespace velk
