/*
 * Puts a Qt edit widget over the canvas for one text field and reports what happens to it as
 * Began, Editing, Submitted and Ended events. Focus changes come through the filter and typing
 * through the widget's signals; typeText() also ends in userChanged(), which compares the content
 * with last_ to describe the change. editing_ keeps Began and Ended paired, and programmatic_
 * silences changes made by code. A handler may destroy the field during an event, so the shared
 * alive flag tells callers of report() whether they may go on.
 */
#include "platform/qt/qt_text_input.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QList>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include "platform/qt/qt_letterbox.h"
#include "platform/qt/qt_native_ui.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_text_edit_diff.h"

namespace velk {

// Turns the widget's focus changes into Began / Ended, ignoring the focus that only follows
// the window being deactivated and activated again.
class QtTextInput::Filter : public QObject {
 public:
  explicit Filter(QtTextInput* owner, QObject* parent) : QObject(parent), owner_(owner) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // quiet_ is set while setFocus() moves the focus itself, since its posted call reports
      // Began. A popup, such as a context menu, takes the focus only for a while and must not end
      // the editing.
      if (!owner_->quiet_ && reason != Qt::ActiveWindowFocusReason &&
          reason != Qt::PopupFocusReason) {
        if (event->type() == QEvent::FocusIn) {
          owner_->beginEditing();
        } else {
          owner_->endEditing();
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QtTextInput* owner_;
};

namespace {

// Qt paints a box's placeholder at the left edge whatever the box's layout direction, so a
// right-to-left box paints its own, at the right edge where typing starts.
class RightToLeftBox : public QPlainTextEdit {
 public:
  RightToLeftBox(QString placeholder, QWidget* parent)
      : QPlainTextEdit(parent), placeholder_(std::move(placeholder)) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPlainTextEdit::paintEvent(event);
    if (placeholder_.isEmpty() || !document()->isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().placeholderText().color());
    const double margin = document()->documentMargin();
    painter.drawText(QRectF(viewport()->rect()).adjusted(margin, margin, -margin, 0),
                     Qt::AlignTop | Qt::AlignRight | Qt::AlignAbsolute | Qt::TextWordWrap,
                     placeholder_);
  }

 private:
  QString placeholder_;
};

}  // namespace

QtTextInput::QtTextInput(QtNativeUi* ui, std::string id, const TextInputSetup& fieldSetup,
                         std::function<void(const TextInputEvent&)> onEvent)
    : ui_(ui),
      id_(std::move(id)),
      setup_(fieldSetup),
      onEvent_(std::move(onEvent)),
      alive_(std::make_shared<bool>(true)) {
  QWidget* host = ui_ ? ui_->host_.data() : nullptr;
  const QString initial = QString::fromStdString(fieldSetup.text);
  if (fieldSetup.multiline) {
    const QString placeholder = QString::fromStdString(fieldSetup.placeholder);
    QPlainTextEdit* box = nullptr;
    if (fieldSetup.rightToLeft) {
      // The placeholder goes to the subclass alone; setting it on the box as well would draw it
      // twice.
      box = new RightToLeftBox(placeholder, host);
    } else {
      box = new QPlainTextEdit(host);
      box->setPlaceholderText(placeholder);
    }
    // Set before textChanged is connected, so the initial text reports no event.
    box->setPlainText(initial);
    box->setTabChangesFocus(true);
    if (fieldSetup.rightToLeft) {
      QTextOption option = box->document()->defaultTextOption();
      option.setTextDirection(Qt::RightToLeft);
      option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
      box->document()->setDefaultTextOption(option);
    }
    if (fieldSetup.centred) {
      // Read back from the document, so that a direction set above is kept and only the alignment
      // is replaced.
      QTextOption option = box->document()->defaultTextOption();
      option.setAlignment(Qt::AlignHCenter);
      box->document()->setDefaultTextOption(option);
    }
    // QPlainTextEdit emits textChanged for setPlainText() too, hence the check of programmatic_;
    // QLineEdit's textEdited below comes only from the user's edits.
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [this]() {
      if (!programmatic_) userChanged();
    });
    widget_ = box;
  } else {
    auto* field = new QLineEdit(host);
    field->setText(initial);
    field->setPlaceholderText(QString::fromStdString(fieldSetup.placeholder));
    if (fieldSetup.numeric) field->setInputMethodHints(Qt::ImhDigitsOnly);
    if (fieldSetup.rightToLeft)
      field->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    if (fieldSetup.centred) field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QObject::connect(field, &QLineEdit::textEdited, field, [this]() { userChanged(); });
    QObject::connect(field, &QLineEdit::returnPressed, field, [this]() { submitText(); });
    widget_ = field;
  }
  last_ = initial;
  // Only a click or the screen gives a field the keyboard, never the window's activation.
  widget_->setFocusPolicy(Qt::ClickFocus);
  widget_->setLayoutDirection(fieldSetup.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  widget_->setAttribute(Qt::WA_StyledBackground, true);
  widget_->setStyleSheet(
      fieldSetup.noBackground
          ? "background: transparent; color: black; border: none;"
          : "background: white; color: black; border: 1px solid #9aa3b5; border-radius: 4px;");
  filter_ = new Filter(this, widget_);
  widget_->installEventFilter(filter_);
  relayout();
  widget_->show();
}

// The flag goes down first, so that calls further up the stack that hold a copy of it, and focus
// calls still posted, see that the object is gone.
QtTextInput::~QtTextInput() {
  *alive_ = false;
  if (ui_) ui_->forget(this);
  if (widget_) {
    // No more events from it: hiding a focused widget would report a focus change.
    delete filter_.data();
    // The widget outlives this object until the event loop deletes it, so the lambdas that
    // captured the object are cut off here.
    QObject::disconnect(widget_, nullptr, nullptr, nullptr);
    widget_->hide();
    // We may be inside one of the widget's own signals; let Qt delete it afterwards.
    widget_->deleteLater();
  }
}

QString QtTextInput::currentText() const {
  if (auto* field = qobject_cast<QLineEdit*>(widget_.data())) return field->text();
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget_.data())) return box->toPlainText();
  return last_;
}

