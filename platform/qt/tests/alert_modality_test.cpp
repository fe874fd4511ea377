// A native alert in the real window is modal, as on a phone: clicks, wheel turns and keys go
// through Qt's own dispatch and reach only the alert; its button row follows the app's writing
// direction.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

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

// A headless platform with a tap target, a scrolling list, a focused text field and a back key
// handler. Each leaves a trace (taps, scrollY(), text(), backs), so a test can tell exactly which
// input got past the alert.
class AlertModalityTest : public ::testing::Test {
 protected:
  AlertModalityTest() {
    QtPlatformConfig c;
    c.options.headless = true;
    c.options.documentsDir = dir.filePath("d").toStdString();
    c.options.tempDir = dir.filePath("t").toStdString();
    c.options.platform = "android";
    qp = std::make_unique<QtPlatform>(c);
    qp->show();
    // Qt gives keyboard focus only to widgets of the active window, so the hasFocus() checks
    // depend on this.
    QApplication::setActiveWindow(&qp->window());
    testing::spin();

    Rect* menu = newRect(qp->stage().root(), 540, 300, 300, 200);
    menu->setOnTap([this] { return ++taps > 0; });
    list = newScrollView(qp->stage().root(), {.x = 540, .y = 900, .width = 1080, .height = 600});
    // The content ends at 1550 in a view 600 high, which leaves the wheel something to scroll.
    newRect(list->content(), 540, 1500, 100, 100);
    field = qp->ui().createTextInput({.frame = {100, 1500, 880, 120}}, nullptr);
    field->setFocus(true);
    qp->system().onBackKey([this] { return ++backs > 0; });
    testing::spin();
  }

  // Maps canvas units to window pixels with the letterbox the stage computes for this window size.
  // With a scale of 0.4 and offsets of 234 and 0, canvas (540, 300) becomes pixel (450, 120).
  QPoint toWindow(double x, double y) const {
    const Letterbox box = Stage::fit(qp->window().width(), qp->window().height());
    return QPoint(static_cast<int>(box.offsetX + x * box.scale),
                  static_cast<int>(box.offsetY + y * box.scale));
  }
  // The click goes to the native window, not to a chosen widget, so Qt itself decides who receives
  // it. The spin lets queued work finish before the test checks anything.
  void click(double x, double y) {
    QTest::mouseClick(qp->window().windowHandle(), Qt::LeftButton, Qt::NoModifier, toWindow(x, y));
    testing::spin();
  }
  // A wheel turn goes to the widget under the pointer and up its parents until one takes it,
  // as QApplication delivers it.
  void wheel(double x, double y) {
    const QPoint at = toWindow(x, y);
    // childAt() returns null where no child widget covers the point; the window itself is then the
    // target.
    QWidget* target = qp->window().childAt(at);
    if (!target) target = &qp->window();
    // A wheel event carries its position twice, in the receiver's own coordinates and in global
    // ones.
    const QPointF local = target->mapFrom(&qp->window(), QPointF(at));
    QWheelEvent event(local, qp->window().mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -480),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    testing::spin();
  }
  void key(Qt::Key k) {
    QTest::keyClick(qp->window().windowHandle(), k);
    testing::spin();
  }
  // The callback receives the button's index, so `pressed` collects 0 for Yes and 1 for No.
  void showSignOutQuestion() {
    qp->ui().showAlert("Sign out", "Are you sure?", {"Yes", "No"},
                       [this](int b) { pressed.push_back(b); });
    testing::spin();
  }
  // Finds the native widget behind `field`; null if the window has no line edit.
  QLineEdit* edit() const { return qp->window().findChild<QLineEdit*>(); }

  // Members are destroyed in reverse order: the field goes before the platform, and the folder is
  // removed only after the platform that was given paths in it.
  QTemporaryDir dir;
  std::unique_ptr<QtPlatform> qp;
  ScrollView* list = nullptr;
  std::unique_ptr<TextInput> field;
  int taps = 0, backs = 0;
  std::vector<int> pressed;
};

// The same click and wheel turn are tried before, during and after the alert, so a count that
// stands still in the middle can only be the alert's doing.
TEST_F(AlertModalityTest, ClicksWheelAndTypingStopAtTheAlert) {
  click(540, 300);
  ASSERT_EQ(taps, 1) << "the target takes clicks while no alert is shown";
  ASSERT_NE(edit(), nullptr);
  field->setFocus(true);  // the click focused the canvas, as a tap beside a field does
  testing::spin();
  ASSERT_TRUE(edit()->hasFocus());

  showSignOutQuestion();
  click(540, 300);   // on the dimmed area over the target
  click(540, 1560);  // over the text field
  wheel(540, 900);
  // Keys are sent both straight to the edit widget and through the window, so an alert that
  // blocked only one of the two routes would fail here.
  QTest::keyClicks(edit(), "abc");
  QTest::keyClick(qp->window().windowHandle(), Qt::Key_X);
  testing::spin();
  EXPECT_EQ(taps, 1);
  EXPECT_DOUBLE_EQ(list->scrollY(), 0);
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(edit()->hasFocus()) << "the field keeps its focus behind the alert";
  EXPECT_TRUE(pressed.empty());
  // The clicks on the dimmed area must not have dismissed the alert either.
  ASSERT_NE(qp->ui().topAlert(), nullptr);

  qp->ui().pressTopAlert(1);
  testing::spin();
  click(540, 300);
  wheel(540, 900);
  EXPECT_EQ(taps, 2);
  EXPECT_GT(list->scrollY(), 0);
}

