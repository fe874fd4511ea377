// A throw-away PostgreSQL 15 server for the protocol tests: initdb and pg_ctl from Debian's
// packages in a temporary folder, reachable only through a Unix socket in that folder. When
// the tests run as root the server runs as the "postgres" system user (PostgreSQL refuses
// root).
#pragma once

#include <memory>
#include <string>

#include "service/settings.h"

namespace velk::service::test {

class PgServer {
 public:
  // The shared server of this test process, started on first use; nullptr with a reason when
  // PostgreSQL cannot be started here.
  static PgServer* shared(std::string* whyNot);
  // True when the run must not skip the PostgreSQL cases (VELK_REQUIRE_POSTGRES set, as CI
  // does): a missing server is then a failure, not a quiet skip.
  static bool required();

  // Points `settings` at a new empty database of the shared server. Without a server it fails
  // the current test (when required()) or skips it; the caller returns when
  // ::testing::Test::IsSkipped() or HasFatalFailure() says so.
  static void useFreshDatabase(Settings& settings);

  // A new empty database; returns its libpq conninfo.
  std::string createDatabase();

  ~PgServer();

 private:
  PgServer() = default;
  bool start(std::string* whyNot);
  std::string dir_;
  std::string runAs_;  // "" or "postgres"
  int port_ = 0;
  int databases_ = 0;
  bool running_ = false;
};

}  // namespace velk::service::test
