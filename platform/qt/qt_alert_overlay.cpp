#include "platform/qt/qt_alert_overlay.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace velk {

AlertOverlay::AlertOverlay(QWidget* host) : QWidget(host) {
  setAttribute(Qt::WA_StyledBackground, true);
  setAttribute(Qt::WA_AcceptTouchEvents, true);
  setStyleSheet("background: rgba(0, 0, 0, 110);");
  // A click focuses the first widget up the parents that takes click focus, which would be the
  // canvas behind the cover, ending a text field's editing. Handing the cover's focus on to the
  // widget that holds it now makes such a click change nothing.
  QWidget* focused = host ? host->window()->focusWidget() : nullptr;
  if (focused && focused != this) {
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(focused);
    QObject::connect(focused, &QObject::destroyed, this, [this] { setFocusProxy(nullptr); });
  }
}

void AlertOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();
}
void AlertOverlay::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}
void AlertOverlay::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
}
void AlertOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}
void AlertOverlay::wheelEvent(QWheelEvent* event) {
  event->accept();
}
void AlertOverlay::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
}

bool AlertOverlay::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

AlertKeyGate::AlertKeyGate(QWidget* host, std::function<bool()> active,
                           std::function<void()> pressFirst, std::function<void()> pressLast)
    : host_(host),
      active_(std::move(active)),
      pressFirst_(std::move(pressFirst)),
      pressLast_(std::move(pressLast)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

AlertKeyGate::~AlertKeyGate() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool AlertKeyGate::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool keyish = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                      type == QEvent::ShortcutOverride || type == QEvent::InputMethod;
  if (!keyish || !host_ || !watched->isWidgetType()) return false;
  // Only the window that shows the alert; a file dialog of its own keeps its keys.
  if (static_cast<QWidget*>(watched)->window() != host_->window()) return false;
  if (!active_ || !active_()) return false;
  if (type == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) {
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (pressFirst_) pressFirst_();
      } else if (key->key() == Qt::Key_Escape) {
        if (pressLast_) pressLast_();
      }
    }
  }
  event->accept();
  return true;
}

}  // namespace velk