// `pressed` keeps growing over both alerts: Return adds 0, then Escape adds 1, which is the last
// of the two buttons.
TEST_F(AlertModalityTest, ReturnPressesTheFirstButtonAndEscapeTheLast) {
  showSignOutQuestion();
  key(Qt::Key_Return);
  EXPECT_EQ(pressed, std::vector<int>{0});
  EXPECT_EQ(qp->ui().topAlert(), nullptr);
  showSignOutQuestion();
  key(Qt::Key_Escape);
  EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
  EXPECT_EQ(backs, 0) << "Escape went to the alert, not to the app as the back key";
  key(Qt::Key_Escape);
  EXPECT_EQ(backs, 1) << "without an alert Escape is the back key again";
  EXPECT_EQ(field->text(), "") << "the Return meant for the alert typed nothing";
}

// While an alert is up, the control interface refuses taps and typing with an error that quotes
// the alert's title. The back key is let through and presses the last button, so `pressed` gets 1
// and the app's own back handler stays at 0.
TEST_F(AlertModalityTest, ControlInputWaitsForTheAlertAndTheBackKeyAnswersIt) {
  QtControl control(*qp, [] { return std::string("home"); });
  auto ask = [&](const nlohmann::json& request) {
    return nlohmann::json::parse(control.handleLine(request.dump()));
  };
  showSignOutQuestion();
  const auto tap = ask({{"op", "tap"}, {"x", 540}, {"y", 300}});
  EXPECT_EQ(tap["ok"], false);
  EXPECT_NE(tap.value("error", "").find("\"Sign out\""), std::string::npos) << tap.dump();
  EXPECT_EQ(ask({{"op", "type"}, {"field", "field1"}, {"text", "x"}})["ok"], false);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(ask({{"op", "key"}, {"key", "back"}})["ok"], true);
  testing::spin();
  EXPECT_EQ(pressed, std::vector<int>{1});
  EXPECT_EQ(backs, 0);
  // The very request refused above is accepted once the alert is gone.
  EXPECT_EQ(ask({{"op", "tap"}, {"x", 540}, {"y", 300}})["ok"], true);
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertModalityTest, TheButtonRowIsMirroredRightToLeftAndNothingIsCut) {
  QtControl control(*qp, [] { return std::string("home"); });
  auto layout = [&] {
    // Asks afresh on each call, so the same lambda serves before an alert exists and while one is
    // shown.
    return nlohmann::json::parse(control.handleLine(R"({"op":"alertLayout"})"))["layout"];
  };
  EXPECT_TRUE(layout().is_null()) << "no alert, no layout";
  for (const bool rightToLeft : {false, true}) {
    // Captured by value, because the UI holds this function beyond the loop variable's life, until
    // the next round replaces it or the end of the test clears it.
    qp->ui().setRightToLeftSource([rightToLeft] { return rightToLeft; });
    qp->ui().showAlert(
        rightToLeft ? "تسجيل الخروج" : "Sign out", rightToLeft ? "هل أنت متأكد؟" : "Are you sure?",
        rightToLeft ? std::vector<std::string>{"نعم", "لا"} : std::vector<std::string>{"Yes", "No"},
        [](int) {});
    testing::spin();
    ASSERT_NE(qp->ui().topAlert(), nullptr);
    EXPECT_EQ(qp->ui().topAlert()->rightToLeft, rightToLeft);
    const std::vector<QPushButton*> buttons = qp->ui().topAlertButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // Left edges in window coordinates. The buttons come in answer order, not screen order, so
    // right to left the first one must have the larger x.
    const int first = buttons[0]->mapTo(&qp->window(), QPoint()).x();
    const int second = buttons[1]->mapTo(&qp->window(), QPoint()).x();
    EXPECT_EQ(first > second, rightToLeft) << "first at " << first << ", second at " << second;
    for (QPushButton* b : buttons) {
      const QRect inWindow(b->mapTo(&qp->window(), QPoint()), b->size());
      EXPECT_TRUE(qp->window().rect().contains(inWindow)) << rightToLeft;
      // The button must be at least as wide as its label in its own font, otherwise the text would
      // be cut.
      EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << rightToLeft;
    }
    // The control interface reports the same layout, in canvas units, texts wholly inside.
    const nlohmann::json shown = layout();
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["rightToLeft"], rightToLeft);
    std::vector<std::string> roles;
    for (const auto& t : shown["texts"]) {
      roles.push_back(t["role"]);
      EXPECT_GE(t["x"].get<double>(), 0) << t.dump();
      // 1080 is the canvas width, so x + w must not go beyond it.
      EXPECT_LE(t["x"].get<double>() + t["w"].get<double>(), 1080) << t.dump();
      EXPECT_GT(t["w"].get<double>(), 0) << t.dump();
    }
    // This order is what makes entries 2 and 3 below the first and second button.
    EXPECT_EQ(roles, (std::vector<std::string>{"title", "message", "button", "button"}));
    ASSERT_EQ(shown["texts"].size(), 4u);
    EXPECT_EQ(shown["texts"][2]["text"], rightToLeft ? "نعم" : "Yes");
    EXPECT_EQ(shown["texts"][2]["x"].get<double>() > shown["texts"][3]["x"].get<double>(),
              rightToLeft)
        << shown.dump();
    // Closes this round's alert, so that the next round's is the only one up.
    qp->ui().pressTopAlert(0);
    testing::spin();
  }
  qp->ui().setRightToLeftSource(nullptr);
}

}  // namespace
}  // namespace velk
