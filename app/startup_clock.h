#pragma once
// Time since the process started, for the start-up measurement. The kernel's start time of
// the process counts the loading of the program and its libraries too; where it cannot be
// read, the time since the first call of this function stands in. A launcher that sets
// VELK_LAUNCHED_AT_MS (CLOCK_BOOTTIME in ms, taken as it starts the process) gives a finer
// origin than the kernel's clock ticks (10 ms apart).
#include <cstdint>

namespace velk {

// Milliseconds since the process started.
double msSinceProcessStart();

}  // namespace velk
