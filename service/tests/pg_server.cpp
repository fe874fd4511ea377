/*
 * Runs one private PostgreSQL server per test process and hands out numbered databases on it. The
 * first call of shared() starts the server, and the outcome, a server or a reason, is kept for
 * later calls. useFreshDatabase() builds on that and writes the new database's conninfo into the
 * settings, so it must run before a service is made from them. The static owner's destructor stops
 * the server and removes its folder when the process exits.
 */
#include "service/tests/pg_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace velk::service::test {
namespace fs = std::filesystem;

namespace {
const std::string kBin = "/usr/lib/postgresql/15/bin";

// Returns the raw status of system(), so callers only compare it with 0. The command passes
// through a shell, which the redirections and quotes below rely on.
int run(const std::string& cmd) {
  return std::system(cmd.c_str());
}
}  // namespace

PgServer* PgServer::shared(std::string* whyNot) {
  static std::unique_ptr<PgServer> server;
  static std::string reason;
  static std::once_flag once;
  std::call_once(once, [] {
    // make_unique cannot reach the private constructor, hence the plain new.
    auto s = std::unique_ptr<PgServer>(new PgServer());
    if (s->start(&reason)) server = std::move(s);
  });
  if (!server && whyNot) *whyNot = reason;
  return server.get();
}

bool PgServer::start(std::string* whyNot) {
  if (!fs::exists(kBin + "/initdb") || !fs::exists(kBin + "/pg_ctl")) {
    *whyNot =
        "PostgreSQL 15 server binaries not found in " + kBin + " (install the postgresql package)";
    return false;
  }
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/velk-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *whyNot = "cannot create a temporary folder";
    return false;
  }
  dir_ = tmpl;
  std::string prefix;
  if (geteuid() == 0) {
    const passwd* pw = getpwnam("postgres");
    if (!pw) {
      *whyNot = "running as root and there is no postgres user to run the server";
      return false;
    }
    // mkdtemp gives access to the owner only, so the postgres user could not enter the folder
    // without this.
    if (chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      *whyNot = "cannot hand the temporary folder to the postgres user";
      return false;
    }
    runAs_ = "postgres";
    prefix = "runuser -u postgres -- ";
  }
  // A port number only names the socket file; the socket lives in our own folder.
  port_ = 20000 + static_cast<int>(getpid() % 20000);
  const std::string data = dir_ + "/data";
  if (run(prefix + kBin + "/initdb -D " + data + " -A trust -U velk -E UTF8 --no-locale >" + dir_ +
          "/initdb.log 2>&1") != 0) {
    *whyNot = "initdb failed, see " + dir_ + "/initdb.log";
    return false;
  }
  const std::string opts = "-c listen_addresses='' -c unix_socket_directories='" + dir_ + "' -p " +
                           std::to_string(port_) +
                           " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
  // -w waits until the server accepts connections, so createDatabase() can connect at once.
  if (run(prefix + kBin + "/pg_ctl -D " + data + " -l " + dir_ + "/server.log -w -o \"" + opts +
          "\" start >/dev/null 2>&1") != 0) {
    *whyNot = "pg_ctl start failed, see " + dir_ + "/server.log";
    return false;
  }
  running_ = true;
  return true;
}

std::string PgServer::createDatabase() {
  const std::string base = "host=" + dir_ + " port=" + std::to_string(port_) + " user=velk";
  const std::string name = "t" + std::to_string(++databases_);
  PGconn* c = PQconnectdb((base + " dbname=postgres").c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    std::string msg = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot reach the test PostgreSQL server: " + msg);
  }
  PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
  PQfinish(c);
  return base + " dbname=" + name;
}

PgServer::~PgServer() {
  if (running_) {
    const std::string prefix = runAs_.empty() ? "" : "runuser -u " + runAs_ + " -- ";
    // An immediate stop skips the orderly shutdown, which is fine for data about to be deleted; -w
    // makes the removal wait for the server to end.
    run(prefix + kBin + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop >/dev/null 2>&1");
  }
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

void PgServer::useFreshDatabase(Settings& settings) {
  std::string why;
  PgServer* pg = shared(&why);
  // FAIL and GTEST_SKIP return from this function only.
  if (!pg && required()) FAIL() << "PostgreSQL is required here: " << why;
  if (!pg) GTEST_SKIP() << "PostgreSQL cases skipped: " << why;
  settings.set("server", "store", "postgresql");
  settings.set("server", "postgresConninfo", pg->createDatabase());
}

bool PgServer::required() {
  // Only the variable's presence counts: a value of 0 still makes the server required.
  return std::getenv("VELK_REQUIRE_POSTGRES") != nullptr;
}

}  // namespace velk::service::test
