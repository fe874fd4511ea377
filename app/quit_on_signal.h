#pragma once
// Turns SIGINT and SIGTERM into a normal quit of the Qt event loop, so that the app's exit
// handler runs and the screens are taken down in order when a script stops the app.
#include <functional>

namespace velk {

// Call once, after the QCoreApplication exists.
void quitOnTerminationSignals();
// Runs `report` on the event thread at each SIGUSR1 (the benchmark asks for the frame count so).
// Call after quitOnTerminationSignals().
void reportOnUserSignal(std::function<void()> report);

}  // namespace velk
