// The server's log lines on stderr: one line per request, batched per worker thread, and
// single lines written at once (HttpServer's logLine). Lines are cut to a bounded length and
// never span two lines, whatever a note holds.
//
// Two formats ([server] logFormat, HttpServer::setJsonLog):
//   text: TIME METHOD PATH NOTE STATUS DURATIONms [member=ID]
//     2027-01-03T22:04:05.123Z POST /webservice1.asmx/GeneralSQL GeneralSQL unread_count 200 0.31ms
//     member=201
//   json: one object per line, always the same keys
//     {"time":"2027-01-03T22:04:05.123Z","http":"POST","path":"/webservice1.asmx/GeneralSQL",
//      "method":"GeneralSQL","shape":"unread_count","status":200,"ms":0.31,"member":201,
//      "note":"GeneralSQL unread_count"}
//   ("method" is the web-service method or what was served, "" when unknown; "shape" the
//   statement's shape or ""; "member" null without an acting member.) logLine()'s lines are
//   {"time":...,"message":...} in json.
// Neither ever holds a request's body, a header's value (the token) or a form field: only
// the path, the handler's note (see Handled) and the fields above.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velk::service {
struct Handled;
}

namespace velk::service::detail {

// Whether request lines are written at all (HttpServer::setQuiet); any thread.
bool requestLogQuiet();

// Queues the request line of one answered request on the calling worker's batch. Returns true
// when the batch was empty: the caller then posts flushPendingLog to its worker, to run once
// the worker has run the handlers that are ready (one write(2) per busy moment instead of one
// per request, at once when idle).
bool logRequest(std::string_view method, std::string_view target, const Handled& h, unsigned status,
                double milliseconds);

// Writes the calling worker's batch (a worker does this once more as it ends).
void flushPendingLog();

// The line logRequest would queue, without its newline (for the tests of the formats).
std::string requestLine(std::string_view method, std::string_view target, const Handled& h,
                        unsigned status, double milliseconds, bool json);

}  // namespace velk::service::detail
