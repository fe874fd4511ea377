#pragma once
// The device's wall clock where the member pieces need it: the calendar year of ages, and the
// sending time a quick message records in the chat log. Wall time names and dates things;
// it never times them (timers come from the platform clock).
#include <string>

namespace velk {

class Clock;

// The device's current calendar year.
int currentYear(const Clock& clock);

// The device's local date and time in the "%c" form of the POSIX locale,
// "Mon Mar  9 14:05:30 2026", whatever the device's language.
std::string sentDateNow(const Clock& clock);

// A message row's stored time as a member reads it: "2027-01-03 15:45", in the device's local
// time, whichever form was stored. The service's form "2027-01-03 18:45:56" is its own time,
// `serviceHourDifference` hours ahead of UTC; the form of sentDateNow() ("Sun Jan  3 15:45:56
// 2027") is the device's already. `deviceOffsetMinutes`: the device's zone, ahead of UTC. Any
// other text is shown as it is.
std::string shownMessageTime(const std::string& stored, int serviceHourDifference,
                             int deviceOffsetMinutes);

}  // namespace velk
