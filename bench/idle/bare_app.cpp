// The bare Qt widget app the idle benchmark measures Velk against: one window of the same
// shape that paints a background, a bar and a line of text once, and then waits. It reports
// its first frame and its painted frames as the app does (--print-startup-time, SIGUSR1).
#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "app/quit_on_signal.h"
#include "app/startup_clock.h"

namespace {

class BareWidget : public QWidget {
 public:
  explicit BareWidget(bool printStartup) : printStartup_(printStartup) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(540, 960);
  }
  long frames() const { return frames_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), height() / 12), QColor(0x8e, 0x24, 0x4d));
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Velk"));
    if (frames_++ == 0 && printStartup_) {
      std::fprintf(stderr, "first frame after %.1f ms\n", velk::msSinceProcessStart());
    }
  }

 private:
  bool printStartup_;
  long frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  velk::msSinceProcessStart();
  bool headless = false, printStartup = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--print-startup-time") == 0) printStartup = true;
  }
  if (headless) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  velk::quitOnTerminationSignals();
  BareWidget widget(printStartup);
  velk::reportOnUserSignal([&widget]() {
    std::fprintf(stderr, "frames painted: %ld\n", widget.frames());
    std::fflush(stderr);
  });
  widget.show();
  return app.exec();
}
