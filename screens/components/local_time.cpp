/*
 * Turns stored message times into the short form a member reads, and gives the current year and
 * sending time from the platform clock. shownMessageTime() tries the service's form first and
 * shifts it through seconds since 1970; the POSIX form is already local and is only rewritten.
 * Each parser returns nothing for text it cannot accept, and text refused by both comes back
 * unchanged.
 */
#include "screens/components/local_time.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

#include "core/chat_log.h"
#include "platform/api/clock.h"

namespace velk {

int currentYear(const Clock& clock) {
  return clock.localNow().year;
}

std::string sentDateNow(const Clock& clock) {
  return posixDateTime(clock.localNow());
}

namespace {

struct Moment {
  int year, month, day, hour, minute, second;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, int m, int d) {
  // January and February belong to the year before, so a counted year starts in March and its leap
  // day comes last.
  y -= m <= 2;
  // An era is 400 years, or 146097 days. Integer division rounds towards zero, so negative years
  // need the 399 to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // The day within the year from March, starting at 0: 1 March gives 2 / 5 + 0 = 0, and 3 January,
  // month 10, gives 1532 / 5 + 2 = 308.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days lie between 0000-03-01 and 1970-01-01, so the latter comes out as 0.
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil(), with the time of day split off first.
Moment civilFromSeconds(long long t) {
  // Rounds down before 1970 too: t = -1 gives day -1 and a rest of 86399, the last second of 1969.
  long long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  long long rest = t - days * 86400;
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return {y,
          m,
          d,
          static_cast<int>(rest / 3600),
          static_cast<int>(rest % 3600 / 60),
          static_cast<int>(rest % 60)};
}

// Second 60 allows for a leap second; secondsOf() carries 23:59:60 into the next day's midnight.
bool valid(const Moment& m) {
  return m.year >= 1900 && m.year <= 9999 && m.month >= 1 && m.month <= 12 && m.day >= 1 &&
         m.day <= 31 && m.hour >= 0 && m.hour <= 23 && m.minute >= 0 && m.minute <= 59 &&
         m.second >= 0 && m.second <= 60;
}

long long secondsOf(const Moment& m) {
  return daysFromCivil(m.year, m.month, m.day) * 86400 + m.hour * 3600LL + m.minute * 60LL +
         m.second;
}

// "2027-01-03 18:45:56" (the service's), nothing before or after it.
std::optional<Moment> serviceForm(const std::string& text) {
  Moment m{};
  char end = 0;
  // The last %c matches only if something follows the seconds. The count is then 7, so exactly 6
  // proves that the text ended there.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &m.year, &m.month, &m.day, &m.hour,
                  &m.minute, &m.second, &end) != 6) {
    return std::nullopt;
  }
  return valid(m) ? std::optional<Moment>(m) : std::nullopt;
}

// "Sun Jan  3 15:45:56 2027" (the POSIX "%c" of sentDateNow).
std::optional<Moment> posixForm(const std::string& text) {
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char weekday[4] = {}, month[4] = {}, end = 0;
  Moment m{};
  // The widths of 3 leave room for the terminator in the arrays of 4. The weekday is read but not
  // compared with the date.
  if (std::sscanf(text.c_str(), "%3s %3s %d %2d:%2d:%2d %4d%c", weekday, month, &m.day, &m.hour,
                  &m.minute, &m.second, &m.year, &end) != 7) {
    return std::nullopt;
  }
  // An unknown month name leaves 0, which valid() refuses.
  m.month = 0;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (std::strcmp(month, kMonths[i]) == 0) m.month = static_cast<int>(i) + 1;
  }
  return valid(m) ? std::optional<Moment>(m) : std::nullopt;
}

}  // namespace

std::string shownMessageTime(const std::string& stored, int serviceHourDifference,
                             int deviceOffsetMinutes) {
  std::optional<Moment> local;
  if (auto service = serviceForm(stored)) {
    // With the service 3 hours ahead and the device 60 minutes ahead, 18:45:56 becomes 15:45:56
    // UTC and then 16:45 local. Working in seconds lets the date change too when the shift crosses
    // midnight.
    const long long utc = secondsOf(*service) - serviceHourDifference * 3600LL;
    local = civilFromSeconds(utc + deviceOffsetMinutes * 60LL);
  } else {
    local = posixForm(stored);
  }
  if (!local) return stored;
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", local->year, local->month, local->day,
                local->hour, local->minute);
  return out;
}

}  // namespace velk
