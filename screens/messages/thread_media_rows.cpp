// Voice-note and photo rows of the thread, and the downloads of the ones another member sent:
// a fetched row keeps its place while its file comes, and is drawn there once it is in the
// temporary folder. Names that are not plain file names are never downloaded or played.
#include "screens/messages/thread_view.h"

#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/messages/chat_host.h"
#include "screens/messages/media_names.h"
#include "screens/messages/send_rules.h"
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

std::optional<std::string> ThreadView::mediaFile(const MessageRow& row) const {
  return messages::mediaPath(row.content, row.senderId == ctx_.state.user.id);
}

bool ThreadView::mediaCached(const MessageRow& row) const {
  const auto file = mediaFile(row);
  return file && ctx_.platform.files->exists(Folder::Temporary, *file);
}

void ThreadView::appendVoiceRow(const MessageRow& row) {
  rows_->append(kPlayIcon + kDateGap + kRowGap,
                [this, row](Group& into) { return drawVoiceRow(into, row) + kRowGap; });
}

void ThreadView::appendPhotoRow(const MessageRow& row) {
  // Guessed at half the view; the photo's size is known once it is drawn.
  rows_->append(view_->localBox().h / 2, [this, row](Group& into) {
    const double height = drawPhotoRow(into, row, false);
    return height > 0 ? height + kRowGap : 0;
  });
}

double ThreadView::drawVoiceRow(Group& into, const MessageRow& row) {
  const double y = 0;
  const AppState& state = ctx_.state;
  const bool other = messages::isOtherMembersRow(row, otherId_);
  Group* group = newGroup(into);
  group->setId("messages.voiceRow");
  const double x = other ? 150 : Stage::kCanvasWidth - 210;
  Image* icon = newImage(*group, "images/messeges/play.png", kPlayIcon, kPlayIcon);
  icon->setPosition(x, y + kPlayIcon / 2);
  icon->setId("messages.voice." + row.content);
  const std::string file = mediaFile(row).value_or("");
  const bool raised = row.kind() == MessageKind::VoiceRaised;
  Ref<DisplayObject> tapped = icon;
  icon->setOnTap([this, tapped, file, raised] {
    if (tapped) playVoiceNote(*tapped, file, raised);
    return true;
  });
  Text* date = newText(
      *group, {.text = shownTime(row), .font = state.latinFont, .fontSize = state.fontSize - 10});
  date->setPosition(messages::dateCentreX(x, date->width(), view_->localBox().w),
                    y + kPlayIcon + kDateGap / 2);
  return kPlayIcon + kDateGap;
}

double ThreadView::drawPhotoRow(Group& into, const MessageRow& row, bool dateLeft) {
  const double y = 0;
  const std::optional<std::string> file = mediaFile(row);
  if (!file) return 0;
  AssetRef asset = resolveAsset(ctx_.platform, ctx_.platform.files->path(Folder::Temporary, *file));
  // Shown at its own size, but never wider or taller than the thread: a photo from another
  // member may be any size.
  const CanvasRect area = view_->localBox();
  const PhotoSize size = fitToBox(asset.naturalWidth, asset.naturalHeight, area.w - kPhotoMargin,
                                  area.h - kPhotoMargin, FitMode::Shrink);
  if (size.width <= 0 || size.height <= 0) return 0;  // not an image: nothing is drawn
  Group* group = newGroup(into);
  group->setId("messages.photoRow");
  Image* photo = newImage(*group, asset.logical, size.width, size.height);
  photo->setPosition(area.w / 2, y + size.height / 2);
  photo->setId("messages.photo." + row.content);
  photo->setOnTap([this, path = *file] {
    actions_.onPhotoTapped(path);
    return true;
  });
  const AppState& state = ctx_.state;
  Text* date = newText(
      *group, {.text = shownTime(row), .font = state.latinFont, .fontSize = state.fontSize - 10});
  const double dateX = dateLeft ? (area.w - size.width) / 2 + date->width() / 2 : area.w / 2;
  date->setPosition(dateX, y + size.height + kDateGap / 2);
  return size.height + kDateGap;
}

void ThreadView::downloadStarted() {
  ++downloadsUnderWay_;
  actions_.onDownloadStarted();
}

void ThreadView::fetchVoiceRow(const MessageRow& row) {
  const std::size_t index = rows_->append(
      kPlayIcon + kDateGap + kRowGap,
      [this](Group& into) {
        const AppState& state = ctx_.state;
        newText(into, {.text = state.captionOr(messages::kCaptionScreen, messages::kNewAudioPhrase,
                                               messages::kNewAudioText),
                       .x = 520,
                       .y = kPlayIcon / 2,
                       .font = state.fontFamily,
                       .fontSize = 40,
                       .color = Color{1, 0, 0, 1}})
            ->setId("messages.newAudio");
        return kPlayIcon + kDateGap + kRowGap;
      },
      /*kept=*/true);
  downloadStarted();
  host_.requests().download<Pending>(
      MediaBase::voiceNotes, row.content, {row, rows_->builtRow(index)},
      [this](const Pending& at, bool ok) { onMediaDownloaded(at.row, at.slot.get(), ok); },
      messages::kReceivedMediaFolder);
}

void ThreadView::fetchPhotoRow(const MessageRow& row) {
  // The space the photo will take: the height of the view.
  const double space = view_->localBox().h;
  const std::size_t index = rows_->append(
      space, [space](Group&) { return space; }, /*kept=*/true);
  downloadStarted();
  host_.requests().download<Pending>(
      MediaBase::chatPhotos, row.content, {row, rows_->builtRow(index)},
      [this](const Pending& at, bool ok) { onMediaDownloaded(at.row, at.slot.get(), ok); },
      messages::kReceivedMediaFolder);
}

void ThreadView::onMediaDownloaded(const MessageRow& row, Group* slot, bool ok) {
  if (!host_.current()) return;
  if (downloadsUnderWay_ > 0) --downloadsUnderWay_;
  actions_.onDownloadEnded(downloadsUnderWay_ == 0);
  // A thread closed or changed meanwhile (no slot): the file stays for the next opening.
  if (!ok || !view_ || !slot) return;
  const bool photo = row.kind() == MessageKind::Photo;
  if (photo && !mediaCached(row)) return;
  if (photo) {
    drawPhotoRow(*slot, row, true);
  } else {
    drawVoiceRow(*slot, row);
  }
  if (!keepPosition_) view_->scrollTo(ScrollView::Edge::Bottom, kScrollMs);
}

void ThreadView::playVoiceNote(DisplayObject& icon, const std::string& file, bool raised) {
  ctx_.platform.audio->stopAll();
  icon.setAlpha(0.5);
  // A name from another member's message plays only as a plain file of the temporary folder.
  if (file.empty() || !ctx_.platform.files->exists(Folder::Temporary, file)) return;
  constexpr double kRaisedPitch = 1.6;
  const double pitch = raised ? kRaisedPitch : 1;
  ctx_.platform.audio->play(ctx_.platform.files->path(Folder::Temporary, file), pitch, {});
}

}  // namespace velk
