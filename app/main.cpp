// The Velk app on Qt: reads the command line and the settings file, builds the Qt platform,
// the stage and the app, and runs the event loop.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/quit_on_signal.h"
#include "app/startup_clock.h"
#include "core/app.h"
#include "core/wire/calls.h"
#include "engine/scene_manager.h"
#include "platform/qt/qt_canvas_widget.h"
#include "platform/qt/qt_options.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_system.h"
#include "platform/qt/qt_text.h"
#include "screens/registry.h"
#include "shared/install_paths.h"
#include "shared/settings.h"

namespace {

std::string standardDir(QStandardPaths::StandardLocation where, const char* sub) {
  const QString base = QStandardPaths::writableLocation(where);
  return QDir(base.isEmpty() ? QDir::homePath() + "/.velk" : base).filePath(sub).toStdString();
}

bool envFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && *v && std::string(v) != "0";
}

}  // namespace

int main(int argc, char** argv) {
  velk::msSinceProcessStart();  // fixes the fallback origin as early as possible

  std::vector<std::string> args(argv + 1, argv + argc);
  velk::QtOptions options;
  std::string error;
  if (!velk::parseOptions(args, options, error)) {
    std::fprintf(stderr, "velk: %s\n%s", error.c_str(), velk::usageText().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(velk::usageText().c_str(), stdout);
    return 0;
  }
  // Must be decided before QApplication exists.
  if (options.headless) qputenv("QT_QPA_PLATFORM", "offscreen");

  // Qt reads flags of its own from the command line (it takes "--platform" for its window
  // system plugin), so it sees only the program name; every flag is ours.
  int qtArgc = 1;
  QApplication qapp(qtArgc, argv);
  QCoreApplication::setOrganizationName("velk");
  QCoreApplication::setApplicationName("velk");
  QGuiApplication::setApplicationDisplayName("Velk");
  velk::quitOnTerminationSignals();

  // An installed app reads its package's settings and assets; the build tree its own.
  const std::string exe = velk::runningExecutable();
  if (options.configPath.empty())
    options.configPath =
        velk::installedOr(velk::installedConfigFile(exe, "app/velk.ini"), VELK_DEFAULT_CONFIG);
  if (options.assetDir.empty())
    options.assetDir = velk::installedOr(velk::installedShareFile(exe, "assets"), VELK_ASSET_DIR);
  velk::loadBundledFontsWhenNeeded(options.assetDir);
  if (options.documentsDir.empty()) {
    options.documentsDir = standardDir(QStandardPaths::AppDataLocation, "documents");
  }
  if (options.tempDir.empty()) options.tempDir = standardDir(QStandardPaths::CacheLocation, "tmp");

  auto settings = velk::Settings::load(options.configPath, &error);
  if (!settings) {
    std::fprintf(stderr, "velk: %s\n", error.c_str());
    return 2;
  }
  // A wrong seal would make every body fail at the service; better not to start at all.
  if (const std::string problems = velk::sealProblems(*settings); !problems.empty()) {
    std::size_t from = 0;
    for (std::size_t end; (end = problems.find('\n', from)) != std::string::npos; from = end + 1)
      std::fprintf(stderr, "velk: %s: %s\n", options.configPath.c_str(),
                   problems.substr(from, end - from).c_str());
    return 2;
  }

  velk::QtPlatformConfig config;
  config.options = options;
  config.testRegistrationId = settings->push("testRegistrationId");
  // A desktop has no location source; a demo may give it a fixed one.
  config.fixedLocation = settings->get("device", "location");

  velk::QtPlatform platform(config);
  velk::SceneManager scenes(platform.stage());
  velk::App app(platform.platform(), platform.stage(), scenes, *settings, velk::registerScreens);

  const bool printStartup = options.printStartupTime || envFlag("VELK_PRINT_STARTUP_TIME");
  bool firstFrameSeen = false;
  long framesPainted = 0;
  velk::reportOnUserSignal([&framesPainted]() {
    std::fprintf(stderr, "frames painted: %ld\n", framesPainted);
    std::fflush(stderr);
  });
  platform.window().setOnFramePainted([&]() {
    ++framesPainted;
    if (firstFrameSeen || scenes.currentName() != "intro") return;
    firstFrameSeen = true;
    if (printStartup) {
      std::fprintf(stderr, "first frame after %.1f ms\n", velk::msSinceProcessStart());
    }
  });

  QObject::connect(&qapp, &QCoreApplication::aboutToQuit,
                   [&platform]() { platform.system().exiting(); });

  if (options.controlPort >= 0) {
    if (!platform.startControl(options.controlPort,
                               [&app]() { return app.state().currentScreen; })) {
      std::fprintf(stderr, "velk: cannot listen on 127.0.0.1:%d for control\n",
                   options.controlPort);
      return 3;
    }
    // Tests that asked for port 0 read the chosen one from here.
    std::fprintf(stderr, "control listening on 127.0.0.1:%d\n", platform.controlPort());
    std::fflush(stderr);
  }

  platform.show();
  app.start();
  const int status = QApplication::exec();
  // Screens borrow the app's state: take the current one down while the app still exists.
  scenes.removeCurrent();
  return status;
}
