// The many-instance deployment: three velk-service processes (and one that serves only media
// host C) over one PostgreSQL database behind HAProxy. Whatever a member does through one instance
// holds on the others (sign-in, messages, sign-out on a connection that is already open, uploads),
// a killed instance loses no acknowledged write and leaves the rotation within 2 s, and a rolling
// restart under load answers every request. The processes start once; the cases run against them in
// order.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "service/store/store.h"
#include "service/tests/cluster.h"
#include "service/tests/http_client.h"
#include "service/tests/pg_server.h"

namespace velk::service::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "JFIF-shared-folder";

// An empty token leaves the Authorization header out, which is how signIn calls before it has one.
// The value goes into the form body as given, without percent-encoding.
HttpResult callOn(unsigned short port, const std::string& token, const std::string& method,
                  const std::string& field, const std::string& value, const std::string& seal) {
  std::map<std::string, std::string> h{{"Content-Type", "application/x-www-form-urlencoded"}};
  if (!token.empty()) h["Authorization"] = "Bearer " + token;
  return httpRequest(port, "POST", "/webservice1.asmx/" + method,
                     field + "=" + value + clusterSeal(seal), h);
}

// For member 1 this is the same query text that unreadRequest sends.
std::string unreadOf(long long member) {
  return "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=" +
         std::to_string(member);
}

// One keep-alive connection that sends a request and reads its whole answer each time.
class KeptAlive {
 public:
  explicit KeptAlive(unsigned short port) : client_(port) {}
  // The status of the answer, 0 when the connection failed.
  int post(const std::string& target, const std::string& token, const std::string& body) {
    client_.send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n" +
                 "Authorization: Bearer " + token +
                 "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n\r\n" + body);
    std::string in;
    // The five seconds bound the whole answer; the 100 ms slices below only bring the loop back to
    // look at the clock.
    const auto until = Clock::now() + 5s;
    while (Clock::now() < until) {
      const auto part = client_.receive(100ms);
      if (part == "<closed>") return 0;
      in += part;
      const auto end = in.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      const auto at = in.find("Content-Length: ");
      // The body must be read to its end, or its rest would be taken for the start of the next
      // answer. With the blank line at 80 and a length of 16, the answer is whole at 80 + 4 + 16 =
      // 100 bytes. Without the header the length counts as 0.
      const auto length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
      // The status code follows the nine characters of "HTTP/1.1 ".
      if (in.size() >= end + 4 + length) return std::stoi(in.substr(9, 3));
    }
    return 0;
  }

 private:
  RawClient client_;
};

// One cluster serves the whole suite, so its state is static: GoogleTest builds a new fixture
// object for each test. A failed start is only recorded in failure_ and skip_, and SetUp then
// skips or fails each test with that text. Members, messages and files made by one test stay in
// place for the next, which is why the tests use different device names.
class InstancesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    cluster_ = new Cluster;
    std::string why;
    bool missing = false;
    if (cluster_->start(&why, &missing)) return;
    failure_ = why;
    // Something missing on the machine skips the tests, unless PgServer::required() holds; then,
    // as with any other failed start, SetUp fails them.
    skip_ = missing && !PgServer::required();
  }
  static void TearDownTestSuite() {
    delete cluster_;
    cluster_ = nullptr;
  }
  void SetUp() override {
    if (skip_) GTEST_SKIP() << failure_;
    ASSERT_TRUE(failure_.empty()) << failure_;
    // The kill test ends with instance 1 dead, so a test that follows depends on this call before
    // it uses the cluster.
    ASSERT_TRUE(cluster_->ensureAllUp()) << "an instance did not come back";
  }

  unsigned short web(int i) { return cluster_->instance(i).ports['W']; }

  // Signs a new device in through the port; returns the member id and token.
  std::pair<long long, std::string> signIn(unsigned short port, const std::string& device,
                                           int gender) {
    // For device "signs-out" and gender 1 the value is signs-out@_#_@m@_#_@android@_#_@1.
    const auto r = callOn(port, "", "getLoginData2", "Phone_UDIDs",
                          device + "@_#_@m@_#_@android@_#_@" + std::to_string(gender), "sealLogin");
    EXPECT_EQ(r.status, 200) << r.body;
    // With exceptions off, a body that is not JSON gives a discarded value, which is not an array
    // and so is reported below.
    const auto rows = nlohmann::json::parse(r.body, nullptr, false);
    if (!rows.is_array() || rows.empty() || !rows[0].contains("C_Token")) {
      // Fatal assertions need a function returning void, so the failure is recorded here and an
      // empty token tells the caller.
      ADD_FAILURE() << "no token: " << r.body;
      return {0, ""};
    }
    return {rows[0]["C_User_ID"].get<long long>(), rows[0]["C_Token"].get<std::string>()};
  }

  static Cluster* cluster_;
  static std::string failure_;
  static bool skip_;
};
Cluster* InstancesTest::cluster_ = nullptr;
std::string InstancesTest::failure_;
bool InstancesTest::skip_ = false;

