// velk-service as a whole: reads the settings, opens the store (creating the schema on first
// start, and the demo content when asked), and serves the web service and media hosts A, B
// and C on the ports of the [service] addresses.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "service/media/media_store.h"
#include "service/settings.h"
#include "service/store/notifications.h"
#include "service/store/store.h"

namespace velk::service {

struct ServiceConfig {
  Settings settings;
  std::string dataDir;
  bool demo = false;
  std::string demoPhotoDir;
  int demoMembers = 200;
  std::function<long long()> clock;  // seconds since 1970 UTC; the system clock when empty
  bool quiet = false;                // no request log lines
};

class Service {
 public:
  // Throws std::runtime_error with a message for the operator when the settings, the data
  // folder, the store or a port cannot be used.
  explicit Service(ServiceConfig config);
  ~Service();

  void start();
  void stop();
  // The orderly stop (SIGTERM): /healthz answers 503, no new connections are accepted, the
  // requests under way finish within [server] drainSeconds, then stop().
  void drain();

  // The bound port of the web service ('W') or media host 'A', 'B', 'C'.
  unsigned short port(char role) const;
  Store& store();
  // The notifications between the processes on one database (service/store/notifications.h):
  // subscribe before start().
  Notifications& notifications();
  MediaStore& media();
  // The bound on open connections of all listeners together.
  std::size_t connectionLimit() const;
  // The most bytes of bodies and outgoing files held in memory at once since start.
  std::size_t bufferedPeak() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Opens the store the settings name ([server] store = sqlite | postgresql) for dataDir and
// creates the schema when the database is new. fresh tells whether it was.
std::unique_ptr<Store> openConfiguredStore(const Settings& settings, const std::string& dataDir,
                                           bool* fresh);

}  // namespace velk::service
