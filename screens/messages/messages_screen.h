#pragma once
// `messages`: the member's chat area. It opens on the conversation list (the unread list from
// the service, or the stored list from the chat logs); a row's photo opens the thread with that
// member, drawn from the chat log and kept current by a fetch, mark-read and poll cycle; the
// input bar sends texts, emotes, voice notes and photos, which show at once and go into the log.
// Received voice notes and photos are downloaded into the temporary folder (only under plain
// file names). The profile of a member opens from a list row or from the thread. Captions of
// screen 9. The back arrow and the device's back key walk out of the views (profile, thread,
// list, then home).
//
// One fetch of the open thread and one poll cycle run at a time, and one send: from the tap
// on send, the record control's first alert button, the camera or an emote until the reply (or
// a failed upload), another send is refused (an emote picked meanwhile is not sent and the
// picker stays open).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chat_log.h"
#include "screens/common/screen.h"
#include "screens/components/profile_page.h"
#include "screens/messages/conversations.h"
#include "screens/messages/media_names.h"

namespace velk {

namespace messages {
// The thread view lies between these: its top below the header, its bottom above the bar.
inline constexpr double kThreadTop = 470;
inline constexpr double kInputBarHeight = 360;
}  // namespace messages

class MessagesScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;
  void destroy() override;
  bool backAction() override;

 private:
  // --- conversation list (messages_list.cpp) ---
  void getChat();
  void onUnreadRows(const Json& rows);
  void scanChatLogs(bool afterUnreadableReply);
  void newListView();
  void addRows(const std::vector<messages::ConversationRow>& rows);
  void goBack();
  void showListControls();

  // --- thread (messages_thread.cpp) ---
  void openThread(const std::string& memberId, const std::string& logFile);
  void getChat2();
  void onFetchRows(const std::string& member, const Json& rows, const std::string& text);
  void updateMsgStatus(const std::string& highestId);
  void startPollCycle();
  void pollNewMessages();
  void closeThread();
  // Adds a text row below the others; it is drawn (buildTextRow, into the row's own group,
  // returning its height with the gap below) when it comes into view.
  void drawTextRow(const MessageRow& row, bool isNew);
  double buildTextRow(Group& into, const MessageRow& row, bool isNew);
  // A text row's height before it is drawn, from the length of its text.
  double guessedRowHeight(std::size_t textBytes) const;
  // Row `index` of the chat log as the history draws it; 0 (no space) when it is not drawn.
  double buildHistoryRow(Group& into, std::size_t index);
  void addSpacerAndScroll(bool scroll);
  bool threadShown() const;

  // --- emotes (messages_emotes.cpp) ---
  void drawEmoteRow(const MessageRow& row, bool isNew);
  double buildEmoteRow(Group& into, const MessageRow& row, bool isNew);
  static double emoteRowHeight();
  void buildEmotePicker();
  void openEmotePicker();
  void pickEmote(int number);
  void playEmote(int number);

  // --- voice notes (messages_voice.cpp) ---
  void buildVoiceControls(double barY);
  void onRecordTapped();
  void startVoiceNote();
  void beginRecording();
  void tickCountdown(int left, int token);
  void onRecordingEnded(bool ok);
  void playVoiceNote(DisplayObject& icon, const std::string& file, const std::string& kind);

  // --- photos (messages_photo.cpp) ---
  void onCameraTapped();
  void capturePhoto(bool withCamera);
  void onPhotoCaptured(const messages::PhotoNames& names);
  void openPhotoViewer(const std::string& file);
  void closePhotoViewer();
  // Uploads a recording or a photo of the temporary folder, then sends its name; a failed
  // upload shows "Upload Failed!" and brings the input controls back.
  void uploadAndSend(UploadScript script, const std::string& file, const std::string& type);

