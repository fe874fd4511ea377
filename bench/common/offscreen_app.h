#pragma once
// The app with every screen on the sim backend (files, transfers, virtual clock), but measuring
// texts with the real text metrics and painting with the real painter into an offscreen
// canvas: what the drawing benchmarks time. Needs a QGuiApplication (offscreen platform).
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "core/app.h"
#include "platform/qt/qt_stage_painter.h"
#include "platform/qt/qt_text.h"
#include "platform/sim/sim_platform.h"
#include "screens/registry.h"
#include "shared/settings.h"

namespace velk::bench {

struct OffscreenApp {
  OffscreenApp() : sim(SimOptions{SimOptions::generatedAssets(), 1}) {
    sim.platform.textMetrics = &metrics;
    std::string error;
    settings = Settings::load(VELK_CONFIG_FILE, &error).value_or(Settings{});
    app = std::make_unique<App>(sim.platform, sim.stage, sim.scenes, settings, registerScreens);
  }
  // The signed-in member 1 in English.
  void signedInEnglish() {
    AppState& s = app->state();
    s.user.id = "1";
    s.languageId = "229";
    s.fontFamily = "calibrib";
    s.fontSize = 52;
  }
  void paint() {
    QPainter p(&image);
    painter.paintCanvas(p, sim.stage);
  }

  QtTextMetrics metrics;
  SimPlatform sim;
  Settings settings;
  std::unique_ptr<App> app;
  StagePainter painter;
  QImage image{1080, 1920, QImage::Format_RGB32};
};

}  // namespace velk::bench
