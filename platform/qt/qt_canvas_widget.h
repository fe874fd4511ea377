#pragma once
// The phone-shaped window: paints the stage letterboxed into whatever size the window has,
// turns mouse and touch input into the stage's pointer events in canvas units, and reports
// the window's lifecycle (deactivation, minimising, Escape and the mouse's back button as the back)
// to the system service. Repaints are coalesced: a stage change asks for one update of the part
// of the window that changed (Stage::damage), and a paint draws only what lies in the part being
// painted.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace velk {

class Stage;
class StagePainter;
class QtNativeUi;
class QtSystem;

class CanvasWidget : public QWidget {
 public:
  CanvasWidget(Stage& stage, StagePainter& painter, bool headless);
  // Set once the services exist (they need this widget as their host).
  void attach(QtNativeUi* ui, QtSystem* system) {
    ui_ = ui;
    system_ = system;
  }
  // Runs after each painted frame (for the start-up measurement).
  void setOnFramePainted(std::function<void()> fn) { onFrame_ = std::move(fn); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A wheel or touchpad scroll drags the scroll view under the pointer, as a finger would.
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void pointer(int phase, QPointF widgetPos);
  // Asks Qt to repaint the part of the window the stage's damage covers.
  void updateDamage();

  Stage& stage_;
  StagePainter& painter_;
  bool headless_;
  QtNativeUi* ui_ = nullptr;
  QtSystem* system_ = nullptr;
  bool pointerDown_ = false;
  double wheelCanvas_ = 0;  // wheel movement not yet turned into a drag, in canvas units
  std::function<void()> onFrame_;
  // Once frames stop for a while, the images the screen does not draw as it stands are let go.
  QTimer releaseDecoded_;
};

}  // namespace velk
