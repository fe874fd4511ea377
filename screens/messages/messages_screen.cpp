// The `messages` screen as a whole: creation, which of its views is shown, the back action
// through them, destruction.
#include "screens/messages/messages_screen.h"

#include "core/wire/local_files.h"
#include "screens/common/widgets.h"

namespace velk {

namespace {
// Coordinates the list, thread, composer, photo viewer and profile page, which don't call one
// another here but report through callbacks wired in the constructor. Those callbacks use the
// title and spinner, so create() has to run before any of them can fire. profileView_ and
// thread_.isOpen() together say what is on top, and goBack() and the viewer's callback decide by
// them.
constexpr double kHeaderHeight = 150;
}  // namespace

// The callbacks capture this and are only stored here; the widgets they touch are made later, in
// create().
MessagesScreen::MessagesScreen(AppContext& ctx)
    : Screen(ctx),
      list_(ctx, *this,
            {.onOpen = [this](const std::string& memberId,
                              const std::string& logFile) { openThread(memberId, logFile); },
             .onProfile = [this](const std::string& memberId) { openProfileFromList(memberId); },
             .onSettled = [this] { busy(false); }}),
      thread_(ctx, *this,
              {.onInvitation = [this](const std::string& room) { offerInvitation(room); },
               .onPhotoTapped = [this](const std::string& file) { openPhoto(file); },
               .onDownloadStarted =
                   [this] {
                     busy(true);
                     composer_.hideForDownload();
                   },
               .onDownloadEnded =
                   [this](bool last) {
                     // With two downloads running, the first to end leaves the spinner on and the
                     // second hides it. The send controls don't wait for the last one.
                     if (last) busy(false);
                     // The controls come back unless a send of the member's own is on its way.
                     if (!composer_.sendUnderWay()) composer_.showSendControls(true);
                   }}),
      composer_(ctx, *this,
                {.recipient = [this] { return thread_.isOpen() ? thread_.memberId() : ""; },
                 .onEcho =
                     [this](const MessageRow& echo) {
                       // The member may have moved to another thread while a send was on its way.
                       // An echo addressed to A is then not drawn in B's thread.
                       if (thread_.isOpen() && echo.recipientId == thread_.memberId()) {
                         thread_.appendOwn(echo);
                       }
                     },
                 .onPickerOpened =
                     [this] {
                       title_->setAlpha(1);  // a title still fading in stays readable
                       thread_.setVisible(false);
                     },
                 .onEmotePicked =
                     [this](int emote) {
                       thread_.setVisible(true);
                       thread_.playEmote(emote);
                     },
                 .onProfile = [this] { openProfileFromThread(); },
                 .photoArea = [this] { return thread_.area(); }}),
      viewer_(ctx, *this, [this] {
        // By the time the viewer reports, the thread may be closed or covered by a profile;
        // showing it then would draw it over the wrong view.
        if (!thread_.isOpen() || profileView_ != ProfileView::None) return;
        showThread(true);
      }) {}

MessagesScreen::~MessagesScreen() = default;

void MessagesScreen::create(Group& view) {
  view_ = &view;
  ensureMessagesFolder(files());

  newStatusStrip(view, state_);
  Image* back = newImage(view, "images/home/back.png", 90, 90);
  back->setTurnsWithMirror(true);  // points back, along the reading direction
  back->setPosition(80, state_.statusBarHeight + kHeaderHeight / 2);
  back->setId("messages.back");
  back->setOnTap([this] {
    goBack();
    return true;
  });
  title_ = newLabel(view, state_,
                    {.text = caption(1),
                     .x = Stage::kCanvasWidth / 2,
                     .y = state_.statusBarHeight + kHeaderHeight / 2,
                     .color = kColour1,
                     .id = "messages.title"});
  title_->setAlpha(0);
  transitions().to(*title_, {.alpha = 1}, 1000);

  const double buttonY = state_.statusBarHeight + kHeaderHeight + 90;
  listButton_ = newImage(view, "images/basket/bt1.png", 400, 120);
  listButton_->setPosition(Stage::kCanvasWidth / 2, buttonY);
  listButton_->setId("messages.listButton");
  listButton_->setOnTap([this] {
    list_.showStored(false);
    return true;
  });
  listButtonLabel_ = newLabel(
      view, state_,
      {.text = caption(99), .x = Stage::kCanvasWidth / 2, .y = buttonY, .color = colors::white});
  spinner_ = newSpinner(view, Stage::kCanvasWidth / 2, buttonY + 180, "messages.spinner");

  profile_ =
      std::make_unique<ProfilePage>(ctx_, ProfilePageStyle::messages(), ProfilePageActions{});
  // Loading comes after the spinner is made, because the list's onSettled callback goes through
  // busy(), which uses it.
  list_.build(view);
  list_.load();
  composer_.build(view);
  buildThreadActions();
}

// A plain switch, not a count: one busy(false) hides the spinner whatever else is still running.
// Callers with overlapping work have to track the last one themselves.
void MessagesScreen::busy(bool shown) {
  spinner_->setVisible(shown);
}

// Shows the list controls, then drops the stored rows, rebuilds the list and loads it again, so
// coming back shows fresh conversations rather than the earlier view.
void MessagesScreen::showList() {
  title_->setText(caption(1));
  listButton_->setVisible(true);
  listButtonLabel_->setVisible(true);
  list_.setVisible(true);
  list_.clearStored();
  list_.build(*view_);
  list_.load();
}

void MessagesScreen::openThread(const std::string& memberId, const std::string& logFile) {
  // It also resets profileView_. Left at FromList, that value would make the next back action take
  // the list profile's branch and leave the thread open.
  closeProfile();  // a profile asked for from the list is no longer awaited
  title_->setText(messages::conversationTitle(*ctx_.platform.files, memberId));
  listButton_->setVisible(false);
  listButtonLabel_->setVisible(false);
  list_.setVisible(false);
  composer_.show(true);
  showThreadActions(true);
  thread_.open(*view_, memberId, logFile);
}

// Moves the thread, the composer and the thread actions together. The title is left alone, so a
// caller that changed it has to set it again.
void MessagesScreen::showThread(bool shown) {
  thread_.setVisible(shown);
  composer_.show(shown);
  showThreadActions(shown);
}

// Leaves the list hidden; goBack() calls showList() straight afterwards.
void MessagesScreen::closeThread() {
  thread_.close();
  title_->setAlpha(1);  // a title still fading in stays readable
  viewer_.remove();
  composer_.closePicker();
  composer_.show(false);
  showThreadActions(false);
}

void MessagesScreen::openPhoto(const std::string& file) {
  // A second tap while the viewer is open, or a file no longer in the temporary folder, leaves the
  // thread showing.
  if (viewer_.isOpen() || !files().exists(Folder::Temporary, file)) return;
  showThread(false);
  viewer_.open(*view_, file);
}

// Closes the innermost view first: from a thread's profile, successive calls lead to the thread,
// the list and then home. FromThread is set as soon as the profile is requested, so going back
// also works while the reply is awaited.
void MessagesScreen::goBack() {
  if (profileView_ == ProfileView::FromThread && thread_.isOpen()) {
    closeProfile();
    title_->setText(messages::conversationTitle(*ctx_.platform.files, thread_.memberId()));
    showThread(true);
    busy(false);
    return;
  }
  if (profileView_ == ProfileView::FromList) {
    closeProfile();
    showList();
    return;
  }
  if (thread_.isOpen()) {
    closeProfile();
    closeThread();
    showList();
    return;
  }
  // A profile tapped in the list sets profileView_ only once its reply is filled in. Until then a
  // back action arrives here, and closeProfile() drops the awaited request before the screen is
  // left.
  closeProfile();
  go("home");
}

// The app-wide back-key handler (installed by home) runs this for the device's back key, with
// its own one-second debounce, so one handler serves the whole run.
bool MessagesScreen::backAction() {
  goBack();
  return true;
}

void MessagesScreen::destroy() {
  // Recording, transitions and audio are stopped while the screen's parts still exist, before the
  // base class finishes the teardown.
  composer_.stopRecording();
  profile_.reset();
  transitions().cancelAll();
  platform().audio->stopAll();
  Screen::destroy();
}

}  // namespace velk
