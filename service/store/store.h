// The database behind the web service. Statements are the service's own portable SQL with
// numbered placeholders ?1..?N; every outside value travels as a typed parameter. Rows come back
// as JSON objects whose keys are the column aliases exactly as written in the statement.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace velk::service {

// NULL, a whole number, a real number or a text.
using SqlValue = std::variant<std::nullptr_t, long long, double, std::string>;
using Row = nlohmann::ordered_json;   // one object, keys in select order
using Rows = nlohmann::ordered_json;  // an array of Row

// A failed statement, transaction or connection. Each one made is counted in the metrics
// (velk_store_errors_total). The text names what failed, never a parameter's value.
struct StoreError : std::runtime_error {
  explicit StoreError(const std::string& what);
};

class Store {
 public:
  virtual ~Store() = default;

  // Runs one statement with ?1..?N bound from params (?k takes params[k-1]); returns the rows
  // it selects (an empty array for other statements). NULL columns come back as "" (the app
  // reads every value as text or number). Throws StoreError on failure. Thread-safe: each
  // calling thread uses a connection of its own.
  virtual Rows exec(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;

  // Rows changed by the last statement on this thread's connection.
  virtual long long changes() = 0;

  // Runs fn inside one transaction on this thread's connection; commits when fn returns and
  // rolls back when it throws (the exception goes on). These transactions take turns on the
  // database, also with those of other processes using it; a conflict with a write outside
  // them fails with StoreError (the caller may run it again). Not re-entrant.
  virtual void transaction(const std::function<void()>& fn) = 0;

  // Runs a whole script of statements separated by ";" (the schema), without parameters.
  virtual void execScript(const std::string& script) = 0;

  // The columns of a table (lower case), empty when it does not exist.
  virtual std::vector<std::string> columns(const std::string& table) = 0;

  virtual std::string name() const = 0;  // "sqlite" or "postgresql", for logs and tests
};

// SQLite file at path (created when missing), WAL journal, busy timeout of a few seconds.
std::unique_ptr<Store> openSqliteStore(const std::string& path);

// PostgreSQL through libpq with a conninfo string ("host=... port=... dbname=...").
std::unique_ptr<Store> openPostgresStore(const std::string& conninfo);

// ?N -> $N outside string literals and quoted identifiers (PostgreSQL's placeholder form).
std::string toDollarPlaceholders(const std::string& sql);

}  // namespace velk::service
