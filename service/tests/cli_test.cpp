// The velk-service program itself: command line, --demo on a new folder, the request log,
// and a clean stop on SIGTERM.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "service/tests/http_client.h"

namespace velk::service::test {
namespace {
namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/velk-cli-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::ofstream(dir_ + "/velk.ini")
        << "[service]\nmainURL1=http://127.0.0.1:0/webservice1.asmx/\n"
           "mainURL2=http://127.0.0.1:0/upload\nmainURL3=http://127.0.0.1:0/upload\n"
           "mainURL4=http://127.0.0.1:0/upload\nmainURL5=http://127.0.0.1:0/anns\n"
           "phpURL=http://127.0.0.1:0/upload.php/\nphpURL2=http://127.0.0.1:0/upload.php/\n"
           "phpURL3=http://127.0.0.1:0/upload.php/\n[seals]\nsealLogin=LOGlog00004\n"
           "sealSelectUser=USRusr00007\n";
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Starts the program with its stderr in a file; returns the web service port, 0 on failure.
  // descriptors: a limit on open files for the program (soft and hard), 0 to inherit ours.
  unsigned short start(const std::vector<std::string>& args, rlim_t descriptors = 0) {
    pid_ = fork();
    if (pid_ == 0) {
      if (descriptors) {
        const rlimit lim{descriptors, descriptors};
        if (setrlimit(RLIMIT_NOFILE, &lim) != 0) _exit(125);
      }
      const std::string log = dir_ + "/service.log";
      if (!freopen(log.c_str(), "w", stderr)) _exit(126);
      std::vector<char*> argv{const_cast<char*>(VELK_SERVICE_BINARY)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VELK_SERVICE_BINARY, argv.data());
      _exit(127);
    }
    // Wait for the start line (the demo fill comes first) or for the program to end.
    const std::regex started(R"(web service on port (\d+))");
    for (int i = 0; i < 600; ++i) {
      std::smatch m;
      const std::string text = readFile(dir_ + "/service.log");
      if (std::regex_search(text, m, started)) return static_cast<unsigned short>(std::stoi(m[1]));
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        exitStatus_ = status;
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }
  // Runs the program to its end (its stderr in command.log) and returns its exit code.
  int runToEnd(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string log = dir_ + "/command.log";
      if (!freopen(log.c_str(), "w", stderr)) _exit(126);
      std::vector<char*> argv{const_cast<char*>(VELK_SERVICE_BINARY)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(VELK_SERVICE_BINARY, argv.data());
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  std::string dir_;
  pid_t pid_ = -1;
  int exitStatus_ = 0;
};

TEST_F(CliTest, DemoFolderServesTheFirstMemberAndStopsCleanly) {
  const auto port = start({"--config", dir_ + "/velk.ini", "--data", dir_ + "/data", "--demo",
                           "--demo-photos", dir_ + "/no-photos"});
  ASSERT_NE(port, 0) << readFile(dir_ + "/service.log");
  const auto login = httpRequest(port, "POST", "/webservice1.asmx/getLoginData2",
                                 "Phone_UDIDs=first-device@_#_@m@_#_@android@_#_@1LOGlog00004");
  ASSERT_EQ(login.status, 200);
  const auto rows = nlohmann::json::parse(login.body);
  ASSERT_EQ(rows.size(), 1u);
  const auto id = rows[0]["C_User_ID"].get<long long>();
  // The demo leaves unread messages for the first member who registers; the service asks
  // for the member's token by default.
  const std::string unreadBody =
      "QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=" +
      std::to_string(id) + "USRusr00007";
  EXPECT_EQ(httpRequest(port, "POST", "/webservice1.asmx/GeneralSQL", unreadBody).status, 401);
  const auto unread =
      httpRequest(port, "POST", "/webservice1.asmx/GeneralSQL", unreadBody,
                  {{"Authorization", "Bearer " + rows[0]["C_Token"].get<std::string>()}});
  ASSERT_EQ(unread.status, 200);
  EXPECT_GT(nlohmann::json::parse(unread.body)[0]["MsgCount"].get<long long>(), 0);
  // A copy while it runs, restored into a new folder (only into a new one).
  const std::string config = dir_ + "/velk.ini", copy = dir_ + "/copy.sqlite3";
  EXPECT_EQ(runToEnd({"--config", config, "--data", dir_ + "/data", "backup", copy}), 0)
      << readFile(dir_ + "/command.log");
  fs::create_directories(dir_ + "/restored");
  EXPECT_EQ(runToEnd({"--config", config, "--data", dir_ + "/restored", "restore", copy}), 0)
      << readFile(dir_ + "/command.log");
  EXPECT_EQ(runToEnd({"--config", config, "--data", dir_ + "/restored", "restore", copy}), 1);
  EXPECT_NE(readFile(dir_ + "/command.log").find("holds data already"), std::string::npos);
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::others_read, fs::perms::none);

  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
  pid_ = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string log = readFile(dir_ + "/service.log");
  EXPECT_NE(log.find("POST /webservice1.asmx/getLoginData2 getLoginData2 member"),
            std::string::npos);
  EXPECT_NE(log.find("GeneralSQL unread_count 200"), std::string::npos);
  EXPECT_EQ(log.find("LOGlog00004"), std::string::npos);  // never a seal
  EXPECT_EQ(log.find("USRusr00007"), std::string::npos);

  // The restored folder knows the member (the first run's log must not be read for its port).
  fs::remove(dir_ + "/service.log");
  const auto again = start({"--config", config, "--data", dir_ + "/restored"});
  ASSERT_NE(again, 0) << readFile(dir_ + "/service.log");
  const auto relogin = httpRequest(again, "POST", "/webservice1.asmx/getLoginData2",
                                   "Phone_UDIDs=first-device@_#_@m@_#_@android@_#_@1LOGlog00004");
  ASSERT_EQ(relogin.status, 200);
  EXPECT_EQ(nlohmann::json::parse(relogin.body)[0]["C_User_ID"].get<long long>(), id);
}

// CPU seconds the process has used.
double cpuSeconds(pid_t pid) {
  // The fields after the command name (which may hold spaces) end with ")": utime and stime
  // are the 12th and 13th of them.
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(stat.substr(stat.rfind(')') + 1));
  std::string skip;
  for (int i = 0; i < 11; ++i) in >> skip;
  long long utime = 0, stime = 0;
  in >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TEST_F(CliTest, MoreIdleClientsThanDescriptorsNeitherLockOutMembersNorSpin) {
  fs::create_directories(dir_ + "/data");
  const auto port = start({"--config", dir_ + "/velk.ini", "--data", dir_ + "/data"}, 256);
  ASSERT_NE(port, 0) << readFile(dir_ + "/service.log");
  const std::regex bound(R"(up to (\d+) connections)");
  std::smatch m;
  const std::string startLog = readFile(dir_ + "/service.log");
  ASSERT_TRUE(std::regex_search(startLog, m, bound)) << startLog;
  EXPECT_LT(std::stoi(m[1]), 256);
  // A member signs in first: the poll below comes with the member's token.
  const auto login = httpRequest(port, "POST", "/webservice1.asmx/getLoginData2",
                                 "Phone_UDIDs=first-device@_#_@m@_#_@android@_#_@1LOGlog00004");
  ASSERT_EQ(login.status, 200) << login.body;
  const auto member = nlohmann::json::parse(login.body).at(0);
  // Clients that connect and never send, more than the program has descriptors.
  std::vector<int> idle;
  for (int i = 0; i < 300; ++i) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    idle.push_back(fd);
  }
  // Nothing to do but wait: no worker spins on accept(). Taking in and shedding the flood
  // may still cost time on a busy machine, so a quiet second within five passes; a spinning
  // worker would burn every one of them.
  double busiest = 0, quietest = 1e9;
  for (int second = 0; second < 5 && quietest >= 0.3; ++second) {
    const double cpuBefore = cpuSeconds(pid_);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double used = cpuSeconds(pid_) - cpuBefore;
    busiest = std::max(busiest, used);
    quietest = std::min(quietest, used);
  }
  EXPECT_LT(quietest, 0.3) << "busiest second " << busiest;
  const auto started = std::chrono::steady_clock::now();
  const auto unread = httpRequest(
      port, "POST", "/webservice1.asmx/GeneralSQL",
      "QueryValueS1=select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=" +
          member["C_User_ID"].dump() + "USRusr00007",
      {{"Authorization", "Bearer " + member["C_Token"].get<std::string>()}});
  EXPECT_EQ(unread.status, 200) << readFile(dir_ + "/service.log").substr(0, 3000);
  // A locked-out member is never answered; a slow machine answers late.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  for (const int fd : idle) close(fd);
}

// The request log in both formats: every line has its fields (or parses, as JSON), and no
// token, form value or member text ever reaches it, whether the request was answered or
// refused.
TEST_F(CliTest, RequestLogLinesHaveTheirFieldsAndNoSecrets) {
  const std::string deviceA = "device-secret-A1", deviceB = "device-secret-B2",
                    text = "message-text-never-logged", password = "hunter2-password-value",
                    forged = "forged-token-never-logged";
  const std::string base = readFile(dir_ + "/velk.ini");
  for (const std::string format : {"text", "json"}) {
    SCOPED_TRACE(format);
    const std::string data = dir_ + "/log-" + format;
    fs::create_directories(data);
    std::ofstream(dir_ + "/velk.ini")
        << base << "sealService=SRVsrv00001\n[server]\nlogFormat=" << format << "\n";
    fs::remove(dir_ + "/service.log");
    const auto port = start({"--config", dir_ + "/velk.ini", "--data", data});
    ASSERT_NE(port, 0) << readFile(dir_ + "/service.log");
    std::string token[2];
    long long id[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      const auto r = httpRequest(
          port, "POST", "/webservice1.asmx/getLoginData2",
          "Phone_UDIDs=" + (i ? deviceB : deviceA) + "@_#_@m@_#_@android@_#_@1LOGlog00004");
      ASSERT_EQ(r.status, 200) << r.body;
      const auto row = nlohmann::json::parse(r.body).at(0);
      token[i] = row["C_Token"].get<std::string>();
      id[i] = row["C_User_ID"].get<long long>();
    }
    const auto bearer = [](const std::string& t) {
      return std::map<std::string, std::string>{{"Authorization", "Bearer " + t}};
    };
    EXPECT_EQ(httpRequest(port, "POST", "/webservice1.asmx/insertMsg",
                          "I_U_C=" + std::to_string(id[0]) + "#" + std::to_string(id[1]) + "#" +
                              text + "SRVsrv00001",
                          bearer(token[0]))
                  .status,
              200);
    EXPECT_EQ(httpRequest(port, "POST", "/webservice1.asmx/GeneralSQL",
                          "QueryValueS1=select User_ID from Users_Info where User_Pwd='" +
                              password + "'USRusr00007",
                          bearer(token[0]))
                  .status,
              400);
    EXPECT_EQ(httpRequest(port, "POST", "/webservice1.asmx/insertMsg",
                          "I_U_C=" + std::to_string(id[0]) + "#" + std::to_string(id[1]) + "#" +
                              text + "SRVsrv00001",
                          bearer(forged))
                  .status,
              401);
    ASSERT_EQ(kill(pid_, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    const std::string log = readFile(dir_ + "/service.log");
    for (const auto& secret : {token[0], token[1], forged, text, password, deviceA, deviceB,
                               std::string("SRVsrv00001"), std::string("LOGlog00004")})
      EXPECT_EQ(log.find(secret), std::string::npos) << secret << "\n" << log;

    std::istringstream lines(log);
    const std::regex textLine(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z [A-Z]+ \S+ .* \d{3} \d+\.\d\dms( member=\d+)?$)");
    int requests = 0;
    bool sawMember = false;
    for (std::string line; std::getline(lines, line);) {
      if (format == "text") {
        if (line.rfind("velk-service:", 0) == 0) continue;  // start and stop
        EXPECT_TRUE(std::regex_match(line, textLine)) << line;
        sawMember |= line.find("insertMsg") != std::string::npos &&
                     line.ends_with(" member=" + std::to_string(id[0]));
        ++requests;
        continue;
      }
      const auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(j.is_object()) << line;
      EXPECT_TRUE(j["time"].is_string()) << line;
      if (j.contains("message")) continue;  // start and stop
      for (const char* key : {"http", "path", "method", "shape", "note"})
        EXPECT_TRUE(j[key].is_string()) << key << " in " << line;
      EXPECT_TRUE(j["status"].is_number_integer()) << line;
      EXPECT_TRUE(j["ms"].is_number()) << line;
      EXPECT_TRUE(j["member"].is_null() || j["member"].is_number_integer()) << line;
      if (j["method"] == "insertMsg" && j["status"] == 200) sawMember = j["member"] == id[0];
      if (j["method"] == "GeneralSQL") {
        EXPECT_EQ(j["status"], 400);
      }
      ++requests;
    }
    EXPECT_EQ(requests, 5);
    EXPECT_TRUE(sawMember) << log;
  }
}

TEST_F(CliTest, RefusesBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{}, 2},
      {{"--config", "/nonexistent/velk.ini", "--data", "/tmp"}, 1},
      {{"--config", "CONFIG", "--data", "/nonexistent/folder"}, 1},  // no --demo: must exist
      {{"--config", "CONFIG", "--data", "DATA", "--bogus"}, 2},
  };
  for (auto& c : cases) {
    for (auto& a : c.args) {
      if (a == "CONFIG") a = dir_ + "/velk.ini";
      if (a == "DATA") a = dir_;
    }
    EXPECT_EQ(start(c.args), 0);
    ASSERT_EQ(pid_, -1) << "still running";
    EXPECT_TRUE(WIFEXITED(exitStatus_));
    EXPECT_EQ(WEXITSTATUS(exitStatus_), c.code) << (c.args.empty() ? "" : c.args.back());
  }
}

}  // namespace
}  // namespace velk::service::test
