// QtHttp against a loopback server: what goes on the wire and what the callers get back.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include "event_loop.h"
#include "fake_http_server.h"
#include "platform/qt/qt_http.h"

namespace velk {
namespace {

using testing::Delivery;
using testing::FakeHttpServer;
using testing::runUntil;

const HttpHeaders kServiceHeaders = {{"accept", "application/json"},
                                     {"Content-Type", "application/x-www-form-urlencoded"},
                                     {"Accept-Language", "en-US"},
                                     {"User-Agent", "zzzz"}};

std::string fixture(const std::string& name) {
  QFile f(QString(VELK_QT_FIXTURE_DIR) + "/" + QString::fromStdString(name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

std::string readFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data.data(), static_cast<qint64>(data.size()));
}

std::optional<HttpReply> postAndWait(QtHttp& http, const std::string& url,
                                     const std::string& body) {
  std::optional<HttpReply> reply;
  http.post(url, kServiceHeaders, body, [&](const HttpReply& r) { reply = r; });
  runUntil([&] { return reply.has_value(); });
  return reply;
}

TEST(QtHttpPost, SendsBodyBytesAndHeadersExactlyAsGiven) {
  FakeHttpServer server;
  server.answer(200, "[{\"a\":\"1\"}]");
  QtHttp http;
  // Spaces, '=', quotes, '#', '@', ',', '%', '+', '&' and UTF-8 must all go out untouched.
  const std::string body =
      "QueryValueS1=Select * From Captions Where Lang_ID=229 And Name='a b' #@,@, 50% 1+1 &x "
      "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"
      "Cp6Vb3QzR8g";
  auto reply = postAndWait(http, server.url("/webservice1.asmx/GeneralSQL"), body);
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->transportOk);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "[{\"a\":\"1\"}]");
  ASSERT_EQ(server.requests().size(), 1u);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.path, "/webservice1.asmx/GeneralSQL");
  EXPECT_EQ(req.body, body);
  EXPECT_EQ(req.header("accept"), "application/json");
  EXPECT_EQ(req.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(req.header("Accept-Language"), "en-US");
  EXPECT_EQ(req.header("User-Agent"), "zzzz");
}

TEST(QtHttpPost, ErrorPageIsAReplyAndRefusedConnectionIsNot) {
  FakeHttpServer server;
  const std::string page = fixture("error_page.html");
  ASSERT_FALSE(page.empty());
  server.answer(500, page);
  QtHttp http;
  auto reply = postAndWait(http, server.url("/webservice1.asmx/GeneralSQL"), "x=1");
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->transportOk);  // the caller decides that it does not decode
  EXPECT_EQ(reply->status, 500);
  EXPECT_EQ(reply->body, page);

  const std::string closed =
      "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/webservice1.asmx/X";
  auto refused = postAndWait(http, closed, "x=1");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->transportOk);
  EXPECT_TRUE(refused->body.empty());
}

// Transfers that break off after the status line: none of them may reach the caller as a
// reply, whatever the status, and none may replace a stored file. The stall ends at a short
// injected time-out so that the case takes a fraction of a second.
//
// A chunked body cut off after a whole chunk is the exception: when the close reaches Qt 6.4
// while it still counts the request as being written (a loaded machine), its parser ends the body
// at the close as if no length had been announced, and reports a finished reply. Nothing above
// the transfer can tell that body from a whole one. velk-service and its media hosts always send
// a Content-Length, so on this system a cut is always seen; for such a body the tests hold the
// transfer to what Qt can give: a failure, or no more than a part of what was sent.
struct BrokenTransfer {
  const char* name;
  Delivery delivery;
  bool cutAlwaysSeen;
};

const BrokenTransfer kBrokenTransfers[] = {
    {"StallAfterHeaders", Delivery::StallAfterHeaders, true},
    {"CloseMidBody", Delivery::CloseMidBody, true},
    {"AbortChunkedBody", Delivery::AbortChunked, false},
    {"ResetAfterRequest", Delivery::ResetOnRequest, true},
};

// A body that Qt finished although it was cut: a strict prefix of what the server meant to send.
bool isCutShort(const std::string& got, const std::string& whole) {
  return got.size() < whole.size() && whole.compare(0, got.size(), got) == 0;
}

