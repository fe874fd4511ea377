#pragma once
// `messages`: the member's chat area. It opens on the conversation list (the unread list from
// the service, or the stored list from the chat logs); a row's photo opens the thread with that
// member, drawn from the chat log and kept current by a fetch, mark-read and poll cycle; the
// input bar sends texts, which show at once and go into the log. Captions of screen 9. The
// back arrow and the device's back key walk out of the views (thread, then list, then home).
//
// One fetch of the open thread and one poll cycle run at a time, and one send: the send
// controls are hidden while a message is on its way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chat_log.h"
#include "screens/common/screen.h"
#include "screens/messages/conversations.h"

namespace velk {

class MessagesScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;
  void destroy() override;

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
  void restoreSendControls();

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

  // The input bar and the message under way.
  Group* inputBar_ = nullptr;
  TextInput* box_ = nullptr;
  Image* sendButton_ = nullptr;
  Sprite* sendSpinner_ = nullptr;
  bool sendUnderWay_ = false;
  std::string currMsg_;
  std::string kindUnderWay_;
  std::string sendTo_;  // the member the message under way goes to
  std::int64_t lastBackKeyMs_ = -1000000;
};

}  // namespace velk
