// The window's letterbox: clicks land on the canvas point under the pointer, overlays sit
// over the canvas rectangle they name, whatever the window's proportions.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include "engine/engine.h"
#include "event_loop.h"
#include "platform/qt/qt_canvas_widget.h"
#include "platform/qt/qt_clock.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_renderer.h"
#include "platform/qt/qt_stage_painter.h"
#include "platform/qt/qt_text.h"

namespace velk {
namespace {

class CanvasWidgetTest : public ::testing::TestWithParam<QSize> {
 protected:
  CanvasWidgetTest() {
    platform.clock = &clock;
    platform.textMetrics = &metrics;
    platform.renderer = &renderer;
  }
  void click(QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
  }

  QtClock clock;
  QtTextMetrics metrics;
  StagePainter painter;
  QtRenderer renderer{painter};
  Platform platform;
  Stage stage{platform};
  CanvasWidget widget{stage, painter, true};
  QtNativeUi ui{&widget};
};

TEST_P(CanvasWidgetTest, ClicksTapTheCanvasPointUnderThePointer) {
  widget.resize(GetParam());
  widget.show();
  testing::spin();
  const Letterbox box = Stage::fit(widget.width(), widget.height());
  // A 100 x 100 target at canvas (900, 1700); a click just outside it must miss.
  int taps = 0;
  Rect* target = newRect(stage.root(), 900, 1700, 100, 100);
  target->setOnTap([&] { return ++taps > 0; });
  auto toWidget = [&](double x, double y) {
    return QPointF(box.offsetX + x * box.scale, box.offsetY + y * box.scale);
  };
  click(toWidget(930, 1730));
  EXPECT_EQ(taps, 1);
  click(toWidget(830, 1700));
  EXPECT_EQ(taps, 1);

  TextInputSetup fieldSetup;
  fieldSetup.frame = {100, 200, 800, 100};
  auto field = ui.createTextInput(fieldSetup, nullptr);
  auto* edit = widget.findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  const QRect g = edit->geometry();
  EXPECT_NEAR(g.x(), box.offsetX + 100 * box.scale, 1);
  EXPECT_NEAR(g.y(), box.offsetY + 200 * box.scale, 1);
  EXPECT_NEAR(g.width(), 800 * box.scale, 1);
  EXPECT_NEAR(g.height(), 100 * box.scale, 1);
}

TEST_P(CanvasWidgetTest, TheWheelScrollsTheViewUnderThePointerAndNeverTaps) {
  widget.resize(GetParam());
  widget.show();
  testing::spin();
  ScrollOptions o;
  o.x = 540;
  o.y = 960;
  o.width = 1080;
  o.height = 1000;
  ScrollView* view = newScrollView(stage.root(), o);
  int taps = 0;
  Rect* row = newRect(view->content(), 540, 1500, 1080, 2000);  // content 2500 high
  row->setOnTap([&] { return ++taps > 0; });
  const Letterbox box = Stage::fit(widget.width(), widget.height());
  const QPointF at(box.offsetX + 540 * box.scale, box.offsetY + 960 * box.scale);
  auto wheel = [&](int angle) {
    QWheelEvent e(at, widget.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &e);
  };
  wheel(-120);  // one notch towards the member: the content moves up
  EXPECT_GT(view->scrollY(), 100);
  const double after = view->scrollY();
  wheel(-10);  // a tiny touchpad move is gathered, not a tap and not yet a drag
  EXPECT_EQ(view->scrollY(), after);
  EXPECT_EQ(taps, 0);
  wheel(120);
  wheel(120);
  EXPECT_EQ(view->scrollY(), 0);
}

// The phone shape, a wide window (bars left and right) and a tall one (bars above and below).
INSTANTIATE_TEST_SUITE_P(WindowShapes, CanvasWidgetTest,
                         ::testing::Values(QSize(432, 768), QSize(900, 768), QSize(432, 1000)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace velk
