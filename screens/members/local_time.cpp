/*
 * Turns the current local time into a year number or a fixed-form English date line. Each call of
 * either function takes its own reading through localNow.
 */
#include "screens/members/local_time.h"

#include <cstdio>
#include <ctime>

#include "engine/platform/clock.h"

namespace velk {
namespace {

std::tm localNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

}  // namespace

int currentYear(const Clock&) {
  // tm_year counts from 1900, so 124 gives 2024.
  return localNow().tm_year + 1900;
}

std::string sentDateNow(const Clock&) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // One reading supplies every part, so the text can't mix two moments: "Tue Mar  5 09:07:03
  // 2024", with a one-digit day padded by a space.
  const std::tm t = localNow();
  char out[64];
  // Formatted by hand: strftime follows the process locale, which the desktop sets from the
  // environment.
  std::snprintf(out, sizeof out, "%s %s %2d %02d:%02d:%02d %d", kDays[t.tm_wday % 7],
                kMonths[t.tm_mon % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  return out;
}

}  // namespace velk
