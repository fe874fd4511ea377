// Alerts and text fields as a screen and the control interface use them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include "event_loop.h"
#include "platform/qt/qt_native_ui.h"

namespace velk {
namespace {

using Phase = TextInputEvent::Phase;

// Drives a QtNativeUi laid over a real host widget, both as a screen does (showing alerts,
// creating fields, setting text) and as the control interface does (pressing buttons by index,
// typing by field id). Alert handlers run on a later turn of the event loop, so the tests spin it
// before they look at what a handler recorded. Typing and submitting report their events before
// the call returns, while focus changes asked for by the screen wait for a later turn. The last
// tests paint the overlays onto an image and check its pixels.
class NativeUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The same shape as the 1080 x 1920 canvas: 0.4 of it in both directions.
    host.resize(432, 768);
    host.show();
    // An active window delivers focus events at once, as a desktop does.
    QApplication::setActiveWindow(&host);
    testing::spin();
  }
  // Declared before ui, which takes its address: members are destroyed in reverse order, so the
  // host outlives the ui built on it.
  QWidget host;
  QtNativeUi ui{&host};
};

TEST_F(NativeUiTest, AlertPressRunsItsHandlerLaterExactlyOnce) {
  std::vector<int> pressed;
  ui.showAlert("Update", "A new version is available", {"Later", "Update"},
               [&](int b) { pressed.push_back(b); });
  ASSERT_NE(ui.topAlert(), nullptr);
  EXPECT_EQ(ui.topAlert()->title, "Update");
  EXPECT_EQ(ui.topAlert()->buttons, (std::vector<std::string>{"Later", "Update"}));
  // Indices start at 0, so two buttons allow 0 and 1. The refused press must also leave the alert
  // up, or the next press would find nothing.
  EXPECT_FALSE(ui.pressTopAlert(2));  // no third button
  EXPECT_TRUE(ui.pressTopAlert(1));
  EXPECT_TRUE(pressed.empty()) << "the handler runs on a later turn of the loop";
  // The alert is gone as soon as it is pressed, before its handler has run, so a second press in
  // between is refused and cannot queue the handler again.
  EXPECT_EQ(ui.topAlert(), nullptr);
  EXPECT_FALSE(ui.pressTopAlert(0));
  testing::spin();
  EXPECT_EQ(pressed, std::vector<int>{1});
}

