// Voice notes: the record and stop controls with the countdown, the check box that chooses how
// the note will play, and recording up to 20 s into the temporary folder. Where the device has
// no microphone the record control says so.
#include "screens/common/widgets.h"
#include "screens/messages/composer.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr int kBeepMs = 1000;
constexpr int kCountdownFrom = messages::kRecordingLimitMs / 1000;
// The no-microphone message, a caption of our own; this English text while the table has none.
constexpr int kNoMicrophonePhrase = 100;
const char* const kNoMicrophone =
    "This device has no microphone, so voice notes cannot be recorded here.";
}  // namespace

void Composer::buildVoiceControls(double barY) {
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
    if (ctx_.platform.recorder && ctx_.platform.recorder->recording()) {
      ctx_.platform.recorder->stop();
    } else {
      restoreSendControls();  // still beeping: nothing is recorded or sent
    }
    return true;
  });
  stopButton_->setVisible(false);
  countdown_ = newLabel(*inputBar_, ctx_.state,
                        {.text = std::to_string(kCountdownFrom),
                         .x = x - 140,
                         .y = barY,
                         .font = ctx_.state.latinFont,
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
  voiceCaption_ = newLabel(*inputBar_, ctx_.state,
                           {.text = caption(90),
                            .x = 420,
                            .y = rowY,
                            .size = 36,
                            .wrapWidth = 280,
                            .id = "messages.voiceCaption"});
  // Say so at once where nothing can be recorded: the control is dimmed, and a tap explains.
  if (!ctx_.platform.recorder || !ctx_.platform.recorder->available()) recordButton_->setAlpha(0.4);
}

void Composer::onRecordTapped() {
  if (sendUnderWay_ || !!actions_.recipient().empty()) return;
  Recorder* recorder = ctx_.platform.recorder;
  if (!recorder || !recorder->available()) {
    host_.tell(caption(3),
               ctx_.state.captionOr(messages::kCaptionScreen, kNoMicrophonePhrase, kNoMicrophone),
               {caption(12)});
    return;
  }
  host_.tell(caption(3), caption(85), {caption(86), caption(87)}, [this](int button) {
    if (button == 0 && !sendUnderWay_ && !actions_.recipient().empty()) startVoiceNote();
  });
}

void Composer::startVoiceNote() {
  sendUnderWay_ = true;
  sendTo_ = actions_.recipient();
  kind_ = messages::voiceKind(voiceCheck_->isChecked());
  showSendControls(false);
  stopButton_->setVisible(true);
  content_.clear();
  ctx_.platform.ui->dismissKeyboard();
  ctx_.platform.audio->play(resolveAssetPath(ctx_.platform, "audio/beep.mp3"), 1, {});
  const int token = ++countdownToken_;
  host_.after(kBeepMs, [this, token] {
    if (token == countdownToken_) beginRecording();
  });
}

void Composer::beginRecording() {
  ctx_.platform.audio->stopAll();
  recordingFile_ = messages::recordingFileName(ctx_.state.user.id, ctx_.platform.clock->localNow());
  const bool started = ctx_.platform.recorder->start(
      ctx_.platform.files->path(Folder::Temporary, recordingFile_), messages::kRecordingLimitMs,
      [this, w = host_.liveness()](bool ok) {
        if (!w.expired()) onRecordingEnded(ok);
      });
  if (!started) {
    // The microphone went away since the tap: nothing was recorded, nothing is sent.
    restoreSendControls();
    host_.tell(caption(3),
               ctx_.state.captionOr(messages::kCaptionScreen, kNoMicrophonePhrase, kNoMicrophone),
               {caption(12)});
    return;
  }
  const int token = ++countdownToken_;
  countdown_->setText(std::to_string(kCountdownFrom));
  countdown_->setVisible(true);
  host_.after(1000, [this, token] { tickCountdown(kCountdownFrom - 1, token); });
}

void Composer::tickCountdown(int left, int token) {
  if (token != countdownToken_ || left < 0) return;
  countdown_->setText(std::to_string(left));
  if (left > 0) host_.after(1000, [this, left, token] { tickCountdown(left - 1, token); });
}

// Stopped by the control or at the limit. What was recorded is uploaded; a recording that left
// no file fails its upload and says so.
void Composer::onRecordingEnded(bool) {
  ++countdownToken_;
  countdown_->setVisible(false);
  stopButton_->setVisible(false);
  cameraButton_->setVisible(false);
  host_.busy(true);
  uploadAndSend(UploadScript::voiceNotes, recordingFile_, "text/plain");
}

}  // namespace velk