// Each step uses a different instance, so the count can only be right if the sign-ins and the
// message are shared. With ids 7 and 8 the message goes out as 7#8#hello, and the new recipient
// has exactly one unread.
TEST_F(InstancesTest, AMemberSignedInOnOneSendsOnTheSecondAndIsReadOnTheThird) {
  const auto [sender, token] = signIn(web(0), "across-sender", 1);
  const auto [recipient, recipientToken] = signIn(web(0), "across-recipient", 2);
  ASSERT_FALSE(token.empty() || recipientToken.empty());
  const auto sent =
      callOn(web(1), token, "insertMsg", "I_U_C",
             std::to_string(sender) + "#" + std::to_string(recipient) + "#hello", "sealService");
  EXPECT_EQ(sent.status, 200);
  EXPECT_EQ(sent.body, "[{\"F1\":1}]");
  const auto read = callOn(web(2), recipientToken, "GeneralSQL", "QueryValueS1",
                           unreadOf(recipient), "sealSelectUser");
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body, "[{\"MsgCount\":1}]");
}

TEST_F(InstancesTest, ASignOutOnOneIsRefusedOnTheOthersOpenConnectionsAtOnce) {
  const auto [member, token] = signIn(web(0), "signs-out", 1);
  ASSERT_FALSE(token.empty());
  const std::string poll = "QueryValueS1=" + unreadOf(member) + clusterSeal("sealSelectUser");
  KeptAlive second(web(1)), third(web(2));
  // Both connections have checked the token and remember it.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(second.post("/webservice1.asmx/GeneralSQL", token, poll), 200);
    ASSERT_EQ(third.post("/webservice1.asmx/GeneralSQL", token, poll), 200);
  }
  // Started before the sign-out is sent, so the one second includes that request's own time.
  const auto start = Clock::now();
  ASSERT_EQ(callOn(web(0), token, "signOut", "U1", std::to_string(member), "sealLogin").status,
            200);
  // The bound of service/README.md: refused within a second, in practice within milliseconds.
  int onSecond = 200, onThird = 200;
  // Each connection is asked until its first answer other than 200, and that answer is kept. A
  // dropped connection leaves 0 and a token still accepted leaves 200, and both fail the checks
  // for 401.
  while ((onSecond == 200 || onThird == 200) && Clock::now() - start < 1s) {
    if (onSecond == 200) onSecond = second.post("/webservice1.asmx/GeneralSQL", token, poll);
    if (onThird == 200) onThird = third.post("/webservice1.asmx/GeneralSQL", token, poll);
  }
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  EXPECT_EQ(onSecond, 401);
  EXPECT_EQ(onThird, 401);
  std::printf("sign-out refused on the other instances after %lld ms\n",
              static_cast<long long>(took.count()));
}

// The same path gives 200 on an instance's own port and 403 on all four front ports, so the way in
// decides, not the path.
TEST_F(InstancesTest, MetricsAreReadOnEachInstanceAndNeverThroughTheBalancer) {
  EXPECT_EQ(httpRequest(web(0), "GET", "/metrics", "", {}).status, 200);
  for (const char role : {'W', 'A', 'B', 'C'})
    EXPECT_EQ(httpRequest(cluster_->front(role), "GET", "/metrics", "", {}).status, 403) << role;
}