std::string QtTextInput::text() const {
  return currentText().toStdString();
}

void QtTextInput::setWidgetText(const QString& text) {
  programmatic_ = true;
  if (auto* field = qobject_cast<QLineEdit*>(widget_.data())) field->setText(text);
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget_.data())) {
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
  }
  programmatic_ = false;
  // The next user change is compared with this text, so what code wrote is not reported as typed.
  last_ = text;
}

void QtTextInput::setText(const std::string& utf8) {
  setWidgetText(QString::fromStdString(utf8));
}

void QtTextInput::setFrame(const CanvasRect& frame) {
  setup_.frame = frame;
  relayout();
}

void QtTextInput::setVisible(bool visible) {
  visible_ = visible;
  if (widget_) widget_->setVisible(visible);
}

void QtTextInput::setFocus(bool focused) {
  if (!widget_) return;
  // A phone reports the change later, never from inside the call that asked for it.
  std::weak_ptr<bool> alive = alive_;
  if (focused) {
    quiet_ = true;  // the posted call below reports Began
    widget_->setFocus(Qt::OtherFocusReason);
    quiet_ = false;
    // The widget lives on for a moment after this object is destroyed, so having it as the timer's
    // context is not enough and the flag is checked as well.
    QTimer::singleShot(0, widget_, [this, alive]() {
      if (!alive.expired() && *alive.lock()) beginEditing();
    });
  } else {
    QTimer::singleShot(0, widget_, [this, alive]() {
      if (!alive.expired() && *alive.lock()) endEditing();
    });
  }
}

