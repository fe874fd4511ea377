/*
 * Turns the connection and request events of the sessions into metric counts. The families are
 * looked up once, during static initialization, and kept as references; each count function then
 * picks a label set, if its family has one, and adds to it. Answers carry their labels in the
 * Handled, while the other events pass a fixed reason text.
 */
#include "service/http/server_metrics.h"

#include <charconv>

#include "service/http/http_server.h"
#include "service/metrics/metrics.h"

namespace velk::service::detail {
namespace {

// Registered at start, so that every family shows in the metrics before its first event.
auto& requests = metrics::counters(
    "velk_http_requests_total",
    "Requests answered, by method (the web-service method or what was served), statement "
    "shape and status",
    {"method", "shape", "status"});
auto& durations = metrics::histograms("velk_http_request_duration_seconds",
                                      "Time from a request's header to its answer, by method",
                                      {"method"}, metrics::latencyBuckets());
auto& tokens = metrics::counters("velk_token_refusals_total",
                                 "Requests refused for their sign-in token, by reason", {"reason"});
auto& accepted = metrics::counter("velk_connections_accepted_total", "Client connections accepted");
auto& shed = metrics::counters(
    "velk_connections_shed_total",
    "Connections closed to make room: idle ones near the bound, tokenless bodies when a body "
    "did not fit",
    {"reason"});
auto& closed = metrics::counters(
    "velk_connections_closed_total",
    "Connections closed for being too slow: no first header in time, idle past the timeout, a "
    "request not done in time, a body that stopped arriving",
    {"reason"});
auto& refused = metrics::counters(
    "velk_connections_refused_total",
    "Requests refused before their handler: no room for the body (503), a body above its "
    "limit (413), an unreadable request (400)",
    {"reason"});

}  // namespace

void countAnswered(const Handled& h, unsigned status, double seconds) {
  // Room for a three-digit status. to_chars writes no terminator, so the label's length comes from
  // the end pointer: 503 gives end - code = 3.
  char code[8];
  auto* const end = std::to_chars(code, code + sizeof code, status).ptr;
  const std::string_view name = h.name.empty() ? std::string_view("other") : h.name;
  requests.with({name, h.shape, std::string_view(code, static_cast<std::size_t>(end - code))})
      .add();
  durations.with({name}).observe(seconds);
  // Null unless the token was refused; such a request counts here as well as among the answers.
  if (h.tokenRefusal) tokens.with({h.tokenRefusal}).add();
}

void countAccepted() {
  accepted.add();
}

// Sessions call this after rechecking their state on their own thread, so a shed that comes too
// late is not counted.
void countShed(const char* reason) {
  shed.with({reason}).add();
}

void countClosed(const char* reason) {
  closed.with({reason}).add();
}

// The refusal is still answered through respond(), so a 413 also adds to velk_http_requests_total.
void countRefused(const char* reason) {
  refused.with({reason}).add();
}

}  // namespace velk::service::detail
