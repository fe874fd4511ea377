#include "platform/qt/qt_native_ui.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/qt_alert_overlay.h"
#include "platform/qt/qt_letterbox.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_text_input.h"

namespace velk {

struct QtNativeUi::Alert {
  AlertInfo info;
  std::function<void(int)> pressed;
  QPointer<QWidget> overlay;  // dims the window and holds the panel
  QPointer<QFrame> panel;
  QPointer<QLabel> title;
  QPointer<QLabel> message;
  std::vector<QPointer<QPushButton>> buttons;
};

QtNativeUi::QtNativeUi(QWidget* host) : host_(host), alive_(std::make_shared<bool>(true)) {
  keyGate_ = std::make_unique<AlertKeyGate>(
      host, [this] { return alertShown(); }, [this] { pressTopFirst(); },
      [this] { pressTopLast(); });
}

QtNativeUi::~QtNativeUi() {
  *alive_ = false;
  keyGate_.reset();
  for (auto& alert : alerts_) delete alert->overlay.data();
  // Fields outlive the UI only by mistake; detach them so that they do not call back.
  for (QtTextInput* input : inputs_) input->detach();
}

int QtNativeUi::showAlert(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttons,
                          std::function<void(int button)> pressed) {
  auto alert = std::make_unique<Alert>();
  // An alert always has a button to close it; testers see the one that is drawn.
  const std::vector<std::string> labels =
      buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
  const bool rightToLeft = rightToLeftNow();
  alert->info = {nextAlertId_++, title, message, labels, rightToLeft};
  alert->pressed = std::move(pressed);
  const int id = alert->info.id;
  if (host_) {
    auto* overlay = new AlertOverlay(host_);
    auto* panel = new QFrame(overlay);
    // Mirrors the button row (the first button on the right) and starts the texts on the right.
    panel->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    panel->setStyleSheet(
        "QFrame { background: #f7f7f7; border-radius: 12px; }"
        "QLabel { background: transparent; color: #111; }"
        "QPushButton { background: transparent; color: #1a5fd0; border: none; padding: 6px; }");
    auto* column = new QVBoxLayout(panel);
    alert->title = new QLabel(QString::fromStdString(title), panel);
    const QString shown = QString::fromStdString(message);
    alert->message = new QLabel(rightToLeft ? isolateSignedNumbers(shown) : shown, panel);
    for (QLabel* label : {alert->title.data(), alert->message.data()}) {
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignCenter);
      label->setTextFormat(Qt::PlainText);  // texts come from the service, never markup
      column->addWidget(label);
    }
    auto* row = new QHBoxLayout();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      auto* button = new QPushButton(QString::fromStdString(labels[i]), panel);
      button->setFocusPolicy(Qt::NoFocus);  // pressing must not end a field's editing
      const int index = static_cast<int>(i);
      QObject::connect(button, &QPushButton::clicked, overlay,
                       [this, id, index]() { press(id, index); });
      row->addWidget(button);
      alert->buttons.emplace_back(button);
    }
    column->addLayout(row);
    alert->overlay = overlay;
    alert->panel = panel;
    layoutAlert(*alert);
    overlay->show();
    overlay->raise();
  }
  alerts_.push_back(std::move(alert));
  return id;
}

void QtNativeUi::layoutAlert(Alert& alert) const {
  if (!host_ || !alert.overlay) return;
  const WidgetLetterbox box = WidgetLetterbox::of(host_->size());
  alert.overlay->setGeometry(host_->rect());
  // The language's own font first; the other one fills in glyphs it lacks.
  const bool arabic = alert.info.rightToLeft;
  QFont titleFont = qtFont(arabic ? "GE_SS_Two_Medium" : "calibrib", 46 * box.scale());
  QFont bodyFont = qtFont(arabic ? "GE_SS_Two_Medium" : "regular", 40 * box.scale());
  alert.title->setFont(titleFont);
  alert.message->setFont(bodyFont);
  for (auto& button : alert.buttons) {
    if (button) button->setFont(titleFont);
  }
  const QRectF canvas = box.canvasInWidget();
  const int width = static_cast<int>(canvas.width() * 0.75);
  alert.panel->setFixedWidth(width);
  // The wrapped texts take as many lines as they need at this width: the preferred size
  // measures them unwrapped (wider than the panel, so an off-centre panel) and too short.
  QLayout* layout = alert.panel->layout();
  int height = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                     : alert.panel->sizeHint().height();
  height = std::min(height, static_cast<int>(canvas.height()));
  alert.panel->setGeometry(static_cast<int>(canvas.center().x() - width / 2.0),
                           static_cast<int>(canvas.center().y() - height / 2.0), width, height);
}

// A closed alert lets input through at once; its widgets go when the loop next runs, since a
// button's own click may be what closes it.
void QtNativeUi::retire(QWidget* overlay) {
  if (!overlay) return;
  overlay->hide();
  overlay->deleteLater();
}

void QtNativeUi::cancelAlert(int alertId) {
  for (auto it = alerts_.begin(); it != alerts_.end(); ++it) {
    if ((*it)->info.id != alertId) continue;
    retire((*it)->overlay);
    alerts_.erase(it);
    return;
  }
}

const AlertInfo* QtNativeUi::topAlert() const {
  return alerts_.empty() ? nullptr : &alerts_.back()->info;
}

