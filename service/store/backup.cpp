/*
 * Saves the configured store to one file and loads such a file into a store that is still empty.
 * SQLite goes through sqliteCopy in both directions: it fills a temporary file beside the
 * destination and hands it to publish, which syncs and renames it. PostgreSQL goes through pg_dump
 * and psql, located by findPostgresProgram and started by run; a dump takes the same temporary
 * file and publish path, while a restore relies on psql's single transaction. A restore checks
 * that the target is empty before it loads anything.
 */
#include "service/store/backup.h"

#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/store/store.h"

namespace velk::service {
namespace fs = std::filesystem;

namespace {

using Db = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

Db openDb(const std::string& path, int flags) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // Owned before rc is tested, because SQLite usually hands back a handle even when opening fails:
  // it must still be closed, and it carries the error message. Only when memory ran out is it
  // null.
  Db out(db, sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw std::runtime_error("cannot open " + path + ": " +
                             (db ? sqlite3_errmsg(db) : "out of memory"));
  sqlite3_busy_timeout(db, 5000);
  return out;
}

long long tableCount(sqlite3* db, const std::string& path) {
  sqlite3_stmt* st = nullptr;
  // Opening reads nothing from the file yet, so this first query is what exposes a file that is no
  // database. A file of zero bytes counts as a valid database with 0 tables.
  if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'", -1, &st,
                         nullptr) != SQLITE_OK)
    throw std::runtime_error(path + " is not a SQLite database: " + sqlite3_errmsg(db));
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(st, sqlite3_finalize);
  if (sqlite3_step(st) != SQLITE_ROW)
    throw std::runtime_error(path + " is not a SQLite database: " + sqlite3_errmsg(db));
  return sqlite3_column_int64(st, 0);
}

// Syncs a written file, or a folder after a rename in it.
void syncPath(const std::string& path) {
  // A read-only descriptor is enough for fsync, and a folder cannot be opened for writing at all.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  const int rc = ::fsync(fd);
  ::close(fd);
  if (rc != 0) throw std::runtime_error("cannot sync " + path + ": " + std::strerror(errno));
}

// A new empty file beside dest, readable by its owner only: a copy holds every member's data.
std::string temporaryBeside(const std::string& dest) {
  const fs::path p(dest);
  // A bare file name has an empty parent path and means the current folder.
  const auto folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder))
    throw std::runtime_error("folder " + folder.string() + " does not exist");
  // For "/data/copy.db" this gives "/data/.copy.db.partial". It has to be the same folder because
  // a rename cannot cross file systems.
  auto tmp = (folder / ("." + p.filename().string() + ".partial")).string();
  std::error_code ec;
  // Leftovers of an interrupted run: the old file would make O_EXCL fail below, and SQLite could
  // roll an old journal back into the new copy. Errors are ignored here, since a file that stays
  // is reported by the open.
  fs::remove(tmp, ec);
  fs::remove(tmp + "-journal", ec);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + tmp + ": " + std::strerror(errno));
  ::close(fd);
  return tmp;
}

// Renames the complete copy into place and makes the rename durable.
void publish(const std::string& tmp, const std::string& dest) {
  // The content must reach the disk before the name does; otherwise a crash could leave dest
  // naming an incomplete file. The folder is synced last because the rename is a change to the
  // folder.
  syncPath(tmp);
  std::error_code ec;
  fs::rename(tmp, dest, ec);
  if (ec) throw std::runtime_error("cannot rename " + tmp + " to " + dest + ": " + ec.message());
  const auto folder = fs::path(dest).parent_path();
  syncPath(folder.empty() ? "." : folder.string());
}

// The whole of `from` into the new file `to`, in one step: one read transaction, so the copy
// is one commit's state however the writers go on.
void sqliteCopy(const std::string& from, const std::string& to) {
  const auto tmp = temporaryBeside(to);
  try {
    {
      const Db src = openDb(from, SQLITE_OPEN_READWRITE);
      tableCount(src.get(), from);  // a file that is no database fails here
      const Db dst = openDb(tmp, SQLITE_OPEN_READWRITE);
      // A failed init leaves its error on the destination connection, hence dst in the message
      // below.
      sqlite3_backup* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
      if (!b) throw std::runtime_error("cannot copy " + from + ": " + sqlite3_errmsg(dst.get()));
      int rc = SQLITE_OK;
      // Busy only while another connection holds an exclusive lock (a checkpoint's moment).
      for (int attempt = 0; attempt < 200; ++attempt) {
        // -1 copies all the pages in one call, so success is SQLITE_DONE and not SQLITE_OK. The
        // pauses between attempts add up to at most 200 * 25 ms = 5 s.
        rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      // Finished before rc is judged, so that the failing path releases the backup too; the
      // message is then made from rc alone.
      sqlite3_backup_finish(b);
      if (rc != SQLITE_DONE)
        throw std::runtime_error("cannot copy " + from + ": " + sqlite3_errstr(rc));
    }
    // The inner block has closed both connections by now, so SQLite is done with the file before
    // it is synced and renamed.
    publish(tmp, to);
  } catch (...) {
    // The separate error code keeps a failed removal from replacing the exception being rethrown.
    std::error_code ec;
    fs::remove(tmp, ec);
    throw;
  }
}

// Runs a program (no shell: the arguments reach it as they are) and returns its exit status;
// its standard output goes to /dev/null when quiet, its errors to ours.
int run(const std::vector<std::string>& args, bool quiet) {
  // The pointers lead into args, which outlives the call, and a null pointer must end the list.
  // args[0] has to be a path, as posix_spawn does not search PATH.
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn returns its error number instead of setting errno.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot run " + args[0] + ": " + std::strerror(rc));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost " + args[0] + ": " + std::strerror(errno));
  }
  // A normal exit gives its own status, and death by a signal gives 128 plus its number: signal 9
  // becomes 137, so it never looks like success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string required(const std::string& name) {
  auto path = findPostgresProgram(name);
  if (path.empty())
    throw std::runtime_error(name +
                             " not found (install postgresql-client): needed for a "
                             "PostgreSQL store");
  return path;
}

