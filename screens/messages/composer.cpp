// The input bar of the thread and the one send path of every kind: the box and the controls,
// the upload of a recording or a photo, the insertMsg request with its reply codes, and the
// echo row that is stored and shows at once.
#include "screens/messages/composer.h"

#include "core/app_work.h"
#include "core/wire/message_rows.h"
#include "core/wire/statements_messages.h"
#include "screens/common/widgets.h"
#include "screens/components/name_cut.h"
#include "screens/messages/send_rules.h"

namespace velk {

Composer::Composer(AppContext& ctx, ChatHost& host, ComposerActions actions)
    : ctx_(ctx), host_(host), actions_(std::move(actions)) {}

const std::string& Composer::caption(int phrase) const {
  return ctx_.state.caption(messages::kCaptionScreen, phrase);
}

void Composer::build(Group& parent) {
  parent_ = &parent;
  inputBar_ = newGroup(parent);
  inputBar_->setId("messages.inputBar");
  const double barY = ctx_.state.bottomRuleY - messages::kInputBarHeight / 2 + 50;
  const double boxWidth = Stage::kCanvasWidth - 340;
  // The box draws no background of its own: this frame is its face.
  Rect* frame = newRoundedRect(*inputBar_, 40 + boxWidth / 2, barY, boxWidth + 10, 170, 12);
  frame->setFillColor(colors::white);
  frame->setStrokeColor(kColour1);
  frame->setStrokeWidth(3);
  frame->setId("messages.boxFrame");
  TextInputSetup setup;
  setup.multiline = true;
  // Inset from the frame by the same margin on both sides: right-to-left text starts at the
  // right edge and would otherwise touch the frame's border.
  setup.frame = {45, barY - 80, boxWidth - 10, 160};
  setup.font = ctx_.state.fontFamily;
  setup.fontSize = 40;
  setup.placeholder = caption(8);
  setup.rightToLeft = ctx_.state.rightToLeftLayout();
  setup.returnKey = "done";
  setup.id = "messages.box";
  setup.noBackground = true;
  box_ = host_.field(setup, [this](const TextInputEvent& e) { onBoxEvent(e); });
  auto control = [this](const char* image, double size, double x, double y, const char* id,
                        void (Composer::*run)()) {
    Image* made = newImage(*inputBar_, image, size, size);
    made->setPosition(x, y);
    made->setId(id);
    made->setOnTap([this, run] {
      (this->*run)();
      return true;
    });
    return made;
  };
  const double rowY = barY - 165;  // the row of smaller controls above the box
  sendButton_ = control("images/messeges/send.png", 130, Stage::kCanvasWidth - 230, barY,
                        "messages.send", &Composer::onSendTapped);
  sendButton_->setTurnsWithMirror(true);  // the arrow points the way the text runs
  sendSpinner_ = newSpinner(*inputBar_, Stage::kCanvasWidth - 230, barY, "messages.sendSpinner");
  sendSpinner_->setScale(0.5, 0.5);
  sendSpinner_->setVisible(false);
  emoteButton_ = control("images/general/emote.png", 110, Stage::kCanvasWidth - 230, rowY,
                         "messages.emoteButton", &Composer::openEmotePicker);
  cameraButton_ = control("images/messeges/cams.png", 110, Stage::kCanvasWidth - 380, rowY,
                          "messages.camera", &Composer::onCameraTapped);
  profileButton_ = control("images/contactus/5.png", 100, 90, rowY, "messages.profileIcon",
                           &Composer::openProfile);
  buildVoiceControls(barY);
  buildEmotePicker();
  show(false);
}

void Composer::show(bool shown) {
  inputBar_->setVisible(shown);
  if (box_) box_->setVisible(shown);
}

void Composer::onBoxEvent(const TextInputEvent& event) {
  if (event.phase == TextInputEvent::Phase::Editing &&
      event.text.size() > messages::kMessageMaxBytes) {
    box_->setText(cutToBytes(event.text, messages::kMessageMaxBytes));
  } else if (event.phase == TextInputEvent::Phase::Submitted ||
             event.phase == TextInputEvent::Phase::Ended) {
    ctx_.platform.ui->dismissKeyboard();
  }
}

void Composer::onSendTapped() {
  if (sendUnderWay_ || !!actions_.recipient().empty()) return;
  auto text = messages::textToSend(box_->text());
  if (!text) return;
  sendUnderWay_ = true;
  kind_ = messages::kKindText;
  showSendControls(false);
  stopButton_->setVisible(false);
  sendSpinner_->setVisible(true);
  typed_ = box_->text();
  box_->setText("");
  content_ = *text;
  ctx_.platform.ui->dismissKeyboard();
  sendTo_ = actions_.recipient();
  sendMessage();
}

// The send is the member's own work: it goes on the app's lifetime owner, so a member who
// leaves the chat before the reply still finds the message in the log. What it draws or
// announces happens only while the screen lives.
void Composer::sendMessage() {
  auto value = statements::sendMessageValue(ctx_.state.user.id, sendTo_, content_, kind_);
  if (!value) {
    restoreSendControls();
    return;
  }
  sendUnderWay_ = true;
  MessageRow echo;
  echo.id = "0";
  echo.content = content_;
  echo.senderId = ctx_.state.user.id;
  echo.recipientId = sendTo_;
  echo.givenKind = wire::messageKindOfCode(kind_);
  AppContext& ctx = ctx_;
  const Watch screen = host_.liveness();
  ctx_.work.call(
      Method::insertMsg, *value,
      [this, &ctx, screen, echo](const Json& rows) mutable {
        const messages::SendReply reply = messages::readSendReply(rows);
        if (reply.outcome == messages::SendReply::Outcome::Stored) {
          echo.sentDate = posixDateTime(ctx.platform.clock->localNow());
          // The echo goes into the log of the member it was sent to, even if that thread is
          // closed.
          appendToChatLog(*ctx.platform.files, chatLogFileName(echo.recipientId),
                          wire::ownRowText(echo));
        }
        if (!screen.expired()) onSendReply(reply, echo);
      },
      [this, screen] {
        if (screen.expired()) return;
        keepTypedText();
        restoreSendControls();
      });
}

// A text that did not go keeps its place in the box, unless the member has typed anew.
void Composer::keepTypedText() {
  if (kind_ == messages::kKindText && box_->text().empty()) box_->setText(typed_);
  typed_.clear();
}

void Composer::onSendReply(const messages::SendReply& reply, const MessageRow& echo) {
  if (reply.outcome == messages::SendReply::Outcome::Stored) {
    actions_.onEcho(echo);
  } else {
    keepTypedText();
    if (reply.outcome == messages::SendReply::Outcome::Refused) {
      host_.tell(caption(3), caption(reply.phrase), {caption(12)});
    }
  }
  restoreSendControls();
}

void Composer::showSendControls(bool shown) {
  sendButton_->setVisible(shown);
  recordButton_->setVisible(shown);
  cameraButton_->setVisible(shown);
  emoteButton_->setVisible(shown && !picker_->isVisible());
  voiceCheck_->setVisible(shown);
  voiceCaption_->setVisible(shown);
}

void Composer::restoreSendControls() {
  sendUnderWay_ = false;
  ++countdownToken_;
  sendSpinner_->setVisible(false);
  host_.busy(false);
  stopButton_->setVisible(false);
  countdown_->setVisible(false);
  showSendControls(true);
}

void Composer::hideForDownload() {
  showSendControls(false);
  stopButton_->setVisible(false);
}

void Composer::closePicker() {
  picker_->setVisible(false);
  emoteButton_->setVisible(true);
}

void Composer::hidePicker() {
  picker_->setVisible(false);
}

void Composer::stopRecording() {
  if (ctx_.platform.recorder && ctx_.platform.recorder->recording()) ctx_.platform.recorder->stop();
}

void Composer::uploadFailed() {
  restoreSendControls();
  host_.tell("Info", "Upload Failed!", {"OK"});
}

void Composer::uploadAndSend(UploadScript script, const std::string& file,
                             const std::string& type) {
  host_.requests().upload(script, file, type, [this, file](UploadPhase phase, bool error) {
    if (phase != UploadPhase::Ended) return;
    if (error) {
      uploadFailed();
      return;
    }
    content_ = file;
    sendMessage();
  });
}

}  // namespace velk
