// velk-service --config FILE --data DIR [--demo] [--demo-photos DIR]
// velk-service --config FILE --data DIR backup DEST | restore SOURCE
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <pthread.h>

#include "service/http/connection_limits.h"
#include "service/http/http_server.h"
#include "service/service.h"
#include "service/store/backup.h"
#include "shared/install_paths.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: velk-service --config FILE --data DIR [--demo] [--demo-photos DIR]\n"
               "       velk-service --config FILE --data DIR backup DEST\n"
               "       velk-service --config FILE --data DIR restore SOURCE\n"
               "  --config FILE       settings file ([service], [seals], [server])\n"
               "  --data DIR          database and media folder\n"
               "  --demo              create DIR if needed and fill a new database with demo data\n"
               "  --demo-photos DIR   member photos for the demo (default: installed or built)\n"
               "  backup DEST         write a consistent copy of the store to DEST (while the\n"
               "                      service runs)\n"
               "  restore SOURCE      load a copy into the store, which must still be empty\n");
}

}  // namespace

// Returns 2 for a wrong command line, 1 for a failure while loading or running, and 0 after a
// finished command or a requested stop.
int main(int argc, char** argv) {
  using namespace velk::service;
  // An installed program takes the photos its package brought; the build tree its own.
  std::string configPath, dataDir,
      photoDir = velk::installedOr(
          velk::installedShareFile(velk::runningExecutable(), "demo/members"), VELK_DEMO_PHOTO_DIR);
  bool demo = false;
  std::string command, commandFile;  // backup DEST, restore SOURCE
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option without its value fails the i + 1 test and falls through to the usage text. A
    // repeated option overrides the earlier one.
    if (a == "--config" && i + 1 < argc) {
      configPath = argv[++i];
    } else if (a == "--data" && i + 1 < argc) {
      dataDir = argv[++i];
    } else if (a == "--demo") {
      demo = true;
    } else if (a == "--demo-photos" && i + 1 < argc) {
      photoDir = argv[++i];
    } else if ((a == "backup" || a == "restore") && command.empty() && i + 1 < argc) {
      // A second command reaches the usage branch, because command is no longer empty. The next
      // argument is taken as the file even if it begins with dashes.
      command = a;
      commandFile = argv[++i];
    } else {
      usage();
      return 2;
    }
  }
  if (configPath.empty() || dataDir.empty()) {
    usage();
    return 2;
  }
  std::string settingsError;
  auto settings = Settings::load(configPath, &settingsError);
  if (!settings) {
    std::fprintf(stderr, "velk-service: %s\n", settingsError.c_str());
    return 1;
  }
  // Runs and exits before any Service exists, so a backup or restore opens no port here, and
  // --demo has no effect on it.
  if (!command.empty()) {
    try {
      if (command == "backup") {
        backupStore(*settings, dataDir, commandFile);
      } else {
        restoreStore(*settings, dataDir, commandFile);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "velk-service: %s failed: %s\n", command.c_str(), e.what());
      return 1;
    }
    return 0;
  }

  // Block the stop signals in every thread; the main thread waits for them below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so this has to come before the
  // Service is built. Otherwise a worker could receive the signal, and its default action would
  // end the process without a drain.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed would otherwise kill the process; now the write
  // just returns an error.
  std::signal(SIGPIPE, SIG_IGN);
  raiseDescriptorLimit();

  try {
    ServiceConfig config;
    // Moves the settings away, so they must not be read through this variable any more.
    config.settings = std::move(*settings);
    config.dataDir = dataDir;
    config.demo = demo;
    config.demoPhotoDir = photoDir;
    Service service(std::move(config));
    service.start();
    logLine("velk-service: web service on port " + std::to_string(service.port('W')) +
            ", media hosts A " + std::to_string(service.port('A')) + ", B " +
            std::to_string(service.port('B')) + ", C " + std::to_string(service.port('C')) +
            ", store " + service.store().name() + ", up to " +
            std::to_string(service.connectionLimit()) + " connections");
    int sig = 0;
    // Takes the signal as a plain return value, so the shutdown below is ordinary code without the
    // limits of a signal handler. Both signals stay blocked, so a second one does not cut the
    // drain short.
    sigwait(&stopSignals, &sig);
    logLine("velk-service: stopping");
    service.drain();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk-service: %s\n", e.what());
    return 1;
  }
  return 0;
}
