// The chat thread: the history from the chat log, the fetch of the other member's unread rows,
// marking them read, and the poll cycle that fetches again while the counter reports new ones.
#include "screens/messages/thread_view.h"

#include <algorithm>
#include <cmath>

#include "core/wire/message_rows.h"
#include "core/wire/replies.h"
#include "core/wire/statements_messages.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/components/local_time.h"
#include "screens/components/photo_cache.h"
#include "screens/messages/thread_rows.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr double kRowGap = 100;
constexpr double kFirstRowTop = 100;
constexpr double kSpacer = 100;
constexpr double kBubbleWidth = Stage::kCanvasWidth - 60 - 400;
constexpr double kTextSize = 45;
constexpr double kBubblePadding = 30;
constexpr int kScrollMs = 500;
// A row's height before it is laid out, from the length of its text: about half an em per
// character, lines a little taller than the font. Cheap, since a long history guesses every row.
class RowGuess {
 public:
  explicit RowGuess(double dateFontSize)
      : fixed_(1.25 * (dateFontSize - 10) + 3 * kBubblePadding + kRowGap) {}
  double operator()(std::size_t textBytes) const {
    const std::size_t lines = std::max<std::size_t>(1, (textBytes + kPerLine - 1) / kPerLine);
    return static_cast<double>(lines) * kLine + fixed_;
  }

 private:
  static constexpr double kTextSize = 45, kLine = 1.25 * kTextSize;
  static constexpr std::size_t kPerLine =
      static_cast<std::size_t>((kBubbleWidth - 2 * kBubblePadding) / (0.5 * kTextSize));
  double fixed_;
};
}  // namespace

ThreadView::ThreadView(AppContext& ctx, ChatHost& host, ThreadActions actions)
    : ctx_(ctx), host_(host), actions_(std::move(actions)), fetches_(host.requests()) {}

ThreadView::~ThreadView() = default;

void ThreadView::open(Group& parent, const std::string& memberId, const std::string& logFile) {
  parent_ = &parent;
  open_ = true;
  buildView();
  const AppState& state = ctx_.state;
  if (auto photo = cachedMemberPhoto(ctx_, memberId)) {
    const double top = state.statusBarHeight + messages::kThreadTop;
    PhotoSize size = fitToBox(photo->naturalWidth, photo->naturalHeight, 225, 225, FitMode::Shrink);
    photo_ = newImage(parent, photo->logical, size.width, size.height);
    photo_->setPosition(Stage::kCanvasWidth / 2, top - 130);
  }
  otherId_ = memberId;
  logFile_ = logFile;
  readHistory();
  fetch();
}

void ThreadView::buildView() {
  const AppState& state = ctx_.state;
  const double top = state.statusBarHeight + messages::kThreadTop;
  const double height = state.bottomRuleY - messages::kInputBarHeight - top;
  view_ = newScrollView(*parent_, {.x = Stage::kCanvasWidth / 2,
                                   .y = top + height / 2,
                                   .width = Stage::kCanvasWidth - 60,
                                   .height = height,
                                   .horizontalScrollDisabled = true,
                                   .backgroundColor = kColourTint});
  view_->setId("messages.thread");
  rows_ = std::make_unique<LazyRows>(*view_, kFirstRowTop);
}

void ThreadView::readHistory() {
  historyEndRow_.reset();
  Files& files = *ctx_.platform.files;
  history_ = ChatLogRows::read(files, logFile_);
  if (history_.state() == ChatLog::State::Rows) {
    // Each row is decoded and drawn when it comes into view; a row that is not drawn takes no
    // space then.
    const RowGuess guess(ctx_.state.fontSize);
    rows_->appendRun(
        history_.size(), [this, &guess](std::size_t i) { return guess(history_.bytes(i)); },
        [this](Group& into, std::size_t i) { return buildHistoryRow(into, i); });
    addSpacerAndScroll(true);
    keepPosition_ = true;
    historyEndRow_ = rows_->size();
  } else {
    if (history_.state() == ChatLog::State::Undecodable) removeChatLog(files, logFile_);
    keepPosition_ = true;
  }
}

// The log changed under the history in a way that is not an append (a block deleted it and a
// fetch began a new one, another writer replaced it): the thread is drawn again from the log
// as it now is, rows fetched since included, since they are in it.
void ThreadView::reloadHistory() {
  reloadPending_ = false;
  if (!open_ || !view_) return;
  rows_.reset();
  view_->removeSelf();
  buildView();
  readHistory();
  applyVisibility();
}

void ThreadView::setVisible(bool shown) {
  wanted_ = shown;
  applyVisibility();
}