  // --- media rows and downloads (messages_media_rows.cpp) ---
  // Add a row below the others, drawn when it comes into view.
  void appendVoiceRow(const MessageRow& row);
  void appendPhotoRow(const MessageRow& row);
  // Each draws into a row's group from its top and returns the row's height (0: nothing).
  double drawVoiceRow(Group& into, const MessageRow& row);
  double drawPhotoRow(Group& into, const MessageRow& row, bool dateLeft);
  // A fetched row keeps its place (a row that stays built) while its file comes.
  void fetchVoiceRow(const MessageRow& row);
  void fetchPhotoRow(const MessageRow& row);
  // `slot`: the kept row, nullptr once the thread it was fetched for is gone.
  void onMediaDownloaded(const MessageRow& row, Group* slot, bool ok);
  bool photoInTemp(const std::string& name) const;

  // --- profile from the chat (messages_profile.cpp) ---
  void openProfileFromList(const std::string& memberId);
  void openProfileFromThread();
  void getProfile();
  void showProfile();
  void closeProfile();

  // --- invitations (messages_invitation.cpp) ---
  void offerInvitation(const std::string& roomName);
  void acceptChat();

  // --- delete, report, block (messages_actions.cpp) ---
  void buildThreadActions();
  void showThreadActions(bool shown);
  void hideAction(const std::string& id);
  void askDelete();
  void askReport();
  void askBlock();

  // --- input bar (messages_send.cpp) ---
  void buildInputBar();
  void showInputBar(bool shown);
  void onBoxEvent(const TextInputEvent& event);
  void onSendTapped();
  void sendMsg_1();
  void onSendReply(const Json& rows);
  void drawOwnRow(const MessageRow& echo);
  // The send, record, camera and emote controls (and the voice check box), shown or hidden
  // together; the stop control and the countdown show only while recording.
  void showSendControls(bool shown);
  void restoreSendControls();
  void uploadFailed();

  Group* view_ = nullptr;
  Text* title_ = nullptr;
  Image* listButton_ = nullptr;
  Text* listButtonLabel_ = nullptr;
  Sprite* spinner_ = nullptr;
  ScrollView* list_ = nullptr;
  double listY_ = 0;  // where the next list row goes

  // The open thread.
  bool threadOpen_ = false;
  std::string otherId_;
  std::string logFile_;
  ScrollView* thread_ = nullptr;
  Image* threadPhoto_ = nullptr;
  // The rows, one under the other from 100 units below the top; the running position is
  // their bottom.
  std::unique_ptr<LazyRows> rows_;
  ChatLogRows history_;  // the chat log as the thread opened, drawn as it comes into view
  bool keepPosition_ = false;
  std::optional<std::size_t> historyEndRow_;  // the first row after the history
  bool fetchUnderWay_ = false;
  bool pollRunning_ = false;

  Group* actions_ = nullptr;
  ScrollView* picker_ = nullptr;
  Image* emoteButton_ = nullptr;
  Sprite* emoteSprite_ = nullptr;
  int emoteToken_ = 0;
  std::string pendingRoom_;

  // The profile view.
  std::unique_ptr<ProfilePage> profile_;
  std::string profileId_;
  bool profileFromThread_ = false;
  bool profileRequested_ = false;  // from the icon's tap until the back action

  // The input bar and the message under way.
  Group* inputBar_ = nullptr;
  TextInput* box_ = nullptr;
  Image* sendButton_ = nullptr;
  Sprite* sendSpinner_ = nullptr;
  Image* recordButton_ = nullptr;
  Image* stopButton_ = nullptr;
  Text* countdown_ = nullptr;
  Image* cameraButton_ = nullptr;
  Image* profileButton_ = nullptr;
  CheckBox* voiceCheck_ = nullptr;
  Text* voiceCaption_ = nullptr;
  int countdownToken_ = 0;
  std::string recordingFile_;
  DisplayObject* viewer_ = nullptr;  // the photo viewer, while open
  int downloadsUnderWay_ = 0;
  bool sendUnderWay_ = false;
  std::string currMsg_;
  std::string kindUnderWay_;
  std::string sendTo_;  // the member the message under way goes to
};

}  // namespace velk
