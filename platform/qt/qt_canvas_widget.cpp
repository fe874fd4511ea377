/*
 * Shows the stage in a window and feeds the window's input back to it. A stage change marks the
 * matching widget area for repainting; paintEvent() then draws that part and tells the stage that
 * the frame is painted. Mouse and touch go through pointer(), which turns widget positions into
 * canvas ones, while the wheel is played to the stage as a short drag. The back button, Escape and
 * window activation go to the system service; that service and the native UI may be absent, so
 * each use checks for null.
 */
#include "platform/qt/qt_canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <cmath>

#include "engine/stage.h"
#include "platform/qt/qt_letterbox.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_stage_painter.h"
#include "platform/qt/qt_system.h"

namespace velk {

CanvasWidget::CanvasWidget(Stage& stage, StagePainter& painter, bool headless)
    : stage_(stage), painter_(painter), headless_(headless) {
  // Qt does not clear the widget before painting, so paintEvent() has to cover every pixel itself,
  // bars included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setFocusPolicy(Qt::ClickFocus);  // a tap on the canvas takes focus from a text field
  setMinimumSize(180, 320);
  stage_.setOnChanged([this]() { updateDamage(); });
  releaseDecoded_.setSingleShot(true);
  // Each paint restarts this interval, so releaseDecoded() runs only after a full second without
  // painting.
  releaseDecoded_.setInterval(1000);
  connect(&releaseDecoded_, &QTimer::timeout, this, [this]() { painter_.releaseDecoded(); });
}

// Partial damage is rounded outward and given one spare pixel on each side, so that blended edges
// are redrawn too: a span from 10.2 to 20.7 becomes 9 to 22.
void CanvasWidget::updateDamage() {
  const WidgetLetterbox box = WidgetLetterbox::of(size());
  if (stage_.damagesWholeCanvas() || box.scale() <= 0) {
    update();
    return;
  }
  // Whole pixels around the part that changed; Qt gathers the parts until it paints.
  update(box.toWidget(stage_.damage()).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);                      // clipped by Qt to the part being painted
  painter.fillRect(event->rect(), Qt::black);  // the letterbox bars
  setQualityHints(painter);
  const WidgetLetterbox box = WidgetLetterbox::of(size());
  painter.setTransform(box.transform());
  if (event->rect().contains(rect()) || box.scale() <= 0) {
    painter_.paintCanvas(painter, stage_);
  } else {
    // The part to paint in canvas units, extended right and down by one widget pixel; at scale 0.5
    // that pixel is 2 units.
    const QRectF r = event->rect();
    const QPointF from = box.toCanvas(r.topLeft()), to = box.toCanvas(r.bottomRight());
    const CanvasRect area{from.x(), from.y(), to.x() - from.x() + 1 / box.scale(),
                          to.y() - from.y() + 1 / box.scale()};
    painter_.paintCanvas(painter, stage_, &area);
  }
  painter.end();
  stage_.framePainted();
  releaseDecoded_.start();
  if (onFrame_) onFrame_();
}

void CanvasWidget::resizeEvent(QResizeEvent*) {
  stage_.setWindowSize(width(), height());
  if (ui_) ui_->relayout();
}

// Phase 0 is down, 1 is move and anything else is up. Moves and ups count only after a down, so
// hovering or a stray release never reaches the stage.
void CanvasWidget::pointer(int phase, QPointF widgetPos) {
  const QPointF c = WidgetLetterbox::of(size()).toCanvas(widgetPos);
  const Point p{c.x(), c.y()};
  if (phase == 0) {
    pointerDown_ = true;
    stage_.pointerDown(p);
  } else if (phase == 1) {
    if (pointerDown_) stage_.pointerMove(p);
  } else if (pointerDown_) {
    pointerDown_ = false;
    stage_.pointerUp(p);
  }
}

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  // Without a system service the back button falls through to the next check and is dropped.
  if (event->button() == Qt::BackButton && system_) {
    system_->pressWindowBack();
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  pointer(0, event->position());
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  pointer(1, event->position());
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pointer(2, event->position());
}

void CanvasWidget::wheelEvent(QWheelEvent* event) {
  // A wheel turn during a press would put a second down into the running gesture.
  if (pointerDown_) return;
  const WidgetLetterbox box = WidgetLetterbox::of(size());
  // One wheel notch (120 eighths of a degree) moves the content a fifth of the canvas width.
  const double step = !event->pixelDelta().isNull() ? event->pixelDelta().y() / box.scale()
                                                    : event->angleDelta().y() / 120.0 * 216;
  // The sum is signed, so opposite turns cancel: half a notch adds 108 units and the same turn
  // back returns it to 0.
  wheelCanvas_ += step;
  // Small touchpad moves are gathered until they are a drag, never mistaken for a tap.
  if (std::abs(wheelCanvas_) < 2 * Stage::kDragThreshold) return;
  const QPointF c = box.toCanvas(event->position());
  const Point from{c.x(), c.y()};
  const Point to{c.x(), c.y() + wheelCanvas_};
  wheelCanvas_ = 0;
  // The whole drag is delivered in one go, and pointerDown_ stays false throughout, so later mouse
  // moves cannot continue it.
  stage_.pointerDown(from);
  stage_.pointerMove(to);
  stage_.pointerUp(to);
  event->accept();
}

bool CanvasWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      auto* touch = static_cast<QTouchEvent*>(event);
      // One finger drives the pointer, as a phone's single-touch screens do.
      if (!touch->points().isEmpty()) {
        const int phase = event->type() == QEvent::TouchBegin    ? 0
                          : event->type() == QEvent::TouchUpdate ? 1
                                                                 : 2;
        pointer(phase, touch->points().first().position());
      }
      // Accepting the touch keeps Qt from sending it again as mouse events, which would press
      // twice.
      event->accept();
      return true;
    }
    case QEvent::TouchCancel:
      pointerDown_ = false;
      return true;
    default:
      return QWidget::event(event);
  }
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && system_) {
    system_->pressWindowBack();
    return;
  }
  // The base class leaves the key unaccepted, so it goes on to the parent widget.
  QWidget::keyPressEvent(event);
}

void CanvasWidget::changeEvent(QEvent* event) {
  // Headless windows are never really shown to anyone; their activation says nothing.
  if (!headless_ && system_) {
    if (event->type() == QEvent::WindowStateChange) {
      // If the window loses activation as well, the branch below also calls suspend(), so one
      // minimising can reach it twice.
      if (isMinimized()) system_->suspend();
    } else if (event->type() == QEvent::ActivationChange) {
      if (isActiveWindow() && !isMinimized()) {
        system_->resume();
      } else if (!isActiveWindow()) {
        system_->suspend();
      }
    }
  }
  QWidget::changeEvent(event);
}

}  // namespace velk