class QtHttpBrokenTransfer : public ::testing::TestWithParam<BrokenTransfer> {
 protected:
  static constexpr QtHttpTimeouts kShort{300, 300, 300};
  // A reply long enough that half of it is a plausible, undecodable prefix.
  static std::string rows() {
    std::string body = "[";
    for (int i = 0; i < 60; ++i) body += "{\"User_ID\":\"" + std::to_string(i) + "\"},";
    body.back() = ']';
    return body;
  }
};

TEST_P(QtHttpBrokenTransfer, PostIsAFailedTransferNeverAPartialReply) {
  for (int status : {200, 500}) {
    FakeHttpServer server;
    server.answer(status, rows());
    server.deliver(GetParam().delivery);
    QtHttp http(kShort);
    auto reply = postAndWait(http, server.url("/webservice1.asmx/GeneralSQL"), "x=1");
    ASSERT_TRUE(reply) << status;
    if (!GetParam().cutAlwaysSeen && reply->transportOk) {
      // Then the body is the part that came, which no reader takes for a whole array.
      EXPECT_TRUE(isCutShort(reply->body, rows())) << status << ": " << reply->body;
      continue;
    }
    EXPECT_FALSE(reply->transportOk) << status;
    EXPECT_EQ(reply->status, 0) << status;
    EXPECT_TRUE(reply->body.empty()) << status;
    // Qt itself sends a request once more when the connection closes before any reply.
    EXPECT_GE(server.requests().size(), 1u);
  }
}

TEST_P(QtHttpBrokenTransfer, DownloadFailsAndKeepsTheOlderFile) {
  QTemporaryDir dir;
  const QString dest = dir.filePath("client_7.jpg");
  writeFile(dest, "old photo");
  FakeHttpServer server;
  server.answer(200, rows());
  server.deliver(GetParam().delivery);
  QtHttp http(kShort);
  std::optional<bool> ok;
  http.download(server.url("/upload/client_7.jpg"), {}, dest.toStdString(),
                [&](bool r) { ok = r; });
  ASSERT_TRUE(runUntil([&] { return ok.has_value(); }));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no partial file left beside";
  if (!GetParam().cutAlwaysSeen && *ok) {
    EXPECT_TRUE(isCutShort(readFile(dest), rows()));
    return;
  }
  EXPECT_FALSE(*ok);
  EXPECT_EQ(readFile(dest), "old photo");
}

TEST_P(QtHttpBrokenTransfer, UploadEndsWithTheErrorFlag) {
  QTemporaryDir dir;
  const QString path = dir.filePath("v.wav");
  writeFile(path, "RIFF....");
  FakeHttpServer server;
  server.answer(200, rows());
  server.deliver(GetParam().delivery);
  QtHttp http(kShort);
  std::vector<UploadPhase> phases;
  bool error = false;
  // The caller's own time-out is the one that ends a stalled upload.
  http.upload(server.url("/upload.php/"), path.toStdString(), {{"filename", "v.wav"}}, "text/plain",
              300, [&](UploadPhase p, bool e) {
                phases.push_back(p);
                error = e;
              });
  ASSERT_TRUE(runUntil([&] { return !phases.empty() && phases.back() == UploadPhase::Ended; }));
  // A cut chunked answer may end as a success: the file itself was sent whole.
  if (GetParam().cutAlwaysSeen) {
    EXPECT_TRUE(error);
  }
}

INSTANTIATE_TEST_SUITE_P(Deliveries, QtHttpBrokenTransfer, ::testing::ValuesIn(kBrokenTransfers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtHttpPost, AWholeReplyAfterABrokenOneIsAReplyAgain) {
  // The failure belongs to one transfer: the next one on the same client is read normally.
  FakeHttpServer server;
  server.answer(200, "[{\"F1\":\"1\"}]");
  server.deliver(Delivery::CloseMidBody);
  QtHttp http(QtHttpTimeouts{300, 300, 300});
  auto broken = postAndWait(http, server.url("/webservice1.asmx/insertMsg"), "I_U_C=1#2#hi");
  ASSERT_TRUE(broken);
  EXPECT_FALSE(broken->transportOk);
  server.deliver(Delivery::Whole);
  auto whole = postAndWait(http, server.url("/webservice1.asmx/insertMsg"), "I_U_C=1#2#hi");
  ASSERT_TRUE(whole);
  EXPECT_TRUE(whole->transportOk);
  EXPECT_EQ(whole->body, "[{\"F1\":\"1\"}]");
}

class QtHttpDownload : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString dest() const { return dir.filePath("client_7.jpg"); }
  std::optional<bool> download(QtHttp& http, const std::string& url,
                               const HttpHeaders& headers = {}) {
    std::optional<bool> ok;
    http.download(url, headers, dest().toStdString(), [&](bool r) { ok = r; });
    runUntil([&] { return ok.has_value(); });
    return ok;
  }
};