std::string storeKind(const Settings& settings) {
  std::string kind = settings.get("server", "store", "sqlite");
  if (kind != "sqlite" && kind != "postgresql")
    throw std::runtime_error("[server] store must be sqlite or postgresql, not " + kind);
  return kind;
}

}  // namespace

// Takes the highest version that really has the program, not just the highest folder, and turns to
// PATH only when none has it.
std::string findPostgresProgram(const std::string& name) {
  // The newest server's own clients first: pg_dump refuses a server newer than itself.
  std::string best;
  long best_version = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    // Compared as numbers, so 16 beats 9, which a text comparison would reverse. A name without
    // leading digits counts as 0.
    const auto version = std::strtol(entry.path().filename().c_str(), nullptr, 10);
    const auto candidate = entry.path() / "bin" / name;
    if (version > best_version && ::access(candidate.c_str(), X_OK) == 0) {
      best_version = version;
      best = candidate.string();
    }
  }
  if (!best.empty()) return best;
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    // "/usr/bin:/bin" yields "/usr/bin" and leaves "/bin"; the last entry has no colon, so it is
    // taken whole and rest becomes empty, which ends the loop.
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (folder.empty()) continue;
    auto candidate = folder;
    candidate += '/';
    candidate += name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

void backupStore(const Settings& settings, const std::string& dataDir, const std::string& dest) {
  if (dest.empty()) throw std::runtime_error("no backup file given");
  if (storeKind(settings) == "sqlite") {
    const auto db = dataDir + "/velk.sqlite3";
    if (!fs::exists(db)) throw std::runtime_error("no database at " + db);
    return sqliteCopy(db, dest);
  }
  // Created before pg_dump starts, so that the dump is written into a file that already has
  // owner-only access.
  const auto tmp = temporaryBeside(dest);
  std::vector<std::string> args = {required("pg_dump"), "--format=plain", "--no-owner",
                                   "--no-privileges", "--file=" + tmp};
  // Without a conninfo, pg_dump uses libpq's defaults and environment variables.
  if (const auto conninfo = settings.get("server", "postgresConninfo", ""); !conninfo.empty())
    args.push_back("--dbname=" + conninfo);
  if (const int status = run(args, false); status != 0) {
    std::error_code ec;
    fs::remove(tmp, ec);
    throw std::runtime_error("pg_dump failed (exit status " + std::to_string(status) + ")");
  }
  publish(tmp, dest);
}

void restoreStore(const Settings& settings, const std::string& dataDir, const std::string& source) {
  if (!fs::is_regular_file(source)) throw std::runtime_error("no backup file at " + source);
  if (storeKind(settings) == "sqlite") {
    const auto db = dataDir + "/velk.sqlite3";
    // An existing database without tables is accepted. The connection closes with this block,
    // before the journal files are removed.
    if (fs::exists(db)) {
      const Db target = openDb(db, SQLITE_OPEN_READWRITE);
      if (tableCount(target.get(), db) > 0)
        throw std::runtime_error(db + " holds data already; restore into a new data folder");
    }
    {
      const Db copy = openDb(source, SQLITE_OPEN_READONLY);
      if (tableCount(copy.get(), source) == 0)
        throw std::runtime_error(source + " holds no tables: not a backup of velk-service");
    }
    // The empty database's journal files must not be taken for the copy's.
    std::error_code ec;
    fs::remove(db + "-wal", ec);
    fs::remove(db + "-shm", ec);
    // The rename at the end of the copy replaces the empty database file, if there was one.
    return sqliteCopy(source, db);
  }
  const auto conninfo = settings.get("server", "postgresConninfo", "");
  {
    const auto store = openPostgresStore(conninfo);
    // Only the current schema is counted. The view lists views as well as tables, so a schema with
    // just a view is refused too.
    const auto rows = store->exec(
        "SELECT COUNT(*) AS \"n\" FROM information_schema.tables WHERE table_schema = "
        "current_schema()",
        {});
    if (rows.at(0).at("n").get<long long>() > 0)
      throw std::runtime_error("the database holds tables already; restore into a new one");
  }
  // ON_ERROR_STOP makes psql fail at the first error, and the single transaction then rolls back
  // what was loaded before it; the message below depends on both. -X keeps a personal psqlrc from
  // changing the run.
  std::vector<std::string> args = {required("psql"),       "-X", "-q",  "-v", "ON_ERROR_STOP=1",
                                   "--single-transaction", "-f", source};
  if (!conninfo.empty()) args.push_back("--dbname=" + conninfo);
  if (const int status = run(args, true); status != 0)
    throw std::runtime_error("psql failed (exit status " + std::to_string(status) +
                             "); nothing was restored");
}

}  // namespace velk::service