bool QtNativeUi::pressTopAlert(int index) {
  if (alerts_.empty()) return false;
  const Alert& top = *alerts_.back();
  const int count = static_cast<int>(top.info.buttons.size());
  if (index < 0 || index >= count) return false;
  press(top.info.id, index);
  return true;
}

bool QtNativeUi::pressTopFirst() {
  return pressTopAlert(0);
}

bool QtNativeUi::pressTopLast() {
  if (alerts_.empty()) return false;
  return pressTopAlert(static_cast<int>(alerts_.back()->info.buttons.size()) - 1);
}

std::vector<QPushButton*> QtNativeUi::topAlertButtons() const {
  std::vector<QPushButton*> out;
  if (alerts_.empty()) return out;
  for (const auto& button : alerts_.back()->buttons) out.push_back(button.data());
  return out;
}

std::vector<AlertText> QtNativeUi::topAlertTexts() const {
  std::vector<AlertText> out;
  if (alerts_.empty() || !host_) return out;
  const Alert& top = *alerts_.back();
  const WidgetLetterbox box = WidgetLetterbox::of(host_->size());
  // `drawn` is in `widget`'s own pixels.
  auto add = [&](const char* role, QWidget* widget, const QString& text, QRect drawn) {
    if (!widget) return;
    const QPointF topLeft = box.toCanvas(QPointF(widget->mapTo(host_, drawn.topLeft())));
    out.push_back(
        {role,
         text.toStdString(),
         {topLeft.x(), topLeft.y(), drawn.width() / box.scale(), drawn.height() / box.scale()}});
  };
  for (auto [role, label] : {std::pair{"title", top.title}, std::pair{"message", top.message}}) {
    if (!label) continue;
    // Wrapped at the label's width and centred as the label draws it; a word too long for the
    // width makes the rectangle wider than the label.
    add(role, label, label->text(),
        label->fontMetrics().boundingRect(label->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                                          label->text()));
  }
  for (const auto& button : top.buttons) {
    if (!button) continue;
    const QFontMetrics metrics = button->fontMetrics();
    const int width = metrics.horizontalAdvance(button->text());
    const QRect whole = button->rect();
    add("button", button, button->text(),
        QRect(whole.center().x() - width / 2, whole.center().y() - metrics.height() / 2, width,
              metrics.height()));
  }
  return out;
}

void QtNativeUi::press(int alertId, int index) {
  for (auto it = alerts_.begin(); it != alerts_.end(); ++it) {
    if ((*it)->info.id != alertId) continue;
    std::function<void(int)> pressed = std::move((*it)->pressed);
    retire((*it)->overlay);
    alerts_.erase(it);
    // The alert is gone at once; its handler runs on the next turn of the loop, like a tap.
    if (pressed && host_) {
      QTimer::singleShot(0, host_, [pressed, index]() { pressed(index); });
    }
    return;
  }
}

std::unique_ptr<TextInput> QtNativeUi::createTextInput(
    const TextInputSetup& fieldSetup, std::function<void(const TextInputEvent&)> onEvent) {
  // Testers name fields by the screen's id, or by creation order.
  const int n = nextFieldId_++;
  const std::string id = fieldSetup.id.empty() ? "field" + std::to_string(n) : fieldSetup.id;
  auto input = std::make_unique<QtTextInput>(this, id, fieldSetup, std::move(onEvent));
  inputs_.push_back(input.get());
  // Alerts stay above fields.
  for (auto& alert : alerts_) {
    if (alert->overlay) alert->overlay->raise();
  }
  return input;
}

void QtNativeUi::forget(QtTextInput* input) {
  inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
}

void QtNativeUi::dismissKeyboard() {
  for (QtTextInput* input : std::vector<QtTextInput*>(inputs_)) input->setFocus(false);
}

std::vector<FieldInfo> QtNativeUi::fields() const {
  std::vector<FieldInfo> out;
  for (const QtTextInput* input : inputs_) {
    if (!input->shown()) continue;
    out.push_back(
        {input->id(), input->text(), input->focused(), input->multiline(), input->frame()});
  }
  return out;
}

QtTextInput* QtNativeUi::find(const std::string& fieldId) const {
  for (QtTextInput* input : inputs_) {
    if (input->id() == fieldId && input->shown()) return input;
  }
  return nullptr;
}

bool QtNativeUi::typeInto(const std::string& fieldId, const std::string& text) {
  QtTextInput* input = find(fieldId);
  if (!input) return false;
  input->typeText(text);
  return true;
}

bool QtNativeUi::submit(const std::string& fieldId) {
  QtTextInput* input = find(fieldId);
  if (!input) return false;
  input->submitText();
  return true;
}

void QtNativeUi::relayout() {
  for (QtTextInput* input : inputs_) input->relayout();
  for (auto& alert : alerts_) layoutAlert(*alert);
}

void QtNativeUi::paintOverlays(QPainter& painter) const {
  if (!host_) return;
  const WidgetLetterbox box = WidgetLetterbox::of(host_->size());
  painter.save();
  // Widget pixels back to canvas units.
  painter.scale(1 / box.scale(), 1 / box.scale());
  painter.translate(-box.box.offsetX, -box.box.offsetY);
  auto render = [&painter](QWidget* widget) {
    if (!widget || !widget->isVisible()) return;
    widget->render(&painter, widget->pos(), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
  };
  for (const QtTextInput* input : inputs_) render(input->widget());
  for (const auto& alert : alerts_) render(alert->overlay);
  painter.restore();
}

}  // namespace velk
