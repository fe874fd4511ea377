// The control listener's framing over real TCP, and the operations the Qt side adds.
#include <gtest/gtest.h>
#include <QImage>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "event_loop.h"
#include "platform/qt/qt_control_backend.h"
#include "platform/qt/qt_control_server.h"
#include "platform/qt/qt_platform.h"

namespace velk {
namespace {

// Reads reply lines until `count` have arrived (or the connection closes).
std::vector<std::string> readLines(QTcpSocket& socket, std::size_t count) {
  std::vector<std::string> lines;
  QByteArray buffer;
  // The condition also does the reading. `buffer` lives outside it, so a line that arrives in
  // pieces is kept until its newline comes.
  testing::runUntil([&] {
    buffer += socket.readAll();
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      lines.push_back(buffer.left(end).toStdString());
      buffer.remove(0, end + 1);
    }
    // A closed connection ends the wait as well, so the result can hold fewer than `count` lines.
    return lines.size() >= count || socket.state() != QAbstractSocket::ConnectedState;
  });
  return lines;
}

// The handler echoes its line, so the replies show the order and `seen` shows exactly what the
// server passed on.
TEST(ControlServer, OneReplyLinePerRequestLineInOrderHoweverTheBytesArrive) {
  std::vector<std::string> seen;
  ControlServer server([&](const std::string& line) {
    seen.push_back(line);
    return "reply to " + line;
  });
  // Port 0 lets the system choose a free port, so the test cannot collide with another listener.
  ASSERT_TRUE(server.listen(0));
  ASSERT_GT(server.port(), 0);
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(testing::runUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  client.write("one\ntw");  // two requests, the second split across writes
  // Flushing and spinning sends "tw" off on its own, so the server has to hold it until "o" and
  // the line end follow. The blank line gets neither a handler call nor a reply.
  client.flush();
  testing::spin();
  client.write("o\r\n\nthree\n");  // a CRLF line end and a blank line
  const auto lines = readLines(client, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"reply to one", "reply to two", "reply to three"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
}

TEST(ControlServer, AnOverlongLineGetsAnErrorAndTheConnectionCloses) {
  ControlServer server([](const std::string&) { return std::string("{\"ok\":true}"); });
  ASSERT_TRUE(server.listen(0));
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(testing::runUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
  // No newline is sent, so the server has to refuse by length alone instead of waiting for the
  // line to end.
  client.write(QByteArray(ControlServer::kMaxLineBytes + 10, 'x'));
  const auto lines = readLines(client, 1);
  ASSERT_EQ(lines.size(), 1u);
  // The handler here would answer with ok true, so this reply comes from the server itself.
  EXPECT_NE(lines[0].find("\"ok\":false"), std::string::npos);
  EXPECT_TRUE(testing::runUntil([&] { return client.state() != QAbstractSocket::ConnectedState; }));
}

// Runs control requests against a headless platform without a socket: ask() hands the JSON
// straight to the handler and parses its reply.
class QtControlTest : public ::testing::Test {
 protected:
  QtControlTest() {
    QtPlatformConfig c;
    c.options.headless = true;
    c.options.documentsDir = dir.filePath("d").toStdString();
    c.options.tempDir = dir.filePath("t").toStdString();
    platform = std::make_unique<QtPlatform>(c);
    control = std::make_unique<QtControl>(*platform, [] { return std::string("test"); });
  }
  nlohmann::json ask(const nlohmann::json& request) {
    return nlohmann::json::parse(control->handleLine(request.dump()));
  }
  // Destroyed in reverse order: the control object, which was built on the platform, goes first
  // and the folder last.
  QTemporaryDir dir;
  std::unique_ptr<QtPlatform> platform;
  std::unique_ptr<QtControl> control;
};

TEST_F(QtControlTest, DragScrollsTheViewUnderTheFinger) {
  ScrollOptions o;
  o.x = 540;
  o.y = 960;
  o.width = 1080;
  o.height = 1000;
  // Centred at y 960 and 1000 high, the view spans 460 to 1460, so a finger at 1200 is inside it.
  // Content of 1550 leaves 550 to scroll, so a drag of 300 is not cut short.
  ScrollView* view = newScrollView(platform->stage().root(), o);
  newRect(view->content(), 540, 1500, 100, 100);  // content 1550 high
  EXPECT_EQ(ask({{"op", "drag"}, {"x", 540}, {"y", 1200}, {"dx", 0}, {"dy", -300}})["ok"], true);
  EXPECT_NEAR(view->scrollY(), 300, 1);
  // A drag without y, dx and dy is refused.
  EXPECT_EQ(ask({{"op", "drag"}, {"x", 540}})["ok"], false);
  // Everything else is the protocol's.
  EXPECT_EQ(ask({{"op", "scene"}})["scene"], "test");
  // Fields of the wrong type are refused, never thrown out of the listener.
  EXPECT_EQ(ask({{"op", 3}})["ok"], false);
  EXPECT_EQ(ask({{"op", "screenshot"}, {"scale", 1}, {"path", 5}})["ok"], false);
}

TEST_F(QtControlTest, ScreenshotsAtTheCanvasSizeOrAStatedScale) {
  // Nothing here creates the "shots" folder, so the screenshot operation has to do it.
  const std::string full = dir.filePath("shots/full.png").toStdString();
  const std::string half = dir.filePath("half.png").toStdString();
  EXPECT_EQ(ask({{"op", "screenshot"}, {"path", full}})["ok"], true);
  EXPECT_EQ(QImage(QString::fromStdString(full)).size(), QSize(1080, 1920));
  EXPECT_EQ(ask({{"op", "screenshot"}, {"path", half}, {"scale", 0.5}})["ok"], true);
  EXPECT_EQ(QImage(QString::fromStdString(half)).size(), QSize(540, 960));
  // A scale beyond the accepted range, a scale that is not a number, and a missing path.
  for (const nlohmann::json& bad :
       {nlohmann::json{{"op", "screenshot"}, {"path", half}, {"scale", 9}},
        nlohmann::json{{"op", "screenshot"}, {"path", half}, {"scale", "x"}},
        nlohmann::json{{"op", "screenshot"}, {"scale", 1}}}) {
    const auto reply = ask(bad);
    EXPECT_EQ(reply["ok"], false) << bad.dump();
    EXPECT_TRUE(reply.contains("error"));
  }
}

TEST_F(QtControlTest, QueuedImagesAnswerTheNextPicksHeadlessInOrder) {
  Platform& p = platform->platform();
  // Nothing queued: headless there is no camera and a library pick cancels.
  EXPECT_FALSE(p.camera->available());
  // An optional tells "no answer yet" from the answer false, which is the one expected here.
  std::optional<bool> cancelled;
  p.photos->pick(dir.filePath("never.jpg").toStdString(), [&](bool ok) { cancelled = ok; });
  ASSERT_TRUE(testing::runUntil([&] { return cancelled.has_value(); }));
  EXPECT_FALSE(*cancelled);

  // The two images differ in size, so the results can be told apart by their dimensions, without
  // comparing colours after saving as JPEG.
  QImage red(40, 30, QImage::Format_RGB32), blue(20, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  ASSERT_TRUE(red.save(dir.filePath("red.png")));
  ASSERT_TRUE(blue.save(dir.filePath("blue.png")));
  EXPECT_EQ(ask({{"op", "pick"}, {"path", dir.filePath("red.png").toStdString()}})["ok"], true);
  EXPECT_EQ(ask({{"op", "pick"}, {"path", dir.filePath("blue.png").toStdString()}})["ok"], true);
  // A refused pick must not enter the queue either; one that did would leave the camera available
  // at the end of the test.
  for (const nlohmann::json& bad :
       {nlohmann::json{{"op", "pick"}}, nlohmann::json{{"op", "pick"}, {"path", 3}},
        nlohmann::json{{"op", "pick"}, {"path", "/no/such.png"}}}) {
    EXPECT_EQ(ask(bad)["ok"], false) << bad.dump();
  }
  // With images queued, the camera counts as present even headless.
  EXPECT_TRUE(p.camera->available());

  const std::string first = dir.filePath("first.jpg").toStdString();
  const std::string second = dir.filePath("second.jpg").toStdString();
  std::vector<bool> results;
  // Camera and library take from the same queue in the order they are asked: the capture gets the
  // 40 x 30 image and the pick the 20 x 10 one.
  p.camera->capture(first, [&](bool ok) { results.push_back(ok); });
  p.photos->pick(second, [&](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(testing::runUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(QImage(QString::fromStdString(first)).size(), QSize(40, 30));
  EXPECT_EQ(QImage(QString::fromStdString(second)).size(), QSize(20, 10));
  EXPECT_FALSE(p.camera->available());  // the queue is used up
}

}  // namespace
}  // namespace velk