// The view shows when the screen wants it and no emote plays over it. A poll cycle that ended
// because the thread was covered goes on once it shows again.
void ThreadView::applyVisibility() {
  if (!view_) return;
  view_->setVisible(wanted_ && !emoteSprite_);
  if (pollSuspended_ && isShown()) {
    pollSuspended_ = false;
    startPollCycle();
  }
}

bool ThreadView::isShown() const {
  return view_ && view_->isVisible();
}

CanvasRect ThreadView::area() const {
  return view_ ? view_->localBox() : CanvasRect{0, 0, 1000, 1000};
}

double ThreadView::buildHistoryRow(Group& into, std::size_t index) {
  const std::optional<MessageRow> row = history_.row(index);
  if (!row) {
    // Not from within the rows' own building: on the next turn of the loop.
    if (history_.replaced() && !reloadPending_) {
      reloadPending_ = true;
      host_.after(0, [this] { reloadHistory(); });
    }
    return 0;
  }
  switch (messages::historyDrawing(*row, mediaCached(*row))) {
    case messages::RowDrawing::Text:
      return buildTextRow(into, *row, false);
    case messages::RowDrawing::Emote:
      return buildEmoteRow(into, *row, false);
    case messages::RowDrawing::Voice:
      return drawVoiceRow(into, *row) + kRowGap;
    case messages::RowDrawing::Photo:
      if (double height = drawPhotoRow(into, *row, false); height > 0) return height + kRowGap;
      return 0;
    case messages::RowDrawing::Skip:
      return 0;
  }
  return 0;
}

void ThreadView::drawTextRow(const MessageRow& row, bool isNew) {
  rows_->append(
      RowGuess(ctx_.state.fontSize)(std::min(
          row.content.size(), shownBytesBound(kBubbleWidth, Stage::kCanvasHeight, kTextSize))),
      [this, row, isNew](Group& into) { return buildTextRow(into, row, isNew); });
}
double ThreadView::buildTextRow(Group& into, const MessageRow& row, bool isNew) {
  const AppState& state = ctx_.state;
  const bool other = messages::isOtherMembersRow(row, otherId_);
  const double width = kBubbleWidth;
  Group* bubble = newGroup(into);
  // A bubble grows with its text, but no further than a screen's height: a longer text is cut
  // before it is laid out.
  Text* text =
      newText(*bubble, {.text = cutToShownBound(reClean(row.content), width - 2 * kBubblePadding,
                                                Stage::kCanvasHeight, kTextSize),
                        .width = width - 2 * kBubblePadding,
                        .font = state.fontFamily,
                        .fontSize = kTextSize,
                        .align = other ? TextAlign::Left : TextAlign::Right,
                        .rightToLeft = state.rightToLeftLayout(),
                        .color = colors::white});
  const double textHeight = text->height();
  Text* date = newText(*bubble, {.text = shownTime(row),
                                 .font = state.latinFont,
                                 .fontSize = state.fontSize - 10,
                                 .color = colors::white});
  const double height = textHeight + date->height() + 3 * kBubblePadding;
  const double left = other ? 30 : Stage::kCanvasWidth - 90 - width;
  Rect* back = newRoundedRect(*bubble, left + width / 2, height / 2, width, height, 20);
  back->setFillColor(other ? kColour2 : kColour1);
  back->toBack();
  text->setPosition(left + width / 2, kBubblePadding + textHeight / 2);
  date->setPosition(left + width / 2, 2 * kBubblePadding + textHeight + date->height() / 2);
  Image* tail =
      newImage(*bubble, other ? "images/messeges/trl.png" : "images/messeges/trr.png", 40, 40);
  tail->setPosition(other ? left + 10 : left + width - 10, height);
  tail->setTurnsWithMirror(true);  // points at the bubble's own side
  if (isNew) {
    newText(*bubble, {.text = "New",
                      .x = left + width + 80,
                      .y = height / 2,
                      .font = state.latinFont,
                      .fontSize = 40,
                      .color = Color{1, 0, 0, 1}});
  }
  bubble->setId("messages.bubble");
  return height + kRowGap;
}

void ThreadView::appendOwn(const MessageRow& echo) {
  if (!view_) return;
  switch (echo.kind()) {
    case MessageKind::Emote:
      drawEmoteRow(echo, false);
      break;
    case MessageKind::VoiceRaised:
    case MessageKind::VoiceNote:
      appendVoiceRow(echo);
      break;
    case MessageKind::Photo:
      if (mediaCached(echo)) appendPhotoRow(echo);
      break;
    default:
      drawTextRow(echo, false);
      break;
  }
  addSpacerAndScroll(true);
}

