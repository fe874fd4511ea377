/*
 * Runs a real multi-process deployment for tests: it reserves loopback ports, writes one settings
 * file per process and a HAProxy configuration, then launches everything as child processes.
 * start() fixes the order: database, ports and files, instances one by one, then HAProxy, since
 * each step uses what the one before produced. The instance table links the parts: the roles,
 * ports and pid kept there drive the configuration, the health polling, the signals and the
 * restarts. Readiness is found by polling, over /healthz for an instance and over HAProxy's stats
 * page for its place in rotation.
 */
#include "service/tests/cluster.h"
#include "service/tests/service_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "service/tests/http_client.h"
#include "service/tests/pg_server.h"

namespace velk::service::test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Order matters: the first role of an instance is the one whose port is polled for health, so 'W'
// stands for a full instance and 'C' for the media host.
const char* const kRoles = "WABC";

// The backend of each role in HAProxy's configuration, and its servers' names.
std::string backendOf(char role) {
  // Adding 32 lowers an ASCII capital: 'A' (65) becomes 'a' (97), giving velk_media_a.
  return role == 'W' ? "velk_web" : std::string("velk_media_") + static_cast<char>(role + 32);
}

// Runs argv with stderr (and stdout) in logPath, killed when this process ends.
pid_t spawn(const std::vector<std::string>& args, const std::string& logPath) {
  // Taken before the fork so that the child can compare it with its own parent later.
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Linux ties this signal to the thread that forked, and keeps it across execv.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // If the parent died before prctl took effect, no signal would ever come; a changed parent pid
  // reveals that, and the child leaves.
  if (getppid() != parent) _exit(125);
  // Append mode keeps the earlier output when an instance is restarted on the same log.
  if (!freopen(logPath.c_str(), "a", stderr) || !freopen(logPath.c_str(), "a", stdout)) _exit(126);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited from
  // the test process.
  _exit(127);
}

std::string findHaproxy() {
  for (const char* p : {"/usr/sbin/haproxy", "/usr/bin/haproxy", "/usr/local/sbin/haproxy"})
    if (access(p, X_OK) == 0) return p;
  return {};
}

}  // namespace

std::string clusterSeal(const std::string& name) {
  return testSeal(name);
}

// Binding to port 0 lets the kernel choose. On a failure the list comes back shorter than n, so
// callers must compare sizes.
std::vector<unsigned short> freePorts(std::size_t n) {
  // Bound together, so that no two are the same; released just before the servers bind.
  std::vector<int> fds;
  std::vector<unsigned short> ports;
  for (std::size_t i = 0; i < n; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      break;
    fds.push_back(fd);
    ports.push_back(ntohs(a.sin_port));
  }
  for (const int fd : fds) ::close(fd);
  return ports;
}

Cluster::~Cluster() {
  stop();
}

// Needs the ports set by writeConfigs, as at() throws for a role without one. The media host has a
// port for C alone, so velk_media_c lists i0 to i3 and the other backends i0 to i2. The server
// names i0, i1 and so on are what stateOf searches for.
std::string Cluster::haproxyConfig() const {
  std::ostringstream c;
  // The deployment's settings (service/README.md), with loopback addresses and the stats
  // page the test reads the servers' states from.
  c << "global\n"
       "    maxconn 4096\n"
       "defaults\n"
       "    mode http\n"
       "    option forwardfor\n"
       "    option http-server-close\n"
       "    timeout connect 2s\n"
       "    timeout client 40s\n"
       "    timeout server 40s\n"
       "    timeout http-request 10s\n"
       "    retries 3\n"
       "    option redispatch 1\n"
       "    default-server check inter 500ms fastinter 250ms downinter 500ms fall 2 rise 2\n"
       "frontend stats\n"
       "    bind 127.0.0.1:"
    << statsPort_
    << "\n"
       "    stats enable\n"
       "    stats uri /stats\n";
  for (const char* r = kRoles; *r; ++r) {
    const char role = *r;
    c << "frontend front_" << backendOf(role) << "\n    bind 127.0.0.1:" << fronts_.at(role)
      << "\n    http-request deny if { path /metrics }\n    default_backend " << backendOf(role)
      << "\n";
    c << "backend " << backendOf(role)
      << "\n    option httpchk GET /healthz\n    http-check expect status 200\n";
    for (int i = 0; i < kProcesses; ++i) {
      const auto& in = instances_[static_cast<std::size_t>(i)];
      if (in.ports.count(role))
        c << "    server i" << i << " 127.0.0.1:" << in.ports.at(role) << "\n";
    }
  }
  return c.str();
}

