/*
 * Default local time readings for a Clock, taken from the C library and shifted to calendar years
 * and months from 1.
 */
#include "platform/api/clock.h"

#include <ctime>

namespace velk {

LocalDateTime Clock::localNow() const {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

int Clock::utcOffsetMinutes() const {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  // tm_gmtoff counts seconds east of UTC, so 7200 gives 120 and zones to the west give negative
  // minutes.
  return static_cast<int>(parts.tm_gmtoff / 60);
}

}  // namespace velk
