// Voice notes: the record and stop controls with the countdown, the check box that chooses how
// the note will play, recording up to 20 s into the temporary folder, and playing a note at the
// pitch of its kind. Where the device has no microphone the record control says so.
#include "screens/common/widgets.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 9;
constexpr int kBeepMs = 1000;
constexpr int kCountdownFrom = messages::kRecordingLimitMs / 1000;
constexpr double kRaisedPitch = 1.6;
const char* const kNoMicrophone =
    "This device has no microphone, so voice notes cannot be recorded here.";
}  // namespace

void MessagesScreen::buildVoiceControls(double barY) {
  const double x = Stage::kCanvasWidth - 90;
  recordButton_ = newImage(*inputBar_, "images/messeges/send2.png", 130, 130);
  recordButton_->setPosition(x, barY);
  recordButton_->setId("messages.record");
  recordButton_->setOnTap([this] {
    onRecordTapped();
    return true;
  });
  stopButton_ = newImage(*inputBar_, "images/messeges/send22.png", 130, 130);
  stopButton_->setPosition(x, barY);
  stopButton_->setId("messages.stop");
  stopButton_->setOnTap([this] {
    if (platform().recorder && platform().recorder->recording()) {
      platform().recorder->stop();
    } else {
      restoreSendControls();  // still beeping: nothing is recorded or sent
    }
    return true;
  });
  stopButton_->setVisible(false);
  countdown_ = newLabel(*inputBar_, state_,
                        {.text = std::to_string(kCountdownFrom),
                         .x = x - 140,
                         .y = barY,
                         .font = state_.latinFont,
                         .size = 60,
                         .color = Color{1, 0, 0, 1},
                         .id = "messages.countdown"});
  countdown_->setVisible(false);

  const double rowY = barY - 165;
  CheckOptions check;
  check.sheet = "images/general/chk1.png";
  check.frameWidth = 49;
  check.frameHeight = 48;
  check.x = 220;
  check.y = rowY;
  voiceCheck_ = newCheckBox(*inputBar_, check);
  voiceCheck_->setId("messages.voiceCheck");
  voiceCheck_->setScale(1.6, 1.6);
  voiceCaption_ = newLabel(*inputBar_, state_,
                           {.text = caption(kCaptionScreen, 90),
                            .x = 420,
                            .y = rowY,
                            .size = 36,
                            .wrapWidth = 280,
                            .id = "messages.voiceCaption"});
  // Say so at once where nothing can be recorded: the control is dimmed, and a tap explains.
  if (!platform().recorder || !platform().recorder->available()) recordButton_->setAlpha(0.4);
}

void MessagesScreen::onRecordTapped() {
  if (sendUnderWay_ || !threadOpen_) return;
  Recorder* recorder = platform().recorder;
  if (!recorder || !recorder->available()) {
    alert(caption(kCaptionScreen, 3), kNoMicrophone, {caption(kCaptionScreen, 12)});
    return;
  }
  alert(caption(kCaptionScreen, 3), caption(kCaptionScreen, 85),
        {caption(kCaptionScreen, 86), caption(kCaptionScreen, 87)}, [this](int button) {
          if (button == 0 && !sendUnderWay_ && threadOpen_) startVoiceNote();
        });
}

void MessagesScreen::startVoiceNote() {
  sendUnderWay_ = true;
  sendTo_ = otherId_;
  kindUnderWay_ = messages::voiceKind(voiceCheck_->isChecked());
  showSendControls(false);
  stopButton_->setVisible(true);
  currMsg_.clear();
  platform().ui->dismissKeyboard();
  platform().audio->play(resolveAssetPath(platform(), "audio/beep.mp3"), 1, {});
  const int token = ++countdownToken_;
  later(kBeepMs, [this, token] {
    if (token == countdownToken_) beginRecording();
  });
}

void MessagesScreen::beginRecording() {
  platform().audio->stopAll();
  recordingFile_ = messages::recordingFileName(state_.user.C_User_ID, platform().clock->localNow());
  const bool started =
      platform().recorder->start(files().path(Folder::Temporary, recordingFile_),
                                 messages::kRecordingLimitMs, [this, w = watch()](bool ok) {
                                   if (!w.expired()) onRecordingEnded(ok);
                                 });
  if (!started) {
    // The microphone went away since the tap: nothing was recorded, nothing is sent.
    restoreSendControls();
    alert(caption(kCaptionScreen, 3), kNoMicrophone, {caption(kCaptionScreen, 12)});
    return;
  }
  const int token = ++countdownToken_;
  countdown_->setText(std::to_string(kCountdownFrom));
  countdown_->setVisible(true);
  later(1000, [this, token] { tickCountdown(kCountdownFrom - 1, token); });
}

void MessagesScreen::tickCountdown(int left, int token) {
  if (token != countdownToken_ || left < 0) return;
  countdown_->setText(std::to_string(left));
  if (left > 0) later(1000, [this, left, token] { tickCountdown(left - 1, token); });
}

// Stopped by the control or at the limit. What was recorded is uploaded; a recording that left
// no file fails its upload and says so.
void MessagesScreen::onRecordingEnded(bool) {
  ++countdownToken_;
  countdown_->setVisible(false);
  stopButton_->setVisible(false);
  cameraButton_->setVisible(false);
  spinner_->setVisible(true);
  uploadAndSend(UploadScript::phpURL2, recordingFile_, "text/plain");
}

void MessagesScreen::playVoiceNote(DisplayObject& icon, const std::string& file,
                                   const std::string& kind) {
  platform().audio->stopAll();
  icon.setAlpha(0.5);
  // A name from another member's message plays only as a plain file of the temporary folder.
  if (!messages::isPlainMediaName(file) || !files().exists(Folder::Temporary, file)) return;
  const double pitch = kind == messages::kKindVoiceRaised ? kRaisedPitch : 1;
  platform().audio->play(files().path(Folder::Temporary, file), pitch, {});
}

}  // namespace velk