TEST_F(InstancesTest, AnUploadThroughOneHostProcessIsServedByTheOthers) {
  const auto [member, token] = signIn(web(0), "uploads", 1);
  ASSERT_FALSE(token.empty());
  // The name begins with the uploader's id, for example 7_shared.jpg for member 7; the second
  // member below tries to write to this same name.
  const std::string name = std::to_string(member) + "_shared.jpg";
  const auto stored = httpRequest(cluster_->instance(0).ports['C'], "POST", "/upload.php/", kJpeg,
                                  {{"filename", name}, {"Authorization", "Bearer " + token}});
  ASSERT_EQ(stored.status, 200) << stored.body;
  // The other instances, and the process that serves only host C.
  for (int i = 1; i < Cluster::kProcesses; ++i) {
    const auto got = httpRequest(cluster_->instance(i).ports['C'], "GET", "/upload/" + name, "",
                                 {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(got.status, 200) << "instance " << i;
    EXPECT_EQ(got.body, kJpeg) << "instance " << i;
  }
  // Its owner is known everywhere: another member cannot write over it through any instance.
  const auto [other, otherToken] = signIn(web(1), "uploads-other", 2);
  for (const int i : {2, Cluster::kMediaHost})
    EXPECT_EQ(httpRequest(cluster_->instance(i).ports['C'], "POST", "/upload.php/", kJpeg,
                          {{"filename", name}, {"Authorization", "Bearer " + otherToken}})
                  .status,
              403)
        << "instance " << i;
  // Through HAProxy, whichever process answers.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(httpRequest(cluster_->front('C'), "GET", "/upload/" + name, "",
                          {{"Authorization", "Bearer " + token}})
                  .body,
              kJpeg);
}

// Messages sent through HAProxy by a few threads until told to stop; each acknowledged text
// is remembered, every other answer counted.
class Load {
 public:
  Load(unsigned short front, long long sender, std::string token, long long recipient,
       std::string recipientToken)
      : front_(front),
        sender_(sender),
        recipient_(recipient),
        token_(std::move(token)),
        recipientToken_(std::move(recipientToken)) {
    // The threads start in the constructor's body, once all members are built, because run uses
    // the flag, the mutex and the lists at once.
    for (int t = 0; t < 4; ++t) threads_.emplace_back([this, t] { run(t); });
  }
  // Also covers a test that returns early on a failed ASSERT: destroying a thread that is still
  // joinable would terminate the process.
  ~Load() { finish(); }
  // The flag is read only between requests, so each request under way is still answered and
  // recorded before the join. After this the lists no longer change. A second call, such as the
  // destructor's, finds nothing left to join.
  void finish() {
    stop_ = true;
    for (auto& t : threads_)
      if (t.joinable()) t.join();
  }
  // Returns a copy made under the lock, so the caller can read it while the threads go on
  // appending.
  std::vector<std::string> acknowledged() {
    std::lock_guard lock(mutex_);
    return acked_;
  }
  std::vector<std::string> failures() {
    std::lock_guard lock(mutex_);
    return failed_;
  }
  long long answered() const { return answered_; }

 private:
  void run(int t) {
    for (int i = 0; !stop_; ++i) {
      // Thread and counter keep texts apart within one load, and the clock ticks keep them apart
      // between tests. Without the ticks, load_0_0 left in the database by an earlier test could
      // hide the loss of a later one.
      const std::string text = "load_" + std::to_string(t) + "_" + std::to_string(i) + "_" +
                               std::to_string(Clock::now().time_since_epoch().count());
      // Writes and the poll of the unread count, as members' apps send them.
      const bool poll = i % 3 == 2;
      const auto r =
          poll ? callOn(front_, recipientToken_, "GeneralSQL", "QueryValueS1", unreadOf(recipient_),
                        "sealSelectUser")
               : callOn(front_, token_, "insertMsg", "I_U_C",
                        std::to_string(sender_) + "#" + std::to_string(recipient_) + "#" + text,
                        "sealService");
      // Taken only after the answer is in, so the threads' requests run in parallel.
      std::lock_guard lock(mutex_);
      // A poll needs only status 200, since its count changes as messages arrive; a message counts
      // as acknowledged only with the exact success body as well.
      if (r.status == 200 && (poll || r.body == "[{\"F1\":1}]")) {
        ++answered_;
        if (!poll) acked_.push_back(text);
      } else {
        failed_.push_back(std::to_string(r.status) + " " + r.body.substr(0, 80));
      }
    }
  }
  unsigned short front_;
  long long sender_, recipient_;
  std::string token_, recipientToken_;
  std::atomic<bool> stop_{false};
  std::atomic<long long> answered_{0};
  std::mutex mutex_;
  std::vector<std::string> acked_, failed_;
  std::vector<std::thread> threads_;
};

