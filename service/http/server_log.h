// The server's log lines on stderr: one line per request, batched per worker thread, and
// single lines written at once (HttpServer's logLine). Lines are cut to a bounded length and
// never span two lines, whatever a note holds.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace velk::service::detail {

// Whether request lines are written at all (HttpServer::setQuiet); any thread.
bool requestLogQuiet();

// Queues the request line of one answered request on the calling worker's batch. Returns true
// when the batch was empty: the caller then posts flushPendingLog to its worker, to run once
// the worker has run the handlers that are ready (one write(2) per busy moment instead of one
// per request, at once when idle).
bool logRequest(std::string_view method, std::string_view target, std::string_view note,
                unsigned status, std::chrono::steady_clock::time_point started);

// Writes the calling worker's batch (a worker does this once more as it ends).
void flushPendingLog();

}  // namespace velk::service::detail
