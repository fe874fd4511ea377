// The assembled Qt platform: screenshots show what the member sees (native overlays too), and
// the services without hardware behind them fail gracefully, later, never inside the call.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "event_loop.h"
#include "platform/qt/qt_canvas_widget.h"
#include "platform/qt/qt_control_backend.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_system.h"

namespace velk {
namespace {

// Builds a whole headless QtPlatform in each test and uses it through the services it hands to the
// app, its window and its control interface. config() puts the platform's folders under one
// temporary directory and sets the platform name the app will see. Results of pickers and sounds
// arrive through callbacks on later turns of the event loop, so a test has to run the loop before
// it checks them; key and mouse events sent to the window are handled at once.
class QtPlatformTest : public ::testing::Test {
 protected:
  QtPlatformConfig config(const std::string& platformName) {
    QtPlatformConfig c;
    c.options.headless = true;
    c.options.documentsDir = dir.filePath("documents").toStdString();
    c.options.tempDir = dir.filePath("temp").toStdString();
    c.options.assetDir = dir.filePath("assets").toStdString();
    c.options.platform = platformName;
    c.options.deviceId = "dev-1";
    return c;
  }
  // Removed from disk with the fixture. The platforms are locals of the test bodies, so they are
  // gone before their folders are.
  QTemporaryDir dir;
};

TEST_F(QtPlatformTest, ScreenshotsShowAlertsAndFieldsOverTheCanvas) {
  QtPlatform qp(config("linux"));
  qp.show();
  // Positions are centres: this rect covers the full width from y 200 to 400, which leaves y 1500
  // white.
  Rect* red = newRect(qp.stage().root(), 540, 300, 1080, 200);
  red->setFillColor(Color::rgb255(255, 0, 0));
  // Taken before any overlay exists, as the picture to compare the later shot with.
  QImage plain = qp.screenshot();
  ASSERT_EQ(plain.size(), QSize(1080, 1920));
  EXPECT_EQ(plain.pixelColor(540, 300), QColor(255, 0, 0));
  EXPECT_EQ(plain.pixelColor(540, 1500), QColor(255, 255, 255));

  TextInputSetup fieldSetup;
  // Spans x 100 to 980 and y 1400 to 1600, so the point (540, 1500) checked below is its centre.
  fieldSetup.frame = {100, 1400, 880, 200};
  fieldSetup.text = "typed";
  auto field = qp.platform().ui->createTextInput(fieldSetup, nullptr);
  qp.platform().ui->showAlert("Title", "Message", {"OK"}, nullptr);
  testing::spin();
  QImage shot = qp.screenshot();
  // The alert dims the whole canvas and the field's frame is drawn where it sits.
  EXPECT_LT(shot.pixelColor(540, 300).red(), 240);
  EXPECT_NE(shot.pixelColor(540, 1500), plain.pixelColor(540, 1500));
  EXPECT_EQ(qp.screenshot(0.5).size(), QSize(540, 960));
}

TEST_F(QtPlatformTest, HeadlessPickersCancelAndSilentAudioEndsUncompleted) {
  QtPlatform qp(config("linux"));
  const Platform& p = qp.platform();
  EXPECT_FALSE(p.camera->available());
  std::vector<std::string> log;
  p.camera->capture(dir.filePath("temp/cam.jpg").toStdString(),
                    [&](bool ok) { log.push_back(ok ? "camera ok" : "camera cancel"); });
  p.photos->pick(dir.filePath("temp/pick.jpg").toStdString(),
                 [&](bool ok) { log.push_back(ok ? "photo ok" : "photo cancel"); });
  // No such file is ever made. The caller must still hear back, with completed false, or a screen
  // waiting for the sound's end would wait forever.
  p.audio->play(dir.filePath("assets/none.mp3").toStdString(), 1.0,
                [&](bool completed) { log.push_back(completed ? "played" : "not played"); });
  // Nothing may have called back yet: a caller must be able to finish its own work before an
  // answer reaches it.
  EXPECT_TRUE(log.empty());
  // Waits for all three answers; the list below also fixes their order as the order of the
  // requests.
  ASSERT_TRUE(testing::runUntil([&] { return log.size() == 3; }));
  EXPECT_EQ(log, (std::vector<std::string>{"camera cancel", "photo cancel", "not played"}));
}

// Folders given relative to the working directory: a file in the temporary folder is still a
// file with its size, never read as an asset name.
TEST_F(QtPlatformTest, RelativeFoldersAreTakenAsAbsoluteAtStart) {
  const QString before = QDir::currentPath();
  // The working directory belongs to the whole process, so it is put back right after the platform
  // is built. That is also the point of the test: paths asked for afterwards must still lead into
  // dir.
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  QtPlatformConfig c = config("linux");
  c.options.documentsDir = "docs-rel";
  // A roundabout spelling of temp-rel; the path expected below has the dots resolved.
  c.options.tempDir = "./temp-rel/../temp-rel";
  QtPlatform qp(c);
  QDir::setCurrent(before);
  const Files& files = *qp.platform().files;
  const std::string photo = files.path(Folder::Temporary, "client_7.jpg");
  EXPECT_EQ(photo, QDir(dir.path()).filePath("temp-rel/client_7.jpg").toStdString());
  EXPECT_EQ(files.dir(Folder::Documents), QDir(dir.path()).filePath("docs-rel").toStdString());
  // QFile::copy does not create folders, so its success also shows that the platform made the
  // temporary folder itself.
  ASSERT_TRUE(QFile::copy(QString(VELK_QT_FIXTURE_DIR) + "/photo_40x30.png",
                          QString::fromStdString(photo)));
  const AssetRef shown = resolveAsset(qp.platform(), photo);
  EXPECT_EQ(shown.naturalWidth, 40);
  EXPECT_EQ(shown.naturalHeight, 30);
}

TEST_F(QtPlatformTest, EscapeAndTheMouseBackButtonAreTheWindowsBackOnEveryPlatform) {
  for (const std::string name : {"android", "win", "linux", "ios"}) {
    QtPlatform qp(config(name));
    const bool hasBackKey = name == "android" || name == "win";
    int backs = 0;
    // Returns true each time, since backs is at least 1 after the increment, which tells the
    // caller that the press was handled.
    qp.platform().system->onBackKey([&] { return ++backs > 0; });
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the count can be checked straight away.
    QApplication::sendEvent(&qp.window(), &esc);
    EXPECT_EQ(backs, 1) << name;
    const QPointF at(10, 10);
    QMouseEvent back(QEvent::MouseButtonPress, at, qp.window().mapToGlobal(at), Qt::BackButton,
                     Qt::BackButton, Qt::NoModifier);
    QApplication::sendEvent(&qp.window(), &back);
    EXPECT_EQ(backs, 2) << name;
    // The control interface's back key stays the device's: only where the device has one.
    QtControl control(qp, [] { return std::string("home"); });
    const auto reply = nlohmann::json::parse(control.handleLine(R"({"op":"key","key":"back"})"));
    EXPECT_EQ(reply["ok"], hasBackKey) << name << " " << reply.dump();
    // Two presses came from the window. The control's key adds a third on android and win; on
    // linux and ios it is refused and must not reach the handler.
    EXPECT_EQ(backs, hasBackKey ? 3 : 2) << name;
    EXPECT_EQ(qp.platform().system->platformName(), name);
    EXPECT_EQ(qp.platform().system->deviceId(), "dev-1");
  }
}

}  // namespace
}  // namespace velk
