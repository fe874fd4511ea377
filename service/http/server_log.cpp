#include "service/http/server_log.h"

#include "service/http/http_server.h"

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace velk::service {

namespace {

std::atomic<bool> quietLog{false};

// At most PIPE_BUF bytes per write, so that batches stay whole even when stderr is a pipe.
constexpr std::size_t kLogBatch = 4096;

// A note may carry a database error text: keep each line single and of bounded length.
void appendLine(std::string& out, const std::string& line) {
  const std::size_t start = out.size();
  out.append(line, 0, 2000);
  for (std::size_t i = start; i < out.size(); ++i)
    if (out[i] == '\n' || out[i] == '\r') out[i] = ' ';
  out += '\n';
}

void writeAll(const std::string& out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const auto n = ::write(2, out.data() + done, out.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Request lines of one worker, written together (see logRequest).
thread_local std::string pendingLog;

}  // namespace

namespace detail {

bool requestLogQuiet() {
  return quietLog.load(std::memory_order_relaxed);
}

void flushPendingLog() {
  if (pendingLog.empty()) return;
  writeAll(pendingLog);
  pendingLog.clear();
}

bool logRequest(std::string_view method, std::string_view target, std::string_view note,
                unsigned status, std::chrono::steady_clock::time_point started) {
  const auto ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  // Hundredths of a millisecond as integers: the same text as "%.2f", without the
  // floating-point formatting on every request.
  const auto hundredths = static_cast<unsigned long long>(ms < 0 ? 0.0 : ms * 100 + 0.5);
  char tail[48];
  std::snprintf(tail, sizeof tail, " %u %llu.%02llums", status, hundredths / 100, hundredths % 100);
  std::string line;
  line.reserve(method.size() + target.size() + note.size() + 32);
  line.append(method).append(" ").append(target).append(" ").append(note).append(tail);
  if (!pendingLog.empty() && pendingLog.size() + line.size() + 1 > kLogBatch) flushPendingLog();
  const bool first = pendingLog.empty();
  appendLine(pendingLog, line);
  return first;
}

}  // namespace detail

void HttpServer::setQuiet(bool quiet) {
  quietLog = quiet;
}

void logLine(const std::string& line) {
  // One write(2) per line: lines from several threads never interleave and no lock is held.
  std::string out;
  appendLine(out, line);
  writeAll(out);
}

}  // namespace velk::service
