// velk_bench_open_loop PORT PATH BODY RATE CONNECTIONS SECONDS: an open-loop load generator
// for loopback. Requests (POST PATH with BODY) are due at a fixed RATE per second whatever the
// server does; each is sent on a free keep-alive connection as soon as one is, and its latency
// counts from the moment it was due, so a server that falls behind shows its queue in the
// figures instead of slowing the generator down (as a closed loop such as wrk would).
// Prints one line: RESULT sent=.. rate=.. errors=.. p50_ms=.. p99_ms=.. p999_ms=.. max_ms=..
// behind=.. cpu=.. (behind: requests still due at the end; cpu: the generator's own share of a
// core, to show that it was not the bottleneck). VELK_BENCH_TOKEN, when set, goes with every
// request as its sign-in token, as the app sends it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
  int fd = -1;
  bool busy = false;
  Clock::time_point due;
  std::string in;
};

int connectTo(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

// The length of the first whole response in `in`, or 0 while it is incomplete.
std::size_t responseLength(const std::string& in) {
  const auto end = in.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  std::size_t length = 0;
  for (std::size_t p = 0; p < end;) {
    const auto eol = in.find("\r\n", p);
    if (strncasecmp(in.c_str() + p, "content-length:", 15) == 0)
      length = std::strtoul(in.c_str() + p + 15, nullptr, 10);
    p = eol + 2;
  }
  return in.size() >= end + 4 + length ? end + 4 + length : 0;
}

double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0;
  const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: velk_bench_open_loop PORT PATH BODY RATE CONNECTIONS SECONDS\n");
    return 2;
  }
  const auto port = static_cast<unsigned short>(std::atoi(argv[1]));
  const std::string body = argv[3];
  const double rate = std::atof(argv[4]);
  const int connections = std::max(1, std::atoi(argv[5]));
  const double seconds = std::atof(argv[6]);
  const char* token = std::getenv("VELK_BENCH_TOKEN");
  const std::string authorization =
      token && *token ? std::string("Authorization: Bearer ") + token + "\r\n" : "";
  const std::string request = std::string("POST ") + argv[2] +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                              "application/x-www-form-urlencoded\r\n" +
                              authorization + "Content-Length: " + std::to_string(body.size()) +
                              "\r\n\r\n" + body;

  const int ep = ::epoll_create1(EPOLL_CLOEXEC);
  std::vector<Connection> conns(static_cast<std::size_t>(connections));
  for (std::size_t i = 0; i < conns.size(); ++i) {
    conns[i].fd = connectTo(port);
    if (conns[i].fd < 0) {
      std::fprintf(stderr, "velk_bench_open_loop: cannot connect to port %u\n", port);
      return 1;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = i;
    ::epoll_ctl(ep, EPOLL_CTL_ADD, conns[i].fd, &ev);
  }
  std::vector<std::size_t> idle;
  for (std::size_t i = 0; i < conns.size(); ++i) idle.push_back(i);

  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(rate * seconds) + 16);
  std::deque<Clock::time_point> waiting;  // due, not yet sent (every connection busy)
  const auto interval = std::chrono::duration<double>(1.0 / rate);
  const auto start = Clock::now() + std::chrono::milliseconds(50);
  const auto stop = start + std::chrono::duration<double>(seconds);
  long long scheduled = 0, errors = 0, sent = 0;
  epoll_event events[256];
  char buf[16384];

  for (;;) {
    const auto now = Clock::now();
    while (now < stop) {
      const auto due = start + std::chrono::duration_cast<Clock::duration>(interval * scheduled);
      if (due > now) break;
      waiting.push_back(due);
      ++scheduled;
    }
    while (!waiting.empty() && !idle.empty()) {
      Connection& c = conns[idle.back()];
      idle.pop_back();
      c.busy = true;
      c.due = waiting.front();
      waiting.pop_front();
      if (::send(c.fd, request.data(), request.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(request.size()))
        ++errors;
      ++sent;
    }
    if (now >= stop && idle.size() == conns.size()) break;
    if (now >= stop + std::chrono::seconds(5)) break;  // replies that never come
    const auto next = start + std::chrono::duration_cast<Clock::duration>(interval * scheduled);
    const auto waitNs = std::chrono::duration_cast<std::chrono::nanoseconds>(next - now).count();
    timespec timeout{0, waitNs > 0 ? std::min<long>(waitNs, 1000000) : 0};
    const int n = ::epoll_pwait2(ep, events, 256, waiting.empty() ? &timeout : nullptr, nullptr);
    for (int e = 0; e < n; ++e) {
      Connection& c = conns[events[e].data.u64];
      const auto got = ::recv(c.fd, buf, sizeof buf, 0);
      if (got <= 0) {
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
          std::fprintf(stderr, "velk_bench_open_loop: the server closed a connection\n");
          return 1;
        }
        continue;
      }
      c.in.append(buf, static_cast<std::size_t>(got));
      while (const std::size_t len = responseLength(c.in)) {
        if (c.in.compare(0, 12, "HTTP/1.1 200") != 0) ++errors;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - c.due).count());
        c.in.erase(0, len);
        c.busy = false;
        idle.push_back(events[e].data.u64);
      }
    }
  }
  rusage ru{};
  ::getrusage(RUSAGE_SELF, &ru);
  const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                     static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  const double p50 = percentile(latencies, 0.5), p99 = percentile(latencies, 0.99),
               p999 = percentile(latencies, 0.999);
  const double mx = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
  std::printf(
      "RESULT sent=%lld rate=%.0f errors=%lld p50_ms=%.3f p99_ms=%.3f p999_ms=%.3f max_ms=%.3f "
      "behind=%zu cpu=%.2f\n",
      sent, static_cast<double>(latencies.size()) / seconds, errors, p50, p99, p999, mx,
      waiting.size() + static_cast<std::size_t>(std::count_if(
                           conns.begin(), conns.end(), [](const Connection& c) { return c.busy; })),
      cpu / seconds);
  return 0;
}