// A long message wraps inside a centred panel and every line of it shows, in either direction.
TEST_F(NativeUiTest, LongAlertMessagesWrapWholeInACentredPanel) {
  const std::string english =
      "These are your details as other members see them. Tap the pencil beside a detail to "
      "edit it, or tap a flag to change your country or nationality.";
  const std::string arabic =
      "\xD9\x87\xD8\xB0\xD9\x87 \xD8\xA8\xD9\x8A\xD8\xA7\xD9\x86\xD8\xA7\xD8\xAA\xD9\x83 "
      "\xD9\x83\xD9\x85\xD8\xA7 \xD9\x8A\xD8\xB1\xD8\xA7\xD9\x87\xD8\xA7 "
      "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xB9\xD8\xB6\xD8\xA7\xD8\xA1 "
      "\xD8\xA7\xD9\x84\xD8\xA2\xD8\xAE\xD8\xB1\xD9\x88\xD9\x86. "
      "\xD8\xA7\xD8\xB6\xD8\xBA\xD8\xB7 \xD8\xB9\xD9\x84\xD9\x89 "
      "\xD8\xA7\xD9\x84\xD9\x82\xD9\x84\xD9\x85 \xD8\xA8\xD8\xAC\xD8\xA7\xD9\x86\xD8\xA8 "
      "\xD8\xA3\xD9\x8A \xD9\x85\xD8\xB9\xD9\x84\xD9\x88\xD9\x85\xD8\xA9 "
      "\xD9\x84\xD8\xAA\xD8\xB9\xD8\xAF\xD9\x8A\xD9\x84\xD9\x87\xD8\xA7\xD8\x8C "
      "\xD8\xA3\xD9\x88 \xD8\xB9\xD9\x84\xD9\x89 \xD8\xA7\xD9\x84\xD8\xB9\xD9\x84\xD9\x85 "
      "\xD9\x84\xD8\xAA\xD8\xBA\xD9\x8A\xD9\x8A\xD8\xB1 \xD8\xA8\xD9\x84\xD8\xAF\xD9\x83.";
  for (bool rightToLeft : {false, true}) {
    // The flag is captured by value because the source stays installed after this pass's loop
    // variable is gone.
    ui.setRightToLeftSource([rightToLeft] { return rightToLeft; });
    ui.showAlert("My details", rightToLeft ? arabic : english, {"Got it"}, {});
    // Geometry is read only after the loop has turned, so that pending layout work is done.
    testing::spin();
    const auto buttons = ui.topAlertButtons();
    ASSERT_EQ(buttons.size(), 1u);
    QWidget* panel = buttons[0]->parentWidget();
    // geometry() is relative to the panel's own parent, so the comparisons with the host's width
    // need that parent to start at the host's left edge.
    const QRect box = panel->geometry();
    EXPECT_GE(box.left(), 0) << rightToLeft;
    EXPECT_LE(box.right(), host.width()) << rightToLeft;
    // The middle of the 432 wide host is 216; two pixels of slack cover the rounding of QRect's
    // whole-number centre.
    EXPECT_NEAR(box.center().x(), host.width() / 2.0, 2) << rightToLeft;
    for (QLabel* label : panel->findChildren<QLabel*>()) {
      // heightForWidth gives the height the text needs at the width the label really got; a label
      // lower than that would cut off its last lines.
      EXPECT_GE(label->height(), label->heightForWidth(label->width()))
          << rightToLeft << " " << label->text().toStdString();
    }
    // Closes this pass's alert, which has an empty handler, so that the next pass finds one button
    // again and not two.
    ui.pressTopAlert(0);
    testing::spin();
  }
}

TEST_F(NativeUiTest, StackedAlertsAndCancel) {
  std::vector<std::string> log;
  const int first = ui.showAlert("A", "", {"OK"}, [&](int) { log.push_back("A"); });
  ui.showAlert("B", "", {"OK"}, [&](int) { log.push_back("B"); });
  EXPECT_EQ(ui.topAlert()->title, "B");
  // Cancels the alert underneath by the id showAlert returned. B stays on top, and once B is
  // pressed there must be no A left to come up.
  ui.cancelAlert(first);
  EXPECT_EQ(ui.topAlert()->title, "B");
  ui.pressTopAlert(0);
  testing::spin();
  EXPECT_EQ(ui.topAlert(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"B"});  // a cancelled alert's handler never runs
}

TEST_F(NativeUiTest, TypingReportsBeganThenEditingWithTheChange) {
  std::vector<TextInputEvent> events;
  TextInputSetup fieldSetup;
  fieldSetup.frame = {100, 200, 800, 100};
  fieldSetup.text = "Hello";
  fieldSetup.placeholder = "Name";
  auto field =
      ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) { events.push_back(e); });
  // A copy taken before typing: its focused flag and text do not follow the field, so later checks
  // call ui.fields() again.
  auto fields = ui.fields();
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].text, "Hello");
  EXPECT_FALSE(fields[0].focused);

  // The setup gave no id, so the ui made one up. Typing and submitting find a field by this name.
  EXPECT_EQ(fields[0].id, "field1");
  ASSERT_TRUE(ui.typeInto(fields[0].id, "Hi, you"));
  // Began, the clearing of "Hello", then one event per character.
  ASSERT_EQ(events.size(), 2u + 7u);
  EXPECT_EQ(events[0].phase, Phase::Began);
  EXPECT_EQ(events[1].phase, Phase::Editing);
  EXPECT_EQ(events[1].oldText, "Hello");
  EXPECT_EQ(events[1].text, "");
  const TextInputEvent& last = events.back();
  EXPECT_EQ(last.phase, Phase::Editing);
  // The last event describes one step: "u" goes in at position 6, counted from 0, after the six
  // characters of "Hi, yo".
  EXPECT_EQ(last.oldText, "Hi, yo");
  EXPECT_EQ(last.newCharacters, "u");
  EXPECT_EQ(last.startPosition, 6);
  EXPECT_EQ(last.text, "Hi, you");
  EXPECT_TRUE(ui.fields()[0].focused);
  EXPECT_EQ(field->text(), "Hi, you");

  // setText is the screen's own change: no event.
  field->setText("Hi");
  EXPECT_EQ(events.size(), 9u);
  EXPECT_EQ(field->text(), "Hi");
  EXPECT_FALSE(ui.typeInto("field99", "x"));
}