// Calls the handler and returns false when the field was destroyed meanwhile. The local copy of
// the flag outlives the object; after false no member may be touched.
bool QtTextInput::report(const TextInputEvent& event) {
  std::shared_ptr<bool> alive = alive_;
  // A copy, because the handler may destroy this field and its handler with it.
  auto handler = onEvent_;
  if (handler) handler(event);
  return *alive;
}

void QtTextInput::beginEditing() {
  if (editing_) return;
  editing_ = true;
  TextInputEvent event;
  event.phase = TextInputEvent::Phase::Began;
  event.text = text();
  report(event);
}

void QtTextInput::endEditing() {
  if (!editing_) return;
  // Cleared before clearFocus(), whose FocusOut comes back through the filter and must find the
  // editing already over, or Ended would go out twice.
  editing_ = false;
  if (widget_ && widget_->hasFocus()) widget_->clearFocus();
  TextInputEvent event;
  event.phase = TextInputEvent::Phase::Ended;
  event.text = text();
  report(event);
}

void QtTextInput::userChanged() {
  const QString now = currentText();
  if (now == last_) return;
  if (!editing_) {
    // Typing means editing, whatever way the field got the keyboard.
    std::shared_ptr<bool> alive = alive_;
    beginEditing();
    if (!*alive) return;
  }
  // "cat" turned into "cart" gives newCharacters "r" at startPosition 2.
  const TextChange change = diffText(last_, now);
  TextInputEvent event;
  event.phase = TextInputEvent::Phase::Editing;
  event.oldText = last_.toStdString();
  event.text = now.toStdString();
  event.newCharacters = change.inserted.toStdString();
  event.startPosition = change.startPosition;
  // Moved on before the report, because the handler may call setText(), which sets last_ itself,
  // or destroy the field.
  last_ = now;
  report(event);
}

// Puts the text in with programmatic_ set, then calls userChanged() once by hand, so that both
// kinds of widget report a single Editing event, as if typed. An unchanged text reports nothing.
// Returns false when the handler destroyed the field.
bool QtTextInput::replaceAsMember(const QString& text) {
  std::shared_ptr<bool> alive = alive_;
  programmatic_ = true;
  if (auto* field = qobject_cast<QLineEdit*>(widget_.data())) field->setText(text);
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget_.data())) {
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
  }
  programmatic_ = false;
  userChanged();
  return *alive;
}

// Replaces the content as key presses would: with "x" in the field, typing "ab" reports "", "a"
// and "ab" in turn if the handler leaves the text alone, after a Began if editing had not started.
// The text is split into code points, so a surrogate pair stays one key press.
void QtTextInput::typeText(const std::string& utf8) {
  std::shared_ptr<bool> alive = alive_;
  if (!editing_) {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
    beginEditing();
    if (!*alive) return;
  }
  if (!currentText().isEmpty() && !replaceAsMember(QString())) return;
  const QList<uint> characters = QString::fromStdString(utf8).toUcs4();
  for (uint c : characters) {
    const char32_t one = c;
    // Each key press lands on whatever the field holds now: the handler may have rewritten it.
    if (!replaceAsMember(currentText() + QString::fromUcs4(&one, 1))) return;
  }
}

// Submitted goes out first and Ended follows, unless the handler destroyed the field or already
// ended the editing.
void QtTextInput::submitText() {
  std::shared_ptr<bool> alive = alive_;
  TextInputEvent event;
  event.phase = TextInputEvent::Phase::Submitted;
  event.text = text();
  if (!report(event)) return;
  endEditing();
}

void QtTextInput::relayout() {
  if (!widget_ || !ui_ || !ui_->host_) return;
  const WidgetLetterbox box = WidgetLetterbox::of(ui_->host_->size());
  widget_->setGeometry(box.toWidget(setup_.frame).toRect());
  // The font follows the scale of the box: size 40 at a scale of 0.5 is set as 20 pixels.
  widget_->setFont(qtFont(setup_.font, setup_.fontSize * box.scale()));
}

}  // namespace velk