// The empty spacer below the last row keeps it clear of the view's bottom edge.
void ThreadView::addSpacerAndScroll(bool scroll) {
  rows_->setTrailingSpace(kSpacer);
  if (scroll) view_->scrollTo(ScrollView::Edge::Bottom, kScrollMs);
}

void ThreadView::fetch() {
  if (!host_.current() || fetchUnderWay_ || !open_) return;
  auto statement = statements::threadUnread(otherId_, ctx_.state.user.id);
  if (!statement) return;
  fetchUnderWay_ = true;
  const std::string member = otherId_;
  host_.requests().select(
      *statement, Seal::SelectMsg, {},
      [this] {
        fetchUnderWay_ = false;
        startPollCycle();
      },
      {.onRowsAndText = [this, member](
                            const Json& rows,
                            const std::string& text) { onFetchRows(member, rows, text); },
       // A long reply comes in slices: the rows past these stay unread on the service (they are
       // marked read up to the highest row taken) and come with the next fetch.
       .maxRows = messages::kFetchedRowsPerSlice});
}

void ThreadView::onFetchRows(const std::string& member, const Json& rows, const std::string& text) {
  fetchUnderWay_ = false;
  // A reply for a thread that has been left stays unread on the service and comes again.
  if (wire::carriesMessageRows(rows) && open_ && member == otherId_) {
    std::vector<MessageRow> fetched;
    for (const Json& row : rows) {
      if (row.is_object()) fetched.push_back(wire::messageRowFromJson(row));
    }
    for (const MessageRow& row : fetched) {
      switch (messages::fetchAction(row)) {
        case messages::FetchAction::Text:
          drawTextRow(row, true);
          break;
        case messages::FetchAction::Emote:
          drawEmoteRow(row, true);
          break;
        case messages::FetchAction::DownloadVoice:
          fetchVoiceRow(row);
          break;
        case messages::FetchAction::DownloadPhoto:
          fetchPhotoRow(row);
          break;
        case messages::FetchAction::OfferInvitation:
          actions_.onInvitation(row.content);
          break;
        case messages::FetchAction::Skip:
          break;  // stored only
      }
    }
    // Stored exactly as received, so the log holds the service's own rows.
    appendToChatLog(*ctx_.platform.files, logFile_, text);
    if (auto highest = messages::highestFetchedId(fetched)) markRead(*highest);
    addSpacerAndScroll(!keepPosition_);
    if (historyEndRow_) {
      view_->scrollToPosition(0, std::max(0.0, rows_->rowTop(*historyEndRow_) - 300), kScrollMs);
      historyEndRow_.reset();
    }
  }
  startPollCycle();
}

void ThreadView::markRead(const std::string& highestId) {
  auto statement = statements::markThreadRead(highestId, otherId_, ctx_.state.user.id);
  if (statement) host_.requests().update(*statement, Seal::UpdateMsg, [] {});
}

// One cycle for the screen: a new thread or a second reply joins the running one.
void ThreadView::startPollCycle() {
  if (pollRunning_) return;
  pollRunning_ = true;
  host_.after(messages::kPollPeriodMs, [this] { pollNewMessages(); });
}

void ThreadView::pollNewMessages() {
  switch (messages::nextPollTurn(ctx_.state.unreadMessageCount, isShown() && open_)) {
    case messages::PollTurn::WaitAgain:
      host_.after(messages::kPollPeriodMs, [this] { pollNewMessages(); });
      return;
    case messages::PollTurn::Fetch:
      keepPosition_ = false;
      pollRunning_ = false;
      host_.after(messages::kFetchDelayMs, [this] {
        if (open_) fetch();
      });
      return;
    case messages::PollTurn::End:
      pollRunning_ = false;
      pollSuspended_ = open_;  // covered, not closed: goes on when the thread shows again
      return;
  }
}

void ThreadView::close() {
  ctx_.stage.transitions().cancelAll();
  if (view_) view_->removeSelf();
  if (emoteSprite_) emoteSprite_->removeSelf();
  if (photo_) photo_->removeSelf();
  emoteSprite_ = nullptr;
  fetches_.drop();
  fetchUnderWay_ = false;
  reloadPending_ = false;
  pollSuspended_ = false;
  wanted_ = true;
  rows_.reset();
  history_ = {};
  view_ = nullptr;
  photo_ = nullptr;
  open_ = false;
}

std::string ThreadView::shownTime(const MessageRow& row) const {
  return shownMessageTime(row.sentDate, ctx_.state.serviceHourDifference,
                          ctx_.platform.clock->utcOffsetMinutes());
}

}  // namespace velk
