#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "service/store/sqlite_nearest.h"
#include "service/store/store.h"

namespace velk::service {
namespace {

// Each thread keeps its own connection per store, found by the store's serial number so that a
// store created later at the same address never picks up a stale handle.
struct Connection {
  sqlite3* db = nullptr;
  // Prepared statements by their text; the service's statements are few and fixed, so this
  // stays small (bounded anyway: beyond the bound statements are prepared each time).
  std::unordered_map<std::string, sqlite3_stmt*> cache;
};
constexpr std::size_t kCacheLimit = 256;

thread_local std::unordered_map<unsigned long, Connection*> tlsConnections;
std::atomic<unsigned long> nextSerial{1};

// Statistics of SQLite's allocator take a process-wide lock on every allocation.
const bool kConfigured = [] {
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  return true;
}();

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)), serial_(nextSerial++) {
    (void)kConfigured;
    conn();  // fail early on an unusable path
    // Switching a new file to WAL needs the file to itself, and SQLite does not wait for that:
    // another service opening the same new file at the same moment makes it fail at once.
    for (int attempt = 1;; ++attempt) {
      try {
        exec("PRAGMA journal_mode=WAL", {});
        break;
      } catch (const StoreError&) {
        if (attempt == 100) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }

  ~SqliteStore() override {
    std::lock_guard lock(mutex_);
    for (auto* c : all_) {
      for (auto& [text, st] : c->cache) sqlite3_finalize(st);
      sqlite3_close_v2(c->db);
      delete c;
    }
  }

  Rows exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    Connection& c = conn();
    sqlite3* db = c.db;
    sqlite3_stmt* st = nullptr;
    bool cached = false;
    if (auto it = c.cache.find(sql); it != c.cache.end()) {
      st = it->second;
      cached = true;
    } else {
      if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) !=
          SQLITE_OK)
        throw StoreError(std::string("prepare: ") + sqlite3_errmsg(db));
      if (st && c.cache.size() < kCacheLimit) {
        c.cache.emplace(sql, st);
        cached = true;
      }
    }
    // A cached statement is reset and unbound after use, an uncached one finalized.
    auto release = [cached](sqlite3_stmt* s) {
      if (!s) return 0;
      if (!cached) return sqlite3_finalize(s);
      sqlite3_reset(s);
      return sqlite3_clear_bindings(s);
    };
    std::unique_ptr<sqlite3_stmt, decltype(release)> guard(st, release);
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int idx = static_cast<int>(i + 1);
      int rc = SQLITE_OK;
      if (std::holds_alternative<std::nullptr_t>(params[i])) {
        rc = sqlite3_bind_null(st, idx);
      } else if (const auto* n = std::get_if<long long>(&params[i])) {
        rc = sqlite3_bind_int64(st, idx, *n);
      } else if (const auto* d = std::get_if<double>(&params[i])) {
        rc = sqlite3_bind_double(st, idx, *d);
      } else {
        const auto& s = std::get<std::string>(params[i]);
        rc = sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
      // A statement with fewer placeholders than params is a programming error of ours.
      if (rc != SQLITE_OK) throw StoreError(std::string("bind: ") + sqlite3_errmsg(db));
    }
    Rows rows = Rows::array();
    const int ncol = sqlite3_column_count(st);
    for (;;) {
      const int rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw StoreError(std::string("step: ") + sqlite3_errmsg(db));
      Row row = Row::object();
      for (int c = 0; c < ncol; ++c) {
        const char* key = sqlite3_column_name(st, c);
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER:
            row[key] = static_cast<long long>(sqlite3_column_int64(st, c));
            break;
          case SQLITE_FLOAT:
            row[key] = sqlite3_column_double(st, c);
            break;
          case SQLITE_NULL:
            row[key] = "";
            break;
          default: {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row[key] =
                std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  long long changes() override { return sqlite3_changes64(conn().db); }

  void transaction(const std::function<void()>& fn) override {
    // IMMEDIATE takes the write lock up front, so two find-or-register calls cannot both read
    // "missing" and both insert.
    exec("BEGIN IMMEDIATE", {});
    try {
      fn();
      exec("COMMIT", {});
    } catch (...) {
      // Also after a failed COMMIT: the connection must not stay inside the transaction.
      try {
        exec("ROLLBACK", {});
      } catch (...) {
      }
      throw;
    }
  }

  void execScript(const std::string& script) override {
    char* err = nullptr;
    if (sqlite3_exec(conn().db, script.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      throw StoreError("script: " + msg);
    }
  }

  std::vector<std::string> columns(const std::string& table) override {
    std::vector<std::string> out;
    for (const auto& r : exec("SELECT lower(name) AS n FROM pragma_table_info(?1)", {table}))
      out.push_back(r["n"].get<std::string>());
    return out;
  }

  std::string name() const override { return "sqlite"; }

 private:
  Connection& conn() {
    auto it = tlsConnections.find(serial_);
    if (it != tlsConnections.end()) return *it->second;
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path_.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close_v2(db);
      throw StoreError("open " + path_ + ": " + msg);
    }
    if (!registerPositionQuery(db)) {
      sqlite3_close_v2(db);
      throw StoreError("open " + path_ + ": this SQLite library has no R*Tree module");
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                 nullptr);
    auto* c = new Connection{db, {}};
    {
      std::lock_guard lock(mutex_);
      all_.push_back(c);
    }
    tlsConnections[serial_] = c;
    return *c;
  }

  std::string path_;
  unsigned long serial_;
  std::mutex mutex_;
  std::vector<Connection*> all_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) {
  return std::make_unique<SqliteStore>(path);
}

}  // namespace velk::service
