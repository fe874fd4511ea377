#pragma once
// The thread's input bar and the one send path of every kind: the text box with the send
// control, voice notes (record, stop, countdown and the check box that chooses how a note will
// play), photos (the camera, or the photo library where the device has no camera), and the
// emote picker. A recording or a photo is uploaded first; then insertMsg is sent and its reply
// codes read, and the stored message is echoed as the member's own row and kept in the log.
//
// One send at a time: from the tap on send, the record control's first alert button, the
// camera or an emote until the reply (or a failed upload), another send is refused (an emote
// picked meanwhile is not sent and the picker stays open). The insertMsg request itself is the
// app's (ctx.work): its echo is stored in the log even when the member has left the chat.
//
// Ownership: the bar and the picker are children of the parent group given to build().
// Callbacks run on the event thread while the screen lives.
#include <functional>
#include <string>

#include "core/chat_log.h"
#include "core/context.h"
#include "core/state.h"
#include "screens/messages/chat_host.h"
#include "screens/messages/media_names.h"
#include "screens/messages/send_rules.h"

namespace velk {

struct ComposerActions {
  // The member of the open thread; empty while no thread is open (nothing is sent then).
  std::function<std::string()> recipient;
  // The member's own message to `echo.recipientId` was stored by the service.
  std::function<void(const MessageRow& echo)> onEcho;
  // The picker opened over the thread; an emote of it was picked and is on its way.
  std::function<void()> onPickerOpened;
  std::function<void(int emote)> onEmotePicked;
  // The bar's profile icon was tapped.
  std::function<void()> onProfile;
  // The box a photo is fitted to before it is uploaded.
  std::function<CanvasRect()> photoArea;
};

class Composer {
 public:
  Composer(AppContext& ctx, ChatHost& host, ComposerActions actions);
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  void build(Group& parent);
  void show(bool shown);
  // The send, record, camera and emote controls (and the voice check box), shown or hidden
  // together; the stop control and the countdown show only while recording.
  void showSendControls(bool shown);
  // Hides the controls while received media downloads.
  void hideForDownload();
  // Ends any send under way on the screen: the controls and the spinner come back.
  void restoreSendControls();
  void keepTypedText();
  bool sendUnderWay() const { return sendUnderWay_; }
  // The picker goes and the emote button comes back (the thread closes).
  void closePicker();
  // The picker goes while something else covers the thread.
  void hidePicker();
  // A recording under way stops; its end finds the screen gone and sends nothing.
  void stopRecording();

 private:
  // --- text and the send path (composer.cpp) ---
  void onBoxEvent(const TextInputEvent& event);
  void onSendTapped();
  void sendMessage();
  void onSendReply(const messages::SendReply& reply, const MessageRow& echo);
  void uploadFailed();
  // Uploads a recording or a photo of the temporary folder, then sends its name; a failed
  // upload shows "Upload Failed!" and brings the input controls back.
  void uploadAndSend(UploadScript script, const std::string& file, const std::string& type);

  // --- voice notes (composer_voice.cpp) ---
  void buildVoiceControls(double barY);
  void onRecordTapped();
  void startVoiceNote();
  void beginRecording();
  void tickCountdown(int left, int token);
  void onRecordingEnded(bool ok);

  // --- photos (composer_photo.cpp) ---
  void onCameraTapped();
  void capturePhoto(bool withCamera);
  void onPhotoCaptured(const messages::PhotoNames& names);

  // --- emotes (composer_emotes.cpp) ---
  void buildEmotePicker();
  void openEmotePicker();
  void pickEmote(int number);

  void openProfile() { actions_.onProfile(); }
  const std::string& caption(int phrase) const;

  AppContext& ctx_;
  ChatHost& host_;
  ComposerActions actions_;
  Group* parent_ = nullptr;

  Group* inputBar_ = nullptr;
  TextInput* box_ = nullptr;
  Image* sendButton_ = nullptr;
  Sprite* sendSpinner_ = nullptr;
  Image* recordButton_ = nullptr;
  Image* stopButton_ = nullptr;
  Text* countdown_ = nullptr;
  Image* cameraButton_ = nullptr;
  Image* profileButton_ = nullptr;
  Image* emoteButton_ = nullptr;
  ScrollView* picker_ = nullptr;
  CheckBox* voiceCheck_ = nullptr;
  Text* voiceCaption_ = nullptr;
  int countdownToken_ = 0;
  std::string recordingFile_;

  // The message under way.
  bool sendUnderWay_ = false;
  std::string content_;
  std::string typed_;  // the box's text as it was sent
  std::string kind_;
  std::string sendTo_;
};

}  // namespace velk
