#pragma once
// The chat thread with one member: the history from the chat log, drawn as it comes into view,
// the fetch of the member's unread rows (stored in the log and marked read), and the poll cycle
// that fetches again while the counter reports new messages and the thread is shown. Received
// voice notes and photos are downloaded into the temporary folder (only under plain file
// names); an emote plays over the screen.
//
// One fetch and one poll cycle run at a time. Ownership: the view, the member's photo and the
// emote animation are children of the parent group given to open() and go with close(). Replies,
// downloads and timers that finish after close() (or after the screen) draw nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/chat_log.h"
#include "core/context.h"
#include "core/state.h"
#include "screens/messages/chat_host.h"

namespace velk {

struct ThreadActions {
  // A fetched row invites the member into a video room.
  std::function<void(const std::string& room)> onInvitation;
  // A photo row was tapped; `file` is relative to the temporary folder.
  std::function<void(const std::string& file)> onPhotoTapped;
  // A download of received media starts, or one ends (`last`: none is left under way).
  std::function<void()> onDownloadStarted;
  std::function<void(bool last)> onDownloadEnded;
};

class ThreadView {
 public:
  ThreadView(AppContext& ctx, ChatHost& host, ThreadActions actions);
  ~ThreadView();
  ThreadView(const ThreadView&) = delete;
  ThreadView& operator=(const ThreadView&) = delete;

  // Shows the thread with `memberId`, whose rows are stored in `logFile`, and fetches.
  void open(Group& parent, const std::string& memberId, const std::string& logFile);
  void close();
  bool isOpen() const { return open_; }
  const std::string& memberId() const { return otherId_; }
  const std::string& logFile() const { return logFile_; }

  // Whether the screen shows the thread (false while a view covers it); an emote playing hides
  // it on its own meanwhile.
  void setVisible(bool shown);
  bool isShown() const;
  // The view's box in its own units (a fallback box while no thread is open).
  CanvasRect area() const;

  // The member's own row, just sent: drawn below the others.
  void appendOwn(const MessageRow& echo);
  // Plays emote `number` over the screen; the thread is hidden until it ends.
  void playEmote(int number);
  // Where the row's media lies, relative to the temporary folder (media_names.h), and whether
  // its file is there.
  std::optional<std::string> mediaFile(const MessageRow& row) const;
  bool mediaCached(const MessageRow& row) const;

 private:
  // A row's time as shown: one form, in the device's local time (local_time.h).
  std::string shownTime(const MessageRow& row) const;
  // --- the view and its history (thread_view.cpp) ---
  void buildView();
  void readHistory();
  void reloadHistory();

  // --- fetch and poll (thread_view.cpp) ---
  void fetch();
  void onFetchRows(const std::string& member, const Json& rows, const std::string& text);
  void markRead(const std::string& highestId);
  void startPollCycle();
  void pollNewMessages();
  void addSpacerAndScroll(bool scroll);
  void applyVisibility();

  // --- text and history rows (thread_view.cpp) and emote rows (thread_emotes.cpp) ---
  // Adds a text row below the others; it is drawn (buildTextRow, into the row's own group,
  // returning its height with the gap below) when it comes into view.
  void drawTextRow(const MessageRow& row, bool isNew);
  double buildTextRow(Group& into, const MessageRow& row, bool isNew);
  // Row `index` of the chat log as the history draws it; 0 (no space) when it is not drawn.
  double buildHistoryRow(Group& into, std::size_t index);
  void drawEmoteRow(const MessageRow& row, bool isNew);
  double buildEmoteRow(Group& into, const MessageRow& row, bool isNew);

  // --- media rows and downloads (thread_media_rows.cpp) ---
  void appendVoiceRow(const MessageRow& row);
  void appendPhotoRow(const MessageRow& row);
  // Each draws into a row's group from its top and returns the row's height (0: nothing).
  double drawVoiceRow(Group& into, const MessageRow& row);
  double drawPhotoRow(Group& into, const MessageRow& row, bool dateLeft);
  // A fetched row keeps its place (a row that stays built) while its file comes.
  void fetchVoiceRow(const MessageRow& row);
  void fetchPhotoRow(const MessageRow& row);
  void downloadStarted();
  // `slot`: the kept row, nullptr once the thread it was fetched for is gone.
  void onMediaDownloaded(const MessageRow& row, Group* slot, bool ok);
  void playVoiceNote(DisplayObject& icon, const std::string& file, bool raised);

  AppContext& ctx_;
  ChatHost& host_;
  ThreadActions actions_;
  Group* parent_ = nullptr;

  bool open_ = false;
  std::string otherId_;
  std::string logFile_;
  ScrollView* view_ = nullptr;
  Image* photo_ = nullptr;
  // The rows, one under the other from 100 units below the top; the running position is
  // their bottom.
  std::unique_ptr<LazyRows> rows_;
  ChatLogRows history_;  // the chat log as the thread opened, drawn as it comes into view
  bool keepPosition_ = false;
  std::optional<std::size_t> historyEndRow_;  // the first row after the history
  bool wanted_ = true;                        // by the screen
  AwaitedRequests fetches_;                   // the fetch of the open thread
  bool fetchUnderWay_ = false;
  bool pollRunning_ = false;
  bool pollSuspended_ = false;  // ended while the thread was covered
  bool reloadPending_ = false;  // the history is read again on the next turn
  int downloadsUnderWay_ = 0;

  Sprite* emoteSprite_ = nullptr;
  int emoteToken_ = 0;
};

}  // namespace velk
