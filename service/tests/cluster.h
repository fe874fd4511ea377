// Several velk-service processes over one private PostgreSQL database behind HAProxy, all on
// loopback, for the tests of the many-instance deployment: each instance is the real program
// (its own process, serving the web service and media hosts A, B and C on ports of its own,
// with the data folder of the others), and HAProxy balances each role over them with the
// health check and retries of the deployment that service/README.md describes.
//
// The processes are started once for all cases and die with the test process (a parent-death
// signal), also when it fails or is killed.
#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace velk::service::test {

struct Instance {
  std::string roles;                     // what it serves: "WABC", or "C" for a media host
  std::map<char, unsigned short> ports;  // of its roles: 'W', 'A', 'B', 'C'
  pid_t pid = -1;
  std::string configPath, logPath;
};

class Cluster {
 public:
  // Instances 0 to 2 serve every role; instance kMediaHost only media host C (a process of
  // its own, sharing the host's folder), in HAProxy's backend of C beside the others.
  static constexpr int kInstances = 3;
  static constexpr int kMediaHost = kInstances;
  static constexpr int kProcesses = kInstances + 1;

  ~Cluster();
  // Starts the database, the instances and HAProxy and waits until every instance is in
  // rotation. false with the reason when something cannot start; *missing tells that a tool
  // (PostgreSQL's or HAProxy's binaries) is not installed, which a run may skip.
  bool start(std::string* why, bool* missing);
  void stop();

  // HAProxy's port for a role (what the app dials).
  unsigned short front(char role) const { return fronts_.at(role); }
  Instance& instance(int i) { return instances_[static_cast<std::size_t>(i)]; }
  const std::string& conninfo() const { return conninfo_; }

  // Starts instance i (again) and waits until it answers /healthz on its first role's port
  // (false after 10 s).
  bool startInstance(int i);
  // Signals instance i; waitExit reaps it, returning its exit status (-1 on timeout).
  void signal(int i, int sig);
  int waitExit(int i, std::chrono::milliseconds within);
  // HAProxy's state of instance i in the backend of a role ("UP", "DOWN", "MAINT", ...).
  std::string stateOf(int i, char role = 'W');
  // Waits until HAProxy reports exactly that state for instance i; false after `within`.
  bool waitState(int i, const std::string& state, std::chrono::milliseconds within,
                 char role = 'W');
  // Restarts every process that is not running and waits until all are in rotation.
  bool ensureAllUp();

  // The HAProxy configuration for these ports (what the README shows, on loopback).
  std::string haproxyConfig() const;

 private:
  bool writeConfigs();
  std::string dir_, conninfo_, haproxy_;
  std::map<char, unsigned short> fronts_;
  unsigned short statsPort_ = 0;
  std::array<Instance, kProcesses> instances_;
  pid_t haproxyPid_ = -1;
};

// The seal values the cluster's settings carry ("sealLogin" -> 11 characters).
std::string clusterSeal(const std::string& name);
// Free loopback ports, all distinct.
std::vector<unsigned short> freePorts(std::size_t n);

}  // namespace velk::service::test