bool Cluster::writeConfigs() {
  // One stats port, four fronts and four per process: 5 + 4 * 4 = 21, handed out in that order
  // through next.
  const auto ports = freePorts(5 + 4 * kProcesses);
  if (ports.size() != 5 + 4 * kProcesses) return false;
  std::size_t next = 0;
  statsPort_ = ports[next++];
  for (const char* r = kRoles; *r; ++r) fronts_[*r] = ports[next++];
  for (int i = 0; i < kProcesses; ++i) {
    auto& in = instances_[static_cast<std::size_t>(i)];
    in.roles = i == kMediaHost ? "C" : kRoles;
    // Every port is set (a role not served opens none), each distinct.
    std::map<char, unsigned short> all;
    for (const char* r = kRoles; *r; ++r) all[*r] = ports[next++];
    for (const char role : in.roles) in.ports[role] = all[role];
    in.configPath = dir_ + "/velk-" + std::to_string(i) + ".ini";
    in.logPath = dir_ + "/velk-" + std::to_string(i) + ".log";
    const auto url = [&](char role, const char* path) {
      return "http://127.0.0.1:" + std::to_string(fronts_[role]) + path;
    };
    std::ofstream ini(in.configPath);
    // The addresses name HAProxy (what the app dials); each instance listens on its own ports.
    ini << "[service]\nmainURL1=" << url('W', "/webservice1.asmx/")
        << "\nmainURL2=" << url('A', "/upload") << "\nmainURL5=" << url('A', "/anns")
        << "\nphpURL=" << url('A', "/upload.php/") << "\nmainURL3=" << url('B', "/upload")
        << "\nphpURL2=" << url('B', "/upload.php/") << "\nmainURL4=" << url('C', "/upload")
        << "\nphpURL3=" << url('C', "/upload.php/") << "\n[seals]\n";
    for (const auto* n :
         {"sealService", "sealUpdate", "sealUpdate2", "sealLogin", "sealSelectGlobal",
          "sealSelectCaptions", "sealSelectUser", "sealSelectMsg", "sealUpdateMsg"})
      ini << n << "=" << clusterSeal(n) << "\n";
    ini << "[server]\nwebPort=" << all['W'] << "\nmediaAPort=" << all['A']
        << "\nmediaBPort=" << all['B'] << "\nmediaCPort=" << all['C']
        << "\nserve=" << (i == kMediaHost ? "C" : "web A B C")
        << "\nstore=postgresql\npostgresConninfo=" << conninfo_
        << "\nthreads=2\ndrainSeconds=5\ndrainNoticeMillis=1500\ntrustedProxies=127.0.0.1\n"
        // The load of the cases comes from one address and few members.
        << "signInBurst=100000\nmessageBurst=100000\naddressMessageBurst=100000\n"
           "uploadBurst=100000\naddressUploadBurst=100000\n";
    if (!ini) return false;
  }
  // Written last because it lists the ports of all the instances.
  std::ofstream(dir_ + "/haproxy.cfg") << haproxyConfig();
  return true;
}

bool Cluster::start(std::string* why, bool* missing) {
  *missing = false;
  haproxy_ = findHaproxy();
  if (haproxy_.empty()) {
    *missing = true;
    *why = "HAProxy is not installed (Debian's haproxy package)";
    return false;
  }
  auto* pg = PgServer::shared(why);
  if (!pg) {
    *missing = true;
    return false;
  }
  // mkdtemp replaces the X's in place, so the template must be a writable array.
  char tmpl[] = "/tmp/velk-cluster-test-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  dir_ = tmpl;
  fs::create_directories(dir_ + "/data");
  // Must come before writeConfigs, which copies the connection string into every settings file.
  conninfo_ = pg->createDatabase();
  if (!writeConfigs()) {
    *why = "cannot write the settings or find free ports";
    return false;
  }
  for (int i = 0; i < kProcesses; ++i) {
    if (!startInstance(i)) {
      *why = "instance " + std::to_string(i) + " did not start; see " + instance(i).logPath;
      return false;
    }
  }
  // With -db HAProxy stays in the foreground, so the pid kept here is the one to kill.
  haproxyPid_ = spawn({haproxy_, "-db", "-f", dir_ + "/haproxy.cfg"}, dir_ + "/haproxy.log");
  for (int i = 0; i < kProcesses; ++i) {
    // Waits on the first role's backend alone; ensureAllUp covers every role.
    if (!waitState(i, "UP", 10s, instance(i).roles[0])) {
      *why = "HAProxy did not take instance " + std::to_string(i) + " in; see " + dir_ +
             "/haproxy.log";
      return false;
    }
  }
  return true;
}

