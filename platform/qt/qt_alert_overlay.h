#pragma once
// What makes a Qt alert modal, as a phone's alert is: the dimmed cover that takes every pointer
// event on the window, and the key gate that keeps keys from everything behind it.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace velk {

// The dimmed cover behind an alert's panel. It spans the whole host and stops every click,
// wheel turn, drag and touch that lands on it (or on the panel, which passes them up), so none
// reaches the canvas or a text field behind it.
class AlertOverlay : public QWidget {
 public:
  explicit AlertOverlay(QWidget* host);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;
};

// While `active()` holds, keys meant for any widget of the host's window reach only the alert:
// Return and Enter run `pressFirst`, Escape runs `pressLast`, every other key (and typed input
// method text) is dropped, so a text field behind the alert keeps its focus but takes nothing.
// Installed on the application for the gate's lifetime.
class AlertKeyGate : public QObject {
 public:
  AlertKeyGate(QWidget* host, std::function<bool()> active, std::function<void()> pressFirst,
               std::function<void()> pressLast);
  ~AlertKeyGate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> host_;
  std::function<bool()> active_;
  std::function<void()> pressFirst_, pressLast_;
};

}  // namespace velk
