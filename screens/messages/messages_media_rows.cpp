// Voice-note and photo rows of the thread, and the downloads of the ones another member sent:
// a fetched row keeps its place while its file comes, and is drawn there once it is in the
// temporary folder. Names that are not plain file names are never downloaded or played.
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/thread_rows.h"

namespace velk {

namespace {
constexpr double kPlayIcon = 130;
constexpr double kDateGap = 50;
constexpr double kRowGap = 100;
constexpr double kPhotoMargin = 50;
constexpr int kScrollMs = 500;

// Where a downloaded file's row goes: the row kept for it in the thread it was fetched for.
struct Pending {
  MessageRow row;
  Ref<Group> slot;
};
}  // namespace

bool MessagesScreen::photoInTemp(const std::string& name) const {
  return messages::isPlainMediaName(name) && files().exists(Folder::Temporary, name);
}

void MessagesScreen::appendVoiceRow(const MessageRow& row) {
  rows_->append(kPlayIcon + kDateGap + kRowGap,
                [this, row](Group& into) { return drawVoiceRow(into, row) + kRowGap; });
}

void MessagesScreen::appendPhotoRow(const MessageRow& row) {
  // Guessed at half the view; the photo's size is known once it is drawn.
  rows_->append(thread_->localBox().h / 2, [this, row](Group& into) {
    const double height = drawPhotoRow(into, row, false);
    return height > 0 ? height + kRowGap : 0;
  });
}

double MessagesScreen::drawVoiceRow(Group& into, const MessageRow& row) {
  const double y = 0;
  const bool other = messages::isOtherMembersRow(row, otherId_);
  Group* group = newGroup(into);
  group->setId("messages.voiceRow");
  const double x = other ? 150 : Stage::kCanvasWidth - 210;
  Image* icon = newImage(*group, "images/messeges/play.png", kPlayIcon, kPlayIcon);
  icon->setPosition(x, y + kPlayIcon / 2);
  icon->setId("messages.voice." + row.the_Msg);
  const std::string file = row.the_Msg, kind = row.Msg_Type.value_or("");
  Ref<DisplayObject> tapped = icon;
  icon->setOnTap([this, tapped, file, kind] {
    if (tapped) playVoiceNote(*tapped, file, kind);
    return true;
  });
  Text* date = newText(
      *group, {.text = row.Sent_Date, .font = state_.latinFont, .fontSize = state_.fontSize - 10});
  date->setPosition(messages::dateCentreX(x, date->width(), thread_->localBox().w),
                    y + kPlayIcon + kDateGap / 2);
  return kPlayIcon + kDateGap;
}

double MessagesScreen::drawPhotoRow(Group& into, const MessageRow& row, bool dateLeft) {
  const double y = 0;
  AssetRef asset = resolveAsset(platform(), files().path(Folder::Temporary, row.the_Msg));
  // Shown at its own size, but never wider or taller than the thread: a photo from another
  // member may be any size.
  const CanvasRect area = thread_->localBox();
  const PhotoSize size = fitToBox(asset.naturalWidth, asset.naturalHeight, area.w - kPhotoMargin,
                                  area.h - kPhotoMargin, FitMode::Shrink);
  if (size.width <= 0 || size.height <= 0) return 0;  // not an image: nothing is drawn
  Group* group = newGroup(into);
  group->setId("messages.photoRow");
  Image* photo = newImage(*group, asset.logical, size.width, size.height);
  photo->setPosition(area.w / 2, y + size.height / 2);
  photo->setId("messages.photo." + row.the_Msg);
  const std::string file = row.the_Msg;
  photo->setOnTap([this, file] {
    openPhotoViewer(file);
    return true;
  });
  Text* date = newText(
      *group, {.text = row.Sent_Date, .font = state_.latinFont, .fontSize = state_.fontSize - 10});
  const double dateX = dateLeft ? (area.w - size.width) / 2 + date->width() / 2 : area.w / 2;
  date->setPosition(dateX, y + size.height + kDateGap / 2);
  return size.height + kDateGap;
}

void MessagesScreen::fetchVoiceRow(const MessageRow& row) {
  spinner_->setVisible(true);
  showSendControls(false);
  stopButton_->setVisible(false);
  const std::size_t index = rows_->append(
      kPlayIcon + kDateGap + kRowGap,
      [this](Group& into) {
        newText(into, {.text = "New audio tap to play",
                       .x = 520,
                       .y = kPlayIcon / 2,
                       .font = state_.latinFont,
                       .fontSize = 40,
                       .color = Color{1, 0, 0, 1}})
            ->setId("messages.newAudio");
        return kPlayIcon + kDateGap + kRowGap;
      },
      /*kept=*/true);
  ++downloadsUnderWay_;
  download<Pending>(
      MediaBase::mainURL3, row.the_Msg, {row, rows_->builtRow(index)},
      [this](const Pending& at, bool ok) { onMediaDownloaded(at.row, at.slot.get(), ok); });
}

void MessagesScreen::fetchPhotoRow(const MessageRow& row) {
  spinner_->setVisible(true);
  showSendControls(false);
  stopButton_->setVisible(false);
  // The space the photo will take: the height of the view.
  const double space = thread_->localBox().h;
  const std::size_t index = rows_->append(
      space, [space](Group&) { return space; }, /*kept=*/true);
  ++downloadsUnderWay_;
  download<Pending>(
      MediaBase::mainURL4, row.the_Msg, {row, rows_->builtRow(index)},
      [this](const Pending& at, bool ok) { onMediaDownloaded(at.row, at.slot.get(), ok); });
}

void MessagesScreen::onMediaDownloaded(const MessageRow& row, Group* slot, bool ok) {
  if (state_.currentScreen != "messages") return;
  if (downloadsUnderWay_ > 0) --downloadsUnderWay_;
  if (downloadsUnderWay_ == 0) spinner_->setVisible(false);
  // The controls come back unless a send of the member's own is on its way.
  if (!sendUnderWay_) showSendControls(true);
  // A thread closed or changed meanwhile (no slot): the file stays for the next opening.
  if (!ok || !thread_ || !slot) return;
  const bool photo = row.kind() == MessageKind::Photo;
  if (photo && !photoInTemp(row.the_Msg)) return;
  if (photo) {
    drawPhotoRow(*slot, row, true);
  } else {
    drawVoiceRow(*slot, row);
  }
  if (!keepPosition_) thread_->scrollTo(ScrollView::Edge::Bottom, kScrollMs);
}

}  // namespace velk
