// What the HTTP server counts in the process's metrics (service/metrics/metrics.h):
//   velk_http_requests_total{method,shape,status}   requests answered
//   velk_http_request_duration_seconds{method}      from a request's header to its answer
//   velk_token_refusals_total{reason}               requests refused for their sign-in token
//   velk_connections_accepted_total
//   velk_connections_open, velk_buffered_bytes, velk_buffered_bytes_peak   (HttpServer)
//   velk_connections_shed_total{reason}             idle | tokenless_body
//   velk_connections_closed_total{reason}           header_deadline | idle_timeout |
//                                                   request_deadline | body_stalled
//   velk_connections_refused_total{reason}          no_room_for_body | body_too_large |
//                                                   unreadable
// Any thread; no allocation once a thread has met a label set.
#pragma once

namespace velk::service {
struct Handled;
}

namespace velk::service::detail {

void countAnswered(const Handled& h, unsigned status, double seconds);
void countAccepted();
// reason: one of the texts listed above (static).
void countShed(const char* reason);
void countClosed(const char* reason);
void countRefused(const char* reason);

}  // namespace velk::service::detail