TEST_F(NativeUiTest, SubmitEndsEditingAndTheHandlerMayDestroyTheField) {
  std::vector<Phase> phases;
  // Declared ahead of the handler, which resets it from inside its own callback. submit therefore
  // has to cope with the field dying in the middle of the call.
  std::unique_ptr<TextInput> field;
  TextInputSetup fieldSetup;
  fieldSetup.frame = {100, 200, 800, 100};
  field = ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) {
    phases.push_back(e.phase);
    if (e.phase == Phase::Submitted) field.reset();  // a screen that leaves on "done"
  });
  // Copied out, since the field and its entry in the list are gone once submit returns.
  const std::string id = ui.fields()[0].id;
  ui.typeInto(id, "ab");
  ASSERT_TRUE(ui.submit(id));
  // The field starts empty, so there is no clearing event: Began, one Editing each for "a" and
  // "b", then Submitted. No Ended follows, because the field no longer exists to report it.
  EXPECT_EQ(phases,
            (std::vector<Phase>{Phase::Began, Phase::Editing, Phase::Editing, Phase::Submitted}));
  EXPECT_EQ(field, nullptr);
  EXPECT_TRUE(ui.fields().empty());
  testing::spin();  // the widget's deferred deletion must not call back
  EXPECT_EQ(phases.size(), 4u);
}

TEST_F(NativeUiTest, SubmitWithoutDestroyingEndsAndHiddenFieldsAreNotListed) {
  std::vector<Phase> phases;
  TextInputSetup fieldSetup;
  fieldSetup.multiline = true;
  auto box =
      ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) { phases.push_back(e.phase); });
  const std::string id = ui.fields()[0].id;
  EXPECT_TRUE(ui.fields()[0].multiline);
  // In a multiline field the line break is typed as text and does not submit.
  ui.typeInto(id, "line one\nline two");
  EXPECT_EQ(box->text(), "line one\nline two");
  ui.submit(id);
  // This handler leaves the field alive, so submitting goes on to end the editing, and does so
  // before submit returns.
  EXPECT_EQ(phases.back(), Phase::Ended);
  EXPECT_FALSE(ui.fields()[0].focused);
  // The field still exists and box still owns it; being hidden is enough to take it off the list
  // and out of reach of typeInto.
  box->setVisible(false);
  EXPECT_TRUE(ui.fields().empty());
  EXPECT_FALSE(ui.typeInto(id, "x")) << "a hidden field cannot be typed into";
}

TEST_F(NativeUiTest, ScreensTypingRulesSeeEveryKeyAndMayRewriteTheText) {
  std::unique_ptr<TextInput> field;
  TextInputSetup fieldSetup;
  fieldSetup.id = "name";
  // A screen that keeps at most three characters.
  field = ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) {
    // "abcd" is cut back to "abc", and "e" and "f" then meet the same fate. setText raises no
    // event, so the handler is not entered again from within itself.
    if (e.phase == Phase::Editing && e.text.size() > 3) field->setText(e.text.substr(0, 3));
  });
  ASSERT_TRUE(ui.typeInto("name", "abcdef"));
  EXPECT_EQ(field->text(), "abc");
  EXPECT_EQ(ui.fields()[0].text, "abc");
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

TEST_F(NativeUiTest, FocusChangesAskedForByTheScreenAreReportedLaterOnce) {
  std::vector<Phase> phases;
  TextInputSetup fieldSetup;
  auto field =
      ui.createTextInput(fieldSetup, [&](const TextInputEvent& e) { phases.push_back(e.phase); });
  field->setFocus(true);
  EXPECT_TRUE(phases.empty()) << "not from inside setFocus";
  testing::spin();
  EXPECT_EQ(phases, std::vector<Phase>{Phase::Began});
  EXPECT_TRUE(ui.fields()[0].focused);
  ui.dismissKeyboard();
  // Ending the editing is put off in the same way: still just the Began from before until the loop
  // turns.
  EXPECT_EQ(phases.size(), 1u);
  testing::spin();
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Ended}));
  EXPECT_FALSE(ui.fields()[0].focused);
}

