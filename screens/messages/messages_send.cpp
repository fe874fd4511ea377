// The input bar of the thread and the one send path of every kind: the box and the controls,
// the upload of a recording or a photo, the insertMsg request with its reply codes, and the
// echo row that shows and is stored at once.
#include "core/statements_messages.h"
#include "screens/common/widgets.h"
#include "screens/members/name_cut.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 9;
}  // namespace

void MessagesScreen::buildInputBar() {
  inputBar_ = newGroup(*view_);
  inputBar_->setId("messages.inputBar");
  const double barY = state_.bottomRuleY - messages::kInputBarHeight / 2 + 50;
  // Leaves 340 units at the right for the controls. The frame below then runs from 35 to the
  // canvas width less 295, which is where the send control, 130 wide and centred at the width less
  // 230, begins.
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
  setup.font = state_.currFont;
  setup.fontSize = 40;
  setup.placeholder = caption(kCaptionScreen, 8);
  setup.rightToLeft = state_.rightToLeftLayout();
  setup.returnKey = "done";
  setup.id = "messages.box";
  setup.noBackground = true;
  box_ = textField(setup, [this](const TextInputEvent& e) { onBoxEvent(e); });
  auto control = [this](const char* image, double size, double x, double y, const char* id,
                        void (MessagesScreen::*run)()) {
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
                        "messages.send", &MessagesScreen::onSendTapped);
  // Lies on the send control's own spot, as sending hides the one and shows the other.
  sendSpinner_ = newSpinner(*inputBar_, Stage::kCanvasWidth - 230, barY, "messages.sendSpinner");
  sendSpinner_->setScale(0.5, 0.5);
  sendSpinner_->setVisible(false);
  emoteButton_ = control("images/general/emote.png", 110, Stage::kCanvasWidth - 230, rowY,
                         "messages.emoteButton", &MessagesScreen::openEmotePicker);
  cameraButton_ = control("images/messeges/cams.png", 110, Stage::kCanvasWidth - 380, rowY,
                          "messages.camera", &MessagesScreen::onCameraTapped);
  profileButton_ = control("images/contactus/5.png", 100, 90, rowY, "messages.profileIcon",
                           &MessagesScreen::openProfileFromThread);
  // Must be built before a send can start: showSendControls() and restoreSendControls() switch the
  // record, stop and countdown objects made here.
  buildVoiceControls(barY);
  buildEmotePicker();
  showInputBar(false);
}

void MessagesScreen::showInputBar(bool shown) {
  inputBar_->setVisible(shown);
  // The box comes from textField(), which is given no group, so hiding the bar does not reach it
  // and it is switched by itself.
  if (box_) box_->setVisible(shown);
}

void MessagesScreen::onBoxEvent(const TextInputEvent& event) {
  // Sizes are bytes, not letters: 500 pass untouched and 501 are cut. The box is written back only
  // past the limit, so ordinary typing leaves it alone.
  if (event.phase == TextInputEvent::Phase::Editing &&
      event.text.size() > messages::kMessageMaxBytes) {
    box_->setText(cutToBytes(event.text, messages::kMessageMaxBytes));
  } else if (event.phase == TextInputEvent::Phase::Submitted ||
             event.phase == TextInputEvent::Phase::Ended) {
    platform().ui->dismissKeyboard();
  }
}

void MessagesScreen::onSendTapped() {
  // One send at a time: the flag is shared with voice notes, which test it before they record.
  if (sendUnderWay_ || !threadOpen_) return;
  auto text = messages::textToSend(box_->text());
  if (!text) return;
  sendUnderWay_ = true;
  kindUnderWay_ = messages::kKindText;
  showSendControls(false);
  stopButton_->setVisible(false);
  sendSpinner_->setVisible(true);
  box_->setText("");
  currMsg_ = *text;
  platform().ui->dismissKeyboard();
  // The receiver is fixed here because another thread may be open when the reply comes;
  // onSendReply() compares the two.
  sendTo_ = otherId_;
  sendMsg_1();
}

// Last step of texts and uploads alike. It reads currMsg_, sendTo_ and kindUnderWay_, which the
// caller must have set. No value, a reply and a failed call all end in restoreSendControls(), or
// else sendUnderWay_ would block the next send.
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
    // One time string serves both the stored row and the drawn one, so that they agree.
    const std::string sent = posixDateTime(platform().clock->localNow());
    const std::string row =
        ownRowText(currMsg_, state_.user.C_User_ID, sendTo_, sent, kindUnderWay_);
    // The echo goes into the log of the member it was sent to, even if that thread is closed.
    appendToChatLog(files(), chatLogFileName(sendTo_), row);
    // A text sent to 12 while the member has moved on to 9 is logged for 12 but not drawn.
    if (threadOpen_ && sendTo_ == otherId_) {
      MessageRow echo;
      // Only the result code is read from the reply, so no service id is at hand for the echo.
      echo.ID = "0";
      echo.the_Msg = currMsg_;
      echo.Sender_ID = state_.user.C_User_ID;
      echo.User_ID = sendTo_;
      echo.Sent_Date = sent;
      echo.Msg_Type = kindUnderWay_;
      drawOwnRow(echo);
    }
  } else if (reply.outcome == messages::SendReply::Outcome::Refused) {
    alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, reply.phrase),
          {caption(kCaptionScreen, 12)});
  }
  // Reached for stored, refused and ignored replies alike; an ignored one gives no other sign.
  restoreSendControls();
}

void MessagesScreen::drawOwnRow(const MessageRow& echo) {
  if (!thread_) return;
  switch (echo.kind()) {
    case MessageKind::Emote:
      drawEmoteRow(echo, false);
      break;
    case MessageKind::VoiceRaised:
    case MessageKind::VoiceNote:
      appendVoiceRow(echo);
      break;
    case MessageKind::Photo:
      if (photoInTemp(echo.the_Msg)) appendPhotoRow(echo);
      break;
    // Texts, and kinds not listed above, are drawn as plain text.
    default:
      drawTextRow(echo, false);
      break;
  }
  addSpacerAndScroll(true);
}

void MessagesScreen::showSendControls(bool shown) {
  sendButton_->setVisible(shown);
  recordButton_->setVisible(shown);
  cameraButton_->setVisible(shown);
  // An open picker keeps its button hidden even when the other controls come back.
  emoteButton_->setVisible(shown && !picker_->isVisible());
  voiceCheck_->setVisible(shown);
  voiceCaption_->setVisible(shown);
}

void MessagesScreen::restoreSendControls() {
  sendUnderWay_ = false;
  // Outdates timers still waiting: a beep that took token 4 finds 5 and never starts recording,
  // and a countdown tick stops the same way.
  ++countdownToken_;
  sendSpinner_->setVisible(false);
  spinner_->setVisible(false);
  stopButton_->setVisible(false);
  countdown_->setVisible(false);
  showSendControls(true);
}

void MessagesScreen::uploadFailed() {
  restoreSendControls();
  alert("Info", "Upload Failed!", {"OK"});
}

// The caller sets sendTo_ and kindUnderWay_ beforehand, as startVoiceNote() does. The message sent
// after a good upload is the file's name, so the request never goes out for a file that failed to
// arrive.
void MessagesScreen::uploadAndSend(UploadScript script, const std::string& file,
                                   const std::string& type) {
  upload(script, file, type, [this, file](UploadPhase phase, bool error) {
    if (phase != UploadPhase::Ended) return;
    if (error) {
      uploadFailed();
      return;
    }
    currMsg_ = file;
    sendMsg_1();
  });
}

}  // namespace velk
