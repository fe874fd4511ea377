// The input bar of the thread and the send path of a text: the box, the send control, the
// insertMsg request with its reply codes, and the echo row that shows and is stored at once.
#include "core/statements_messages.h"
#include "screens/common/widgets.h"
#include "screens/members/name_cut.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 9;
constexpr double kBarHeight = 260;
}  // namespace

void MessagesScreen::buildInputBar() {
  inputBar_ = newGroup(*view_);
  inputBar_->setId("messages.inputBar");
  const double barY = state_.bottomRuleY - kBarHeight / 2;
  TextInputSpec spec;
  spec.multiline = true;
  spec.frame = {40, barY - 100, Stage::kCanvasWidth - 300, 200};
  spec.font = state_.currFont;
  spec.fontSize = 40;
  spec.placeholder = caption(kCaptionScreen, 8);
  spec.rightToLeft = state_.rightToLeftLayout();
  spec.returnKey = "done";
  spec.id = "messages.box";
  box_ = textField(spec, [this](const TextInputEvent& e) { onBoxEvent(e); });
  sendButton_ = newImage(*inputBar_, "images/messeges/send.png", 130, 130);
  sendButton_->setPosition(Stage::kCanvasWidth - 160, barY);
  sendButton_->setId("messages.send");
  sendButton_->setOnTap([this] {
    onSendTapped();
    return true;
  });
  sendSpinner_ = newSpinner(*inputBar_, Stage::kCanvasWidth - 160, barY, "messages.sendSpinner");
  sendSpinner_->setScale(0.5, 0.5);
  sendSpinner_->setVisible(false);
  emoteButton_ = newImage(*inputBar_, "images/general/emote.png", 110, 110);
  emoteButton_->setPosition(Stage::kCanvasWidth - 160, barY - 160);
  emoteButton_->setId("messages.emoteButton");
  emoteButton_->setOnTap([this] {
    openEmotePicker();
    return true;
  });
  buildEmotePicker();
  showInputBar(false);
}

void MessagesScreen::showInputBar(bool shown) {
  inputBar_->setVisible(shown);
  if (box_) box_->setVisible(shown);
}

void MessagesScreen::onBoxEvent(const TextInputEvent& event) {
  if (event.phase == TextInputEvent::Phase::Editing &&
      event.text.size() > messages::kMessageMaxBytes) {
    box_->setText(cutToBytes(event.text, messages::kMessageMaxBytes));
  } else if (event.phase == TextInputEvent::Phase::Submitted ||
             event.phase == TextInputEvent::Phase::Ended) {
    platform().ui->dismissKeyboard();
  }
}

void MessagesScreen::onSendTapped() {
  if (sendUnderWay_ || !threadOpen_) return;
  auto text = messages::textToSend(box_->text());
  if (!text) return;
  kindUnderWay_ = messages::kKindText;
  sendButton_->setVisible(false);
  sendSpinner_->setVisible(true);
  box_->setText("");
  currMsg_ = *text;
  platform().ui->dismissKeyboard();
  sendTo_ = otherId_;
  sendMsg_1();
}

void MessagesScreen::sendMsg_1() {
  auto value =
      statements::sendMessageValue(state_.user.C_User_ID, sendTo_, currMsg_, kindUnderWay_);
  if (!value) {
    restoreSendControls();
    return;
  }
  sendUnderWay_ = true;
  call(
      Method::insertMsg, *value, [this](const Json& rows) { onSendReply(rows); },
      [this] { restoreSendControls(); });
}

void MessagesScreen::onSendReply(const Json& rows) {
  messages::SendReply reply = messages::readSendReply(rows);
  if (reply.outcome == messages::SendReply::Outcome::Stored) {
    const std::string sent = posixDateTime(platform().clock->localNow());
    const std::string row =
        ownRowText(currMsg_, state_.user.C_User_ID, sendTo_, sent, kindUnderWay_);
    // The echo goes into the log of the member it was sent to, even if that thread is closed.
    appendToChatLog(files(), chatLogFileName(sendTo_), row);
    if (threadOpen_ && sendTo_ == otherId_) {
      MessageRow echo;
      echo.ID = "0";
      echo.the_Msg = currMsg_;
      echo.Sender_ID = state_.user.C_User_ID;
      echo.User_ID = sendTo_;
      echo.Sent_Date = sent;
      echo.Msg_Type = kindUnderWay_;
      if (kindUnderWay_ == messages::kKindEmote) {
        drawEmoteRow(echo, false);
      } else {
        drawTextRow(echo, false);
      }
      addSpacerAndScroll(true);
    }
  } else if (reply.outcome == messages::SendReply::Outcome::Refused) {
    alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, reply.phrase),
          {caption(kCaptionScreen, 12)});
  }
  restoreSendControls();
}

void MessagesScreen::restoreSendControls() {
  sendUnderWay_ = false;
  sendSpinner_->setVisible(false);
  sendButton_->setVisible(true);
}

}  // namespace velk
