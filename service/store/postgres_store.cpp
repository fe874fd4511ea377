#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "service/metrics/metrics.h"
#include "service/store/store.h"

namespace velk::service {

namespace {
// Registered at start, so that the metrics show it before the first error.
metrics::Counter& storeErrors = metrics::counter(
    "velk_store_errors_total",
    "Failed statements, transactions and connections of the store (conflicts included)");
}  // namespace

StoreError::StoreError(const std::string& what) : std::runtime_error(what) {
  storeErrors.add();
}

std::string toDollarPlaceholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 8);
  char quote = 0;  // inside '...' or "..."
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (quote) {
      out += c;
      if (c == quote) quote = 0;  // a doubled quote closes and reopens: same result
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?' && i + 1 < sql.size() && sql[i + 1] >= '0' && sql[i + 1] <= '9') {
      out += '$';
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

thread_local std::unordered_map<unsigned long, PGconn*> tlsConnections;
std::atomic<unsigned long> nextSerial{1};

// Type oids of the built-in types that we hand back as JSON numbers.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;
// The advisory lock key of the read-then-write transactions ("velk" in ASCII).
constexpr long long kWriteLock = 0x76656c6b;

class PostgresStore final : public Store {
 public:
  explicit PostgresStore(std::string conninfo)
      : conninfo_(std::move(conninfo)), serial_(nextSerial++) {
    conn();
  }

  ~PostgresStore() override {
    std::lock_guard lock(mutex_);
    for (auto* c : all_) PQfinish(c);
  }

  Rows exec(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGconn* c = conn();
    const std::string text = toDollarPlaceholders(sql);
    std::vector<std::string> values(params.size());
    std::vector<const char*> ptrs(params.size(), nullptr);
    std::vector<Oid> types(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* n = std::get_if<long long>(&params[i])) {
        values[i] = std::to_string(*n);
        types[i] = kInt8;
      } else if (const auto* d = std::get_if<double>(&params[i])) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        values[i] = buf;
        types[i] = kFloat8;
      } else if (const auto* s = std::get_if<std::string>(&params[i])) {
        values[i] = *s;
        types[i] = 0;  // let the server infer (a text compared with a text column, etc.)
      } else {
        continue;  // NULL: pointer stays null
      }
      ptrs[i] = values[i].c_str();
    }
    PGresult* r = nullptr;
    if (const char* name = prepared(c, text, types)) {
      r = PQexecPrepared(c, name, static_cast<int>(params.size()), ptrs.data(), nullptr, nullptr,
                         0);
    } else {
      r = PQexecParams(c, text.c_str(), static_cast<int>(params.size()), types.data(), ptrs.data(),
                       nullptr, nullptr, 0);
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> guard(r, PQclear);
    const auto status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
      // The primary message and the error code: the detail lines may quote the values of a
      // row (a duplicate key), which the request log must never show.
      const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
      const char* code = PQresultErrorField(r, PG_DIAG_SQLSTATE);
      std::string msg = primary ? std::string(primary) + " (SQLSTATE " + (code ? code : "?") + ")"
                                : std::string(PQresultErrorMessage(r));
      if (PQstatus(c) == CONNECTION_BAD) {
        // A new session knows none of the old one's prepared statements.
        preparedOf(c).clear();
        PQreset(c);
      }
      throw StoreError("postgresql: " + msg);
    }
    lastChanges_() = 0;
    if (const char* n = PQcmdTuples(r); n && *n) lastChanges_() = std::atoll(n);
    Rows rows = Rows::array();
    if (status != PGRES_TUPLES_OK) return rows;
    const int nrow = PQntuples(r), ncol = PQnfields(r);
    for (int i = 0; i < nrow; ++i) {
      Row row = Row::object();
      for (int k = 0; k < ncol; ++k) {
        const char* key = PQfname(r, k);
        if (PQgetisnull(r, i, k)) {
          row[key] = "";
          continue;
        }
        const char* v = PQgetvalue(r, i, k);
        const Oid t = PQftype(r, k);
        if (t == kInt8 || t == kInt2 || t == kInt4) {
          row[key] = std::atoll(v);
        } else if (t == kFloat4 || t == kFloat8 || t == kNumeric) {
          row[key] = std::strtod(v, nullptr);
        } else {
          row[key] = std::string(v, static_cast<std::size_t>(PQgetlength(r, i, k)));
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  long long changes() override { return lastChanges_(); }

  void transaction(const std::function<void()>& fn) override {
    // Read-then-write transactions take turns per database, across every process that shares
    // it, as SQLite's write lock makes them do. Without this, each of them allocating the next
    // id (MAX + 1) conflicts with every other one running at the same time, and under load the
    // retries of many processes keep cancelling each other. The lock is taken before BEGIN so
    // that the transaction's snapshot already shows the previous holder's commit; SERIALIZABLE
    // still guards against writers outside these transactions (they are retried).
    exec("SELECT pg_advisory_lock(" + std::to_string(kWriteLock) + ")", {});
    // The lock belongs to the session: release it on every path (a lost session has lost it).
    struct Unlock {
      PostgresStore* self;
      ~Unlock() { PQclear(PQexec(self->conn(), "SELECT pg_advisory_unlock_all()")); }
    } unlock{this};
    exec("BEGIN ISOLATION LEVEL SERIALIZABLE", {});
    try {
      fn();
      exec("COMMIT", {});
    } catch (...) {
      // Also after a failed statement: the connection must not stay inside the transaction (a
      // failed COMMIT has already ended it).
      if (const auto ts = PQtransactionStatus(conn());
          ts == PQTRANS_INTRANS || ts == PQTRANS_INERROR) {
        try {
          exec("ROLLBACK", {});
        } catch (...) {
        }
      }
      throw;
    }
  }

  void execScript(const std::string& script) override {
    PGresult* r = PQexec(conn(), script.c_str());
    std::unique_ptr<PGresult, void (*)(PGresult*)> guard(r, PQclear);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw StoreError(std::string("postgresql script: ") + PQresultErrorMessage(r));
  }

  std::vector<std::string> columns(const std::string& table) override {
    std::vector<std::string> out;
    for (const auto& r : exec("SELECT lower(column_name) AS n FROM information_schema.columns "
                              "WHERE table_schema = current_schema() AND table_name = lower(?1) "
                              "ORDER BY ordinal_position",
                              {table}))
      out.push_back(r["n"].get<std::string>());
    return out;
  }

  std::string name() const override { return "postgresql"; }

 private:
  // Statements prepared on a connection, by their text and parameter types: the service's
  // statements are few and fixed, so each is parsed and planned once per connection instead
  // of on every request (bounded anyway; beyond the bound statements run unprepared).
  struct PreparedSet {
    std::unordered_map<std::string, std::string> names;
    unsigned long next = 0;
    void clear() { names.clear(); }
  };
  static constexpr std::size_t kPreparedLimit = 256;

  static PreparedSet& preparedOf(PGconn* c) {
    thread_local std::unordered_map<PGconn*, PreparedSet> sets;
    return sets[c];
  }

  // The name of the prepared form of the statement, preparing it on first use; null for a
  // statement that runs unprepared (transaction control, or the set is full).
  static const char* prepared(PGconn* c, const std::string& text, const std::vector<Oid>& types) {
    const bool plain = text.rfind("SELECT", 0) == 0 || text.rfind("INSERT", 0) == 0 ||
                       text.rfind("UPDATE", 0) == 0 || text.rfind("DELETE", 0) == 0;
    if (!plain || PQtransactionStatus(c) == PQTRANS_INERROR) return nullptr;
    auto& set = preparedOf(c);
    std::string key(reinterpret_cast<const char*>(types.data()), types.size() * sizeof(Oid));
    key += '\0';
    key += text;
    if (const auto it = set.names.find(key); it != set.names.end()) return it->second.c_str();
    if (set.names.size() >= kPreparedLimit) return nullptr;
    std::string name = "velk_" + std::to_string(set.next++);
    PGresult* r =
        PQprepare(c, name.c_str(), text.c_str(), static_cast<int>(types.size()), types.data());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // A statement that does not prepare runs unprepared and reports its own error.
    if (!ok) return nullptr;
    return set.names.emplace(std::move(key), std::move(name)).first->second.c_str();
  }

  long long& lastChanges_() {
    thread_local std::unordered_map<unsigned long, long long> counts;
    return counts[serial_];
  }

  PGconn* conn() {
    auto it = tlsConnections.find(serial_);
    if (it != tlsConnections.end()) return it->second;
    PGconn* c = PQconnectdb(conninfo_.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
      // The message names host and port, never the password.
      std::string msg = PQerrorMessage(c);
      PQfinish(c);
      throw StoreError("postgresql connect: " + msg);
    }
    PGresult* q = PQexec(c, "SET client_min_messages TO warning");
    PQclear(q);
    // A connection freed earlier may have had the same address.
    preparedOf(c).clear();
    {
      std::lock_guard lock(mutex_);
      all_.push_back(c);
    }
    tlsConnections[serial_] = c;
    return c;
  }

  std::string conninfo_;
  unsigned long serial_;
  std::mutex mutex_;
  std::vector<PGconn*> all_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& conninfo) {
  return std::make_unique<PostgresStore>(conninfo);
}

}  // namespace velk::service
