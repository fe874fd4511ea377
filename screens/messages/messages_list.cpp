// The `messages` screen as a whole and its conversation list: creation, the unread and stored
// lists, the back action through the views, destruction.
#include "core/local_files.h"
#include "core/statements_messages.h"
#include "screens/common/blink.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/members/photo_cache.h"
#include "screens/messages/messages_screen.h"

namespace velk {

namespace {
// Builds the conversation list and leads the back action out of whatever covers it. The list fills
// from two sources: getChat() asks the service for unread conversations, and scanChatLogs() reads
// the conversations stored on the device. Both end in addRows(), which draws below the rows
// already present, at the running offset listY_. newListView() replaces the scroll view and resets
// that offset, so it has to run before rows are added to a fresh list. The thread and profile
// flags decide whether a new list is visible and what goBack() closes.
constexpr int kCaptionScreen = 9;
constexpr double kHeaderHeight = 150;
constexpr double kListTop = 420;  // below the list button
constexpr double kRowHeight = 520;
constexpr double kPhotoBox = 300;
constexpr int kProfileHintBlinkMs = 2000;
}  // namespace

void MessagesScreen::create(Group& view) {
  view_ = &view;
  state_.sourceID = kCaptionScreen;
  mkDirChk(files());

  newStatusStrip(view, state_);
  Image* back = newImage(view, "images/home/back.png", 90, 90);
  back->setPosition(80, state_.stBarH + kHeaderHeight / 2);
  back->setId("messages.back");
  back->setOnTap([this] {
    goBack();
    return true;
  });
  title_ = newLabel(view, state_,
                    {.text = caption(kCaptionScreen, 1),
                     .x = Stage::kCanvasWidth / 2,
                     .y = state_.stBarH + kHeaderHeight / 2,
                     .color = kColour1,
                     .id = "messages.title"});
  title_->setAlpha(0);
  transitions().to(*title_, {.alpha = 1}, 1000);

  const double buttonY = state_.stBarH + kHeaderHeight + 90;
  listButton_ = newImage(view, "images/basket/bt1.png", 400, 120);
  listButton_->setPosition(Stage::kCanvasWidth / 2, buttonY);
  listButton_->setId("messages.listButton");
  listButton_->setOnTap([this] {
    scanChatLogs(false);
    return true;
  });
  listButtonLabel_ = newLabel(view, state_,
                              {.text = caption(kCaptionScreen, 99),
                               .x = Stage::kCanvasWidth / 2,
                               .y = buttonY,
                               .color = colors::white});
  spinner_ = newSpinner(view, Stage::kCanvasWidth / 2, buttonY + 180, "messages.spinner");

  profile_ =
      std::make_unique<ProfilePage>(ctx_, ProfilePageStyle::messages(), ProfilePageActions{});
  // The list view and the spinner both have to exist before getChat(), because its replies add
  // rows to the one and hide the other.
  newListView();
  getChat();
  buildInputBar();
  buildThreadActions();
}

// Asks for the unread conversations and adds them to the present list. A reply that can't be read
// falls back to the stored conversations, with true passed so that the scan doesn't ask again.
// Nothing is requested while another scene is current.
void MessagesScreen::getChat() {
  if (state_.sceneName != "messages") return;
  auto statement = statements::unreadConversations(state_.user.C_User_ID);
  if (!statement) return;
  select(
      *statement, Seal::SelectMsg, [this](const Json& rows) { onUnreadRows(rows); },
      [this] {
        spinner_->setVisible(false);
        scanChatLogs(true);
      },
      {.maxRows = messages::kListedConversations});
}

void MessagesScreen::onUnreadRows(const Json& rows) {
  addRows(messages::unreadConversations(rows));
  spinner_->setVisible(false);
}

// A scan after an unreadable reply does not ask again, so the two can never alternate for ever.
void MessagesScreen::scanChatLogs(bool afterUnreadableReply) {
  newListView();
  // Stored rows come first. When none of their members has a cached photo, the unread
  // conversations are requested too and land below them.
  auto rows = messages::storedConversations(files());
  addRows(rows);
  if (!afterUnreadableReply && !messages::anyPhotoCached(files(), rows)) getChat();
}

// The position given is the view's centre, hence top + height / 2. With a status bar of 60 and a
// bottom rule at 1860, top is 480, the height 1380 and the centre 1170. Row widgets and their tap
// handlers belong to the old view's content, so rows have to be added again after this call.
void MessagesScreen::newListView() {
  if (list_) list_->removeSelf();
  const double top = state_.stBarH + kListTop;
  const double height = state_.bottomRuleY - top;
  list_ = newScrollView(*view_, {.x = Stage::kCanvasWidth / 2,
                                 .y = top + height / 2,
                                 .width = Stage::kCanvasWidth - 100,
                                 .height = height,
                                 .horizontalScrollDisabled = true});
  list_->setId("messages.list");
  // A list rebuilt while a thread is open stays hidden behind it.
  list_->setVisible(!threadOpen_);
  listY_ = 20;
}

// Draws each row at listY_ and moves that offset on by kRowHeight. The first row starts at 20, so
// its photo is centred at 170 and its label sits at 370; the second row starts at 540. An empty
// vector draws nothing but still hides the spinner.
void MessagesScreen::addRows(const std::vector<messages::ConversationRow>& rows) {
  Group& content = list_->content();
  for (const auto& row : rows) {
    const double photoX = 60 + kPhotoBox / 2;
    const double photoY = listY_ + kPhotoBox / 2;
    // The frame is 10 larger than the photo box and is created first, so a white edge of 5 shows
    // around a photo that fills the box.
    Rect* frame = newRect(content, photoX, photoY, kPhotoBox + 10, kPhotoBox + 10);
    frame->setFillColor(colors::white);
    frame->setStrokeColor(kColour1);
    frame->setStrokeWidth(3);
    Image* photo = nullptr;
    if (auto cached = cachedMemberPhoto(ctx_, row.memberId)) {
      PhotoSize size = fitToBox(cached->naturalWidth, cached->naturalHeight, kPhotoBox, kPhotoBox,
                                FitMode::Shrink);
      photo = newImage(content, cached->logical, size.width, size.height);
    } else {
      photo = newImage(content, "images/general/user.png", kPhotoBox, kPhotoBox);
    }
    photo->setPosition(photoX, photoY);
    photo->setId("messages.row." + row.memberId);
    Text* count = newLabel(content, state_,
                           {.text = row.countText(),
                            .x = photoX + kPhotoBox / 2 + 90,
                            .y = photoY,
                            .color = Color{1, 0, 0, 1},
                            .id = "messages.count." + row.memberId});
    newLabel(content, state_,
             {.text = row.label(),
              .x = Stage::kCanvasWidth / 2 - 50,
              .y = listY_ + kPhotoBox + 50,
              .color = kColour1,
              .id = "messages.label." + row.memberId});
    // The handlers outlive this call and row only refers into the caller's vector, so they keep
    // their own copies of the id and the log file name.
    const std::string memberId = row.memberId, logFile = row.chatLogFile;
    photo->setOnTap([this, count, memberId, logFile] {
      // Clears the unread count on screen only; the row data is left as it was.
      count->setText("");
      openThread(memberId, logFile);
      return true;
    });
    Image* profile = newImage(content, "images/contactus/5.png", 120, 120);
    profile->setPosition(Stage::kCanvasWidth - 250, photoY);
    profile->setId("messages.rowProfile." + row.memberId);
    profile->setOnTap([this, memberId] {
      openProfileFromList(memberId);
      return true;
    });
    Text* hint = newLabel(
        content, state_,
        {.text = caption(kCaptionScreen, 81), .x = Stage::kCanvasWidth - 250, .y = photoY + 100});
    blink(transitions(), *hint, kProfileHintBlinkMs);
    listY_ += kRowHeight;
  }
  spinner_->setVisible(false);
}

// Acts on the present list view. goBack() then replaces that view, and the new one takes its
// visibility from threadOpen_.
void MessagesScreen::showListControls() {
  title_->setText(caption(kCaptionScreen, 1));
  listButton_->setVisible(true);
  listButtonLabel_->setVisible(true);
  list_->setVisible(true);
}

// Undoes one level per call, innermost first. A profile over a thread returns to the thread, a
// profile over the list or an open thread returns to a freshly requested list, and with nothing
// open the screen goes home. The profile tests have to precede the plain threadOpen_ test, or a
// back from a thread's profile would close the thread as well.
void MessagesScreen::goBack() {
  if (profileRequested_ && profileFromThread_ && threadOpen_) {
    closeProfile();
    title_->setText("ID. " + otherId_);
    if (thread_) thread_->setVisible(true);
    showInputBar(true);
    showThreadActions(true);
    spinner_->setVisible(false);
    return;
  }
  if (profileRequested_ && !profileFromThread_) {
    closeProfile();
    showListControls();
    newListView();
    getChat();
    return;
  }
  if (threadOpen_) {
    closeProfile();
    closeThread();
    showListControls();
    // Built after closeThread(), since the new view reads threadOpen_ to decide whether it is
    // visible.
    newListView();
    getChat();
    return;
  }
  go("home");
}

// The app-wide back-key handler (installed by home) runs this for the device's back key, with
// its own one-second debounce, so one handler serves the whole run.
bool MessagesScreen::backAction() {
  goBack();
  return true;
}

void MessagesScreen::destroy() {
  // A recording under way is dropped: its end finds the screen gone and sends nothing.
  if (platform().recorder && platform().recorder->recording()) platform().recorder->stop();
  profile_.reset();
  // The title fade and the hint blinks run on these transitions, so they are stopped before the
  // base class finishes the teardown.
  transitions().cancelAll();
  platform().audio->stopAll();
  Screen::destroy();
}

}  // namespace velk
