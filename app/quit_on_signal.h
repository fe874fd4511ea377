#pragma once
// Turns SIGINT and SIGTERM into a normal quit of the Qt event loop, so that the app's exit
// handler runs and the screens are taken down in order when a script stops the app.
namespace velk {

// Call once, after the QCoreApplication exists.
void quitOnTerminationSignals();

}  // namespace velk
