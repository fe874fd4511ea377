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

}  // namespace velk