// Every acknowledged message is in the database.
void expectAllStored(const std::string& conninfo, const std::vector<std::string>& texts) {
  // Reads the database through a store of its own, so the result does not depend on any instance
  // being up.
  auto store = openPostgresStore(conninfo);
  std::set<std::string> stored;
  for (const auto& row : store->exec("SELECT the_Msg AS \"m\" FROM User_Messages", {}))
    stored.insert(row["m"].get<std::string>());
  std::size_t lost = 0;
  // Only acknowledged texts are looked up. A message that was stored but whose answer got lost in
  // the kill is no error here.
  for (const auto& t : texts) lost += stored.count(t) ? 0 : 1;
  EXPECT_EQ(lost, 0u) << "of " << texts.size() << " acknowledged messages";
}

TEST_F(InstancesTest, AKilledInstanceLosesNoAcknowledgedWriteAndLeavesTheRotationWithin2s) {
  const auto [sender, token] = signIn(cluster_->front('W'), "killed-sender", 1);
  const auto [recipient, recipientToken] = signIn(cluster_->front('W'), "killed-recipient", 2);
  Load load(cluster_->front('W'), sender, token, recipient, recipientToken);
  std::this_thread::sleep_for(500ms);
  const auto killed = Clock::now();
  // SIGKILL cannot be caught, so the process gets no chance to finish its requests or tell the
  // balancer.
  cluster_->signal(1, SIGKILL);
  // If this fails the test returns here, and Load's destructor stops the threads.
  ASSERT_TRUE(cluster_->waitState(1, "DOWN", 2s)) << cluster_->stateOf(1);
  const auto out = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed);
  std::printf("HAProxy took the killed instance out after %lld ms\n",
              static_cast<long long>(out.count()));
  // Keeps the load running on the remaining instances after the removal, so failures that persist
  // would show in the count.
  std::this_thread::sleep_for(500ms);
  load.finish();
  // The low seven bits of a wait status hold the signal that ended the process.
  EXPECT_EQ(cluster_->waitExit(1, 1s) & 0x7f, SIGKILL);
  // Guards against a pass in which hardly any writes were made.
  EXPECT_GT(load.acknowledged().size(), 50u);
  // Only requests under way in the killed process may have failed.
  EXPECT_LE(load.failures().size(), 8u) << load.failures().front();
  expectAllStored(cluster_->conninfo(), load.acknowledged());
}

TEST_F(InstancesTest, ARollingRestartUnderLoadAnswersEveryRequest) {
  const auto [sender, token] = signIn(cluster_->front('W'), "rolling-sender", 1);
  const auto [recipient, recipientToken] = signIn(cluster_->front('W'), "rolling-recipient", 2);
  Load load(cluster_->front('W'), sender, token, recipient, recipientToken);
  // One instance at a time: it must exit with status 0, start again and be UP in the balancer
  // before the next gets SIGTERM. Without the wait for UP, two could be out of the rotation
  // together.
  for (int i = 0; i < Cluster::kInstances; ++i) {
    std::this_thread::sleep_for(200ms);
    cluster_->signal(i, SIGTERM);
    const int status = cluster_->waitExit(i, 10s);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "instance " << i;
    ASSERT_TRUE(cluster_->startInstance(i)) << "instance " << i;
    ASSERT_TRUE(cluster_->waitState(i, "UP", 5s)) << "instance " << i;
  }
  load.finish();
  // One copy serves both the check and its message; front() runs only if the list is not empty.
  const auto failures = load.failures();
  EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
  // No failures would prove little without traffic, so a minimum of good answers is asked for too.
  EXPECT_GT(load.answered(), 100);
  expectAllStored(cluster_->conninfo(), load.acknowledged());
}

}  // namespace
}  // namespace velk::service::test