// Can be called again, or after a start that failed halfway: reaped pids are -1 and dir_ is empty,
// so each step is skipped.
void Cluster::stop() {
  for (int i = 0; i < kProcesses; ++i) {
    signal(i, SIGKILL);
    waitExit(i, 5s);
  }
  if (haproxyPid_ > 0) {
    ::kill(haproxyPid_, SIGKILL);
    waitpid(haproxyPid_, nullptr, 0);
    haproxyPid_ = -1;
  }
  std::error_code ec;
  // Setting VELK_KEEP_CLUSTER to any value keeps the logs and settings. The error_code overload
  // reports a failed removal without throwing, which matters in the destructor.
  if (!dir_.empty() && !std::getenv("VELK_KEEP_CLUSTER")) fs::remove_all(dir_, ec);
  dir_.clear();
}

// A restart reuses the same settings file and ports, so HAProxy's configuration stays valid.
bool Cluster::startInstance(int i) {
  auto& in = instance(i);
  in.pid =
      spawn({VELK_SERVICE_BINARY, "--config", in.configPath, "--data", dir_ + "/data"}, in.logPath);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    if (httpRequest(in.ports.at(in.roles[0]), "GET", "/healthz").status == 200) return true;
    int status = 0;
    // Notices a process that exited before answering, so a bad start fails at once instead of
    // after 10 s.
    if (waitpid(in.pid, &status, WNOHANG) == in.pid) {
      in.pid = -1;
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

void Cluster::signal(int i, int sig) {
  // The check matters: kill with pid -1 would signal every process this user may signal.
  if (instance(i).pid > 0) ::kill(instance(i).pid, sig);
}

// Returns the raw wait status, to be read with WIFEXITED and the like: exit code 3 arrives as 768.
// It is -1 also when nothing is running. After a timeout the pid is kept, so the call can be
// repeated.
int Cluster::waitExit(int i, std::chrono::milliseconds within) {
  auto& in = instance(i);
  if (in.pid <= 0) return -1;
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    if (waitpid(in.pid, &status, WNOHANG) == in.pid) {
      in.pid = -1;
      return status;
    }
    std::this_thread::sleep_for(5ms);
  }
  return -1;
}

std::string Cluster::stateOf(int i, char role) {
  const auto r = httpRequest(statsPort_, "GET", "/stats;csv");
  if (r.status != 200) return "";
  // One line per proxy and server: pxname,svname,...; the status is the 18th column.
  std::istringstream lines(r.body);
  // The closing comma makes the match exact: "velk_web,i1," does not match a server i10.
  const std::string prefix = backendOf(role) + ",i" + std::to_string(i) + ",";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream cols(line);
    std::string col;
    // Each pass overwrites col, so after k = 17 it holds the 18th field.
    for (int k = 0; k <= 17 && std::getline(cols, col, ','); ++k) {
    }
    return col;
  }
  return "";
}

bool Cluster::waitState(int i, const std::string& state, std::chrono::milliseconds within,
                        char role) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    // An exact comparison, so a state in transition such as "UP 1/2" does not count as "UP". An
    // empty state, while the stats page gives no 200, just means another try.
    if (stateOf(i, role) == state) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

bool Cluster::ensureAllUp() {
  // Only a reaped process has pid -1, so a killed instance is restarted here once waitExit has
  // collected it.
  for (int i = 0; i < kProcesses; ++i)
    if (instance(i).pid <= 0 && !startInstance(i)) return false;
  // Each pair of instance and role gets its own 10 s, since HAProxy checks a server separately in
  // every backend.
  for (int i = 0; i < kProcesses; ++i)
    for (const char role : instance(i).roles)
      if (!waitState(i, "UP", 10s, role)) return false;
  return true;
}

}  // namespace velk::service::test