TEST_F(QtHttpDownload, StoresTheBodyAndReplacesAnOlderFile) {
  FakeHttpServer server;
  const std::string photo = fixture("photo_40x30.png");
  ASSERT_FALSE(photo.empty());
  server.answer(200, photo);
  writeFile(dest(), "old photo");
  QtHttp http;
  auto ok = download(http, server.url("/upload/client_7.jpg"),
                     {{"Authorization", "Bearer token-of-the-member"}});
  ASSERT_TRUE(ok);
  EXPECT_TRUE(*ok);
  EXPECT_EQ(readFile(dest()), photo);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].path, "/upload/client_7.jpg");
  // The given headers go with the request.
  const auto& sent = server.requests()[0].headers;
  EXPECT_NE(
      std::find(sent.begin(), sent.end(),
                std::pair<std::string, std::string>{"Authorization", "Bearer token-of-the-member"}),
      sent.end());
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(QtHttpDownload, FailureKeepsTheOlderFile) {
  QtHttp http;
  writeFile(dest(), "old photo");
  {
    FakeHttpServer server;
    server.answer(404, fixture("error_page.html"));
    auto ok = download(http, server.url("/upload/client_7.jpg"));
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
    EXPECT_EQ(readFile(dest()), "old photo");
  }
  auto ok = download(http, "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/x.jpg");
  ASSERT_TRUE(ok);
  EXPECT_FALSE(*ok);
  EXPECT_EQ(readFile(dest()), "old photo");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

struct UploadLog {
  std::vector<UploadPhase> phases;
  bool error = false;
  bool ended() const { return !phases.empty() && phases.back() == UploadPhase::Ended; }
};

TEST(QtHttpUpload, PostsTheFileBytesWithItsNameAndTypeAndReportsPhases) {
  QTemporaryDir dir;
  const QString path = dir.filePath("client_7.jpg");
  const std::string photo = fixture("photo_40x30.png");
  writeFile(path, photo);
  FakeHttpServer server;
  server.answer(200, "ok");
  QtHttp http;
  UploadLog log;
  http.upload(server.url("/upload.php/"), path.toStdString(), {{"filename", "client_7.jpg"}},
              "image/jpeg", 60000, [&](UploadPhase p, bool error) {
                log.phases.push_back(p);
                log.error = error;
              });
  ASSERT_TRUE(runUntil([&] { return log.ended(); }));
  EXPECT_FALSE(log.error);
  EXPECT_EQ(log.phases.front(), UploadPhase::Began);
  EXPECT_EQ(std::count(log.phases.begin(), log.phases.end(), UploadPhase::Ended), 1);
  ASSERT_EQ(server.requests().size(), 1u);
  const auto& req = server.requests()[0];
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.header("filename"), "client_7.jpg");
  EXPECT_EQ(req.header("Content-Type"), "image/jpeg");
  EXPECT_EQ(req.body, photo);
}

TEST(QtHttpUpload, MissingFileOrRefusedHostEndsWithTheErrorFlag) {
  QtHttp http;
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(testing::closedPort()) + "/upload.php/";
  QTemporaryDir dir;
  const QString existing = dir.filePath("v.wav");
  writeFile(existing, "RIFF....");
  for (const std::string& file :
       {dir.filePath("nothing.jpg").toStdString(), existing.toStdString()}) {
    UploadLog log;
    http.upload(closed, file, {{"filename", "x"}}, "text/plain", 60000,
                [&](UploadPhase p, bool error) {
                  log.phases.push_back(p);
                  log.error = error;
                });
    EXPECT_TRUE(log.phases.empty()) << "phases are reported later, not from inside upload()";
    ASSERT_TRUE(runUntil([&] { return log.ended(); })) << file;
    EXPECT_EQ(log.phases.front(), UploadPhase::Began);
    EXPECT_TRUE(log.error) << file;
  }
}

}  // namespace
}  // namespace velk
