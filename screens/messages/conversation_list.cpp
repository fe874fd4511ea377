// The conversation list: the unread list from the service and the stored list from the chat
// logs, drawn as rows.
#include "screens/messages/conversation_list.h"

#include <map>

#include "core/conversation_index.h"
#include "core/wire/statements_messages.h"
#include "screens/common/blink.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/components/photo_cache.h"

namespace velk {

namespace {
using messages::kCaptionScreen;
constexpr double kListTop = 420;  // below the list button
// The photo box takes 300 of this and the label is centred 50 below it, at 350; the 170 left over
// holds the label's lower half and the gap before the next row's photo.
constexpr double kRowHeight = 520;
constexpr double kPhotoBox = 300;
constexpr int kProfileHintBlinkMs = 2000;
}  // namespace

ConversationList::ConversationList(AppContext& ctx, ChatHost& host, ConversationListActions actions)
    : ctx_(ctx), host_(host), actions_(std::move(actions)), unreadRequests_(host.requests()) {}

// The parent is kept so that a later reply can rebuild the list without being given it again.
// Removing the old view takes its rows along, which is why nextY_ has to start over at 20 with the
// new one.
void ConversationList::build(Group& parent) {
  parent_ = &parent;
  if (view_) view_->removeSelf();
  const AppState& state = ctx_.state;
  const double top = state.statusBarHeight + kListTop;
  const double height = state.bottomRuleY - top;
  view_ = newScrollView(parent, {.x = Stage::kCanvasWidth / 2,
                                 .y = top + height / 2,
                                 .width = Stage::kCanvasWidth - 100,
                                 .height = height,
                                 .horizontalScrollDisabled = true});
  view_->setId("messages.list");
  // The new view takes over the remembered state, so a reply that rebuilds the list while it is
  // hidden does not bring it back on screen.
  view_->setVisible(shown_);
  nextY_ = 20;
}

// The wish is remembered even before a view exists; build() applies it later.
void ConversationList::setVisible(bool shown) {
  shown_ = shown;
  if (view_) view_->setVisible(shown);
}

// Only the list asked for last is awaited, and its reply rebuilds the list (after the stored
// rows, when the member asked for those): two replies in flight never add their rows twice.
void ConversationList::load() {
  if (!host_.current()) return;
  auto statement = statements::unreadConversations(ctx_.state.user.id);
  if (!statement) return;
  unreadRequests_.next().select(
      *statement, Seal::SelectMsg,
      [this](const Json& rows) {
        if (parent_) build(*parent_);
        // The rebuild has just emptied the view, so the stored rows are drawn again before the
        // unread ones. After clearStored() this adds no row.
        addRows(stored_);
        const auto unread = messages::unreadConversations(rows);
        // Each sender's name stays with the conversation for the stored list and the thread.
        std::map<std::string, std::string> names;
        // emplace keeps the first name when a member id occurs twice in the reply.
        for (const auto& row : unread) names.emplace(row.memberId, row.name);
        rememberConversationNames(*ctx_.platform.files, names);
        addRows(unread);
      },
      [this] {
        actions_.onSettled();
        showStored(true);
      },
      {.maxRows = messages::kListedConversations});
}

void ConversationList::clearStored() {
  stored_.clear();
}

// A scan after an unreadable reply does not ask again, so the two can never alternate for ever.
void ConversationList::showStored(bool afterUnreadableReply) {
  if (parent_) build(*parent_);
  // The rows are kept as well as drawn, because a reply to load() clears the view and needs them
  // again.
  stored_ = messages::storedConversations(*ctx_.platform.files);
  addRows(stored_);
  if (afterUnreadableReply) {
    unreadRequests_.drop();
  } else if (!messages::anyPhotoCached(*ctx_.platform.files, stored_)) {
    // With no stored conversations no photo is found either, so an empty stored list also asks the
    // service.
    load();
  }
}

// Rows are appended below whatever the view already holds, so two calls in a row make one list.
// The first row has its top at 20, its photo centred at 170 and its label at 370; the next row
// starts at 540.
void ConversationList::addRows(const std::vector<messages::ConversationRow>& rows) {
  const AppState& state = ctx_.state;
  Group& content = view_->content();
  for (const auto& row : rows) {
    const double photoX = 60 + kPhotoBox / 2;
    const double photoY = nextY_ + kPhotoBox / 2;
    // The frame is 10 larger than the photo box, leaving 5 on each side of a photo that fills it.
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
    Text* count = newLabel(content, state,
                           {.text = row.countText(),
                            .x = photoX + kPhotoBox / 2 + 90,
                            .y = photoY,
                            .color = Color{1, 0, 0, 1},
                            .id = "messages.count." + row.memberId});
    newLabel(content, state,
             {.text = row.label(),
              .x = Stage::kCanvasWidth / 2 - 50,
              .y = nextY_ + kPhotoBox + 50,
              .color = kColour1,
              .id = "messages.label." + row.memberId});
    // The tap handlers outlive this loop and the vector behind row, so they capture copies of the
    // strings and not the row.
    const std::string memberId = row.memberId, logFile = row.chatLogFile;
    // The count label and the photo share one content group, so the label is there whenever the
    // photo can be tapped. It is cleared before onOpen takes over, since that callback may replace
    // the view.
    photo->setOnTap([this, count, memberId, logFile] {
      count->setText("");
      actions_.onOpen(memberId, logFile);
      return true;
    });
    Image* profile = newImage(content, "images/contactus/5.png", 120, 120);
    profile->setPosition(Stage::kCanvasWidth - 250, photoY);
    profile->setId("messages.rowProfile." + row.memberId);
    profile->setOnTap([this, memberId] {
      actions_.onProfile(memberId);
      return true;
    });
    Text* hint = newLabel(content, state,
                          {.text = state.caption(kCaptionScreen, 81),
                           .x = Stage::kCanvasWidth - 250,
                           .y = photoY + 100});
    blink(ctx_.stage.transitions(), *hint, kProfileHintBlinkMs);
    nextY_ += kRowHeight;
  }
  // Reached for an empty list too, so waiting ends even when there is nothing to draw. A reply to
  // load() adds rows twice and therefore reports twice; the callback has to bear repeated calls.
  actions_.onSettled();
}

}  // namespace velk
