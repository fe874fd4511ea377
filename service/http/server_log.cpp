#include "service/http/server_log.h"

#include "service/http/http_server.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include <unistd.h>

namespace velk::service {

namespace {

std::atomic<bool> quietLog{false}, jsonLog{false};

// At most PIPE_BUF bytes per write, so that batches stay whole even when stderr is a pipe.
constexpr std::size_t kLogBatch = 4096;
// A note may carry a database error text: each line stays of bounded length.
constexpr std::size_t kMaxLine = 2000, kMaxField = 400;

void appendLine(std::string& out, std::string_view line) {
  const std::size_t start = out.size();
  out.append(line.substr(0, kMaxLine));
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

// The wall clock in UTC to the millisecond, the date part formatted once a second per thread.
void appendTime(std::string& out) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  const auto second = static_cast<std::time_t>(ms / 1000);
  thread_local std::time_t cachedSecond = -1;
  thread_local char cached[80];
  if (second != cachedSecond) {
    std::tm tm{};
    gmtime_r(&second, &tm);
    std::snprintf(cached, sizeof cached, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    cachedSecond = second;
  }
  char frac[8];
  std::snprintf(frac, sizeof frac, ".%03dZ", static_cast<int>(ms % 1000));
  out.append(cached).append(frac);
}

// Hundredths of a millisecond as integers: the text of "%.2f" without formatting a double.
void appendMilliseconds(std::string& out, double ms) {
  const auto hundredths = static_cast<unsigned long long>(ms < 0 ? 0.0 : ms * 100 + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llu.%02llu", hundredths / 100, hundredths % 100);
  out += buf;
}

// The length of the valid UTF-8 sequence at s[i], 0 when it is not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
  if (n == 0 || c > 0xf4 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 0;
  return n;
}

// A JSON string of the text: quotes, backslashes and controls escaped, bytes that are not
// UTF-8 replaced, so that every line parses whatever a client put in its path.
void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  const std::size_t start = out.size();
  for (std::size_t i = 0; i < text.size() && out.size() - start < kMaxField; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const auto n = utf8Length(text, i)) {
      out.append(text.substr(i, n));
      i += n - 1;
    } else {
      out += "\\ufffd";
    }
  }
  out += '"';
}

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

std::string requestLine(std::string_view method, std::string_view target, const Handled& h,
                        unsigned status, double milliseconds, bool json) {
  std::string line;
  line.reserve(96 + target.size() + h.logNote.size());
  if (!json) {
    appendTime(line);
    line.append(" ").append(method).append(" ").append(target.substr(0, kMaxField)).append(" ");
    line.append(std::string_view(h.logNote).substr(0, kMaxField)).append(" ");
    line.append(std::to_string(status)).append(" ");
    appendMilliseconds(line, milliseconds);
    line += "ms";
    if (h.member) line.append(" member=").append(std::to_string(h.member));
    return line;
  }
  line += R"({"time":")";
  appendTime(line);
  line += R"(","http":)";
  appendJsonString(line, method);
  line += ",\"path\":";
  appendJsonString(line, target);
  line += ",\"method\":";
  appendJsonString(line, h.name);
  line += ",\"shape\":";
  appendJsonString(line, h.shape);
  line.append(",\"status\":").append(std::to_string(status)).append(",\"ms\":");
  appendMilliseconds(line, milliseconds);
  line += ",\"member\":";
  line += h.member ? std::to_string(h.member) : std::string("null");
  line += ",\"note\":";
  appendJsonString(line, h.logNote);
  line += '}';
  return line;
}

bool logRequest(std::string_view method, std::string_view target, const Handled& h, unsigned status,
                double milliseconds) {
  const std::string line =
      requestLine(method, target, h, status, milliseconds, jsonLog.load(std::memory_order_relaxed));
  if (!pendingLog.empty() && pendingLog.size() + line.size() + 1 > kLogBatch) flushPendingLog();
  const bool first = pendingLog.empty();
  appendLine(pendingLog, line);
  return first;
}

}  // namespace detail

void HttpServer::setQuiet(bool quiet) {
  quietLog = quiet;
}

void HttpServer::setJsonLog(bool json) {
  jsonLog = json;
}

void logLine(const std::string& line) {
  // One write(2) per line: lines from several threads never interleave and no lock is held.
  std::string out;
  if (jsonLog.load(std::memory_order_relaxed)) {
    std::string object = R"({"time":")";
    appendTime(object);
    object += R"(","message":)";
    appendJsonString(object, line);
    object += '}';
    appendLine(out, object);
  } else {
    appendLine(out, line);
  }
  writeAll(out);
}

}  // namespace velk::service