// A box without a background lets what the screen drew behind it show through; an ordinary
// one paints its own white.
TEST_F(NativeUiTest, BoxWithoutBackgroundShowsTheCanvasBehindIt) {
  TextInputSetup plain;
  plain.multiline = true;
  plain.frame = {40, 200, 500, 200};
  // Copied after the shared settings are in place, so the two boxes differ only in height on the
  // canvas and in background.
  TextInputSetup bare = plain;
  bare.frame = {40, 800, 500, 200};
  bare.noBackground = true;
  auto a = ui.createTextInput(plain, {});
  auto b = ui.createTextInput(bare, {});
  testing::spin();
  QImage canvas(1080, 1920, QImage::Format_RGB32);
  canvas.fill(Qt::red);
  {
    // The inner scope ends the painter before the image's pixels are read.
    QPainter painter(&canvas);
    ui.paintOverlays(painter);
  }
  // Both points are the centres of their boxes: x is 40 + 500 / 2 = 290, y is 200 + 100 = 300 and
  // 800 + 100 = 900. Neither box has text that could colour them.
  EXPECT_EQ(canvas.pixelColor(290, 300), QColor(Qt::white));
  EXPECT_EQ(canvas.pixelColor(290, 900), QColor(Qt::red));
}

// The columns of a box's frame that its placeholder painted (anything not white), as the
// first and last such column; {-1, -1} when nothing was painted.
std::pair<int, int> paintedColumns(QtNativeUi& ui, const CanvasRect& frame) {
  // White underneath means that a box without a background adds nothing but its text to the count.
  QImage canvas(1080, 1920, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    ui.paintOverlays(painter);
  }
  int first = -1, last = -1;
  for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.x + frame.w); ++x) {
    for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.y + frame.h); ++y) {
      if (canvas.pixelColor(x, y) != QColor(Qt::white)) {
        // first is set once and last moves on with each painted column, so the gaps between
        // letters do not matter. One painted pixel settles a column, hence the break.
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return {first, last};
}

// The placeholder stands where typing starts: at the left of a left-to-right box, at the
// right of a right-to-left one.
TEST_F(NativeUiTest, BoxPlaceholderStandsAtTheStartOfItsDirection) {
  struct Case {
    const char* placeholder;
    bool rightToLeft;
  };
  for (const Case& c : {Case{"Write a message", false}, Case{"اكتب رسالة", true}}) {
    SCOPED_TRACE(c.placeholder);
    TextInputSetup setup;
    setup.multiline = true;
    setup.frame = {40, 800, 800, 200};
    setup.noBackground = true;
    setup.placeholder = c.placeholder;
    setup.rightToLeft = c.rightToLeft;
    // Owned by this pass, so the box is destroyed before the next case paints at the same place.
    auto box = ui.createTextInput(setup, {});
    testing::spin();
    auto [first, last] = paintedColumns(ui, setup.frame);
    ASSERT_GE(first, 0) << "no placeholder painted";
    // 40 + 800 / 2 = 440. The outer limits below are 60 units in from each edge: 780 on the right,
    // 100 on the left.
    const double middle = setup.frame.x + setup.frame.w / 2;
    if (c.rightToLeft) {
      EXPECT_GT(first, middle);
      EXPECT_GT(last, setup.frame.x + setup.frame.w - 60);
    } else {
      EXPECT_LT(last, middle);
      EXPECT_LT(first, setup.frame.x + 60);
    }
    // Typed text replaces it.
    box->setText("x");
    testing::spin();
    auto [typedFirst, typedLast] = paintedColumns(ui, setup.frame);
    EXPECT_LT(typedLast - typedFirst, 60) << "the placeholder still shows beside the text";
  }
}

}  // namespace
}  // namespace velk
