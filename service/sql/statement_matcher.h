// The statement allowlist: the only way a statement that arrives in a request body can lead
// to a database action.
//
// The app sends T-SQL statements in `QueryValueS1` (GeneralSQL) and `QueryValueU`
// (generalUpdate1 / generalUpdate2). The service never runs them. `match` tokenizes the
// statement, parses it into a canonical tree and compares that tree with the shapes of the
// statements the app is known to send (keywords in any case, any white space, optional AS,
// conditions in any order, one optional trailing ";"). A match yields the shape's name, the
// seal setting the request must carry, and the service's own portable query with every
// literal of the statement as a bound parameter. Column and table names in the query always
// come from the service's allowlist, never from the statement. Anything else yields nullopt
// and a short reason; the caller answers HTTP 400 and changes nothing.
//
// Thread-safe: the shape table is built once, on first use, and only read afterwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service::sql {

enum class Channel {
  Select,   // GeneralSQL, field QueryValueS1
  Update1,  // generalUpdate1, field QueryValueU
  Update2,  // generalUpdate2, field QueryValueU
};

struct Param {
  bool isText = false;
  std::string text;      // when isText
  long long number = 0;  // when !isText
};

struct Match {
  std::string shape;  // e.g. "unread_count"
  std::string seal;   // setting name of the seal the body must end with, e.g. "sealSelectUser"
  // Parameters ?1..?N of `query`, in order. Texts are exactly the statement's literal
  // (doubled quotes undone, still in the app's codec form); numbers are 0..2147483647.
  std::vector<Param> params;
  // The service's own SQL, runnable unchanged on SQLite; for PostgreSQL replace ?N by $N
  // (no "?" appears in a query other than in its placeholders). Output columns are aliased
  // with double-quoted reply keys ("MsgCount").
  std::string query;
  bool returnsRows = false;  // SELECT shapes: reply with the rows; others: a status reply
  // Derived parameter: when > 0, params[nowParam - 1] must be set to the current time in
  // whole seconds since 1970 UTC before the query runs (the app's GETDATE()). `fillNow`
  // does it.
  int nowParam = 0;
  // The member the statement acts for or reads as (its C_User_ID), or -1 when the statement
  // names none (global settings, captions, language and country lists, approval). Nothing
  // in the protocol proves it: see the service's notes on seals.
  long long member = -1;
};

// Looks `statement` up among the shapes of `channel`. On refusal returns nullopt and, when
// `whyNot` is given, a short reason for the log and the 400 reply (never echoing input).
std::optional<Match> match(Channel channel, std::string_view statement, std::string* whyNot);

// Sets the derived "now" parameter of `m`, if it has one.
void fillNow(Match& m, long long unixSeconds);

// Names of all shapes of a channel, for logs and tests.
std::vector<std::string> shapeNames(Channel channel);

}  // namespace velk::service::sql
