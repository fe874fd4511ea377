// Emotes in the thread: their rows, and the animation with its sound that plays over the
// screen.
#include "screens/messages/thread_view.h"

#include "screens/common/blink.h"
#include "screens/common/widgets.h"
#include "screens/messages/chat_host.h"
#include "screens/messages/emote_table.h"
#include "screens/messages/thread_rows.h"

namespace velk {

namespace {
// Draws emote messages as rows of the thread and plays the chosen emote over the screen. A row
// holds a thumbnail, its date and a blinking pointer; tapping the thumbnail starts playEmote,
// which replaces a running sprite, starts the sound and sets a timer to remove the sprite. The
// sprite and its token are shared between plays, so that an older timer cannot end a newer emote.
// The thread's visibility is worked out again after the sprite is set and after it is cleared.
constexpr double kThumbWidth = 110;
constexpr double kRowGap = 100;
constexpr int kPointerBlinkMs = 1500;
constexpr double kEmoteRowHeight = kThumbWidth + 60 + kRowGap;
}  // namespace

void ThreadView::drawEmoteRow(const MessageRow& row, bool isNew) {
  // Content that names no emote is dropped before a height of 270 is reserved for it.
  if (!messages::emoteOfContent(row.content)) return;
  rows_->append(kEmoteRowHeight,
                [this, row, isNew](Group& into) { return buildEmoteRow(into, row, isNew); });
}

double ThreadView::buildEmoteRow(Group& into, const MessageRow& row, bool isNew) {
  const messages::Emote* emote = messages::emoteOfContent(row.content);
  if (!emote) return 0;
  const AppState& state = ctx_.state;
  const bool other = messages::isOtherMembersRow(row, otherId_);
  Group* group = newGroup(into);
  group->setId("messages.emoteRow");
  const double x = other ? 150 : Stage::kCanvasWidth - 210;
  Image* thumb = newImage(*group, emote->thumbImage(), kThumbWidth, kThumbWidth);
  thumb->setPosition(x, kThumbWidth / 2);
  thumb->setId("messages.emote." + row.content);
  const int number = emote->number;
  thumb->setOnTap([this, number] {
    playEmote(number);
    return true;
  });
  Text* date = newText(
      *group, {.text = shownTime(row), .font = state.latinFont, .fontSize = state.fontSize - 10});
  // The date is centred under the thumbnail but shifted inwards where it would cross the edge of
  // the view.
  date->setPosition(messages::dateCentreX(x, date->width(), view_->localBox().w), kThumbWidth + 30);
  Image* pointer = newImage(
      *group, other ? "images/general/pointer.png" : "images/general/pointer2.png", 80, 80);
  pointer->setPosition(other ? x + 130 : x - 130, kThumbWidth / 2);
  pointer->setTurnsWithMirror(true);  // points at the emote, wherever the mirror put it
  blink(ctx_.stage.transitions(), *pointer, kPointerBlinkMs);
  if (isNew) {
    newText(*group, {.text = state.captionOr(messages::kCaptionScreen, messages::kNewEmotePhrase,
                                             messages::kNewEmoteText),
                     .x = x + 420,
                     .y = kThumbWidth / 2,
                     .font = state.fontFamily,
                     .fontSize = 40,
                     .color = Color{1, 0, 0, 1}});
  }
  return kEmoteRowHeight;
}

void ThreadView::playEmote(int number) {
  const messages::Emote* emote = messages::emote(number);
  if (!emote || !view_) return;
  // The old sprite must go before the pointer is overwritten below, or nothing here could remove
  // it any more.
  if (emoteSprite_) emoteSprite_->removeSelf();
  SpriteSheet sheet;
  sheet.path = emote->sheetImage();
  sheet.frameWidth = emote->frameWidth;
  sheet.frameHeight = emote->frameHeight;
  sheet.frameCount = emote->frames;
  sheet.sheetWidth = emote->sheetWidth;
  sheet.sheetHeight = emote->sheetHeight;
  SpriteSequence run;
  run.name = "emote";
  run.start = 1;
  run.count = emote->frames;
  run.timeMs = emote->timeMs;
  run.loopCount = emote->loops;
  // The sprite hangs on parent_, not in the row that was tapped.
  emoteSprite_ = newSprite(*parent_, sheet, {run});
  emoteSprite_->setId("messages.emoteAnimation");
  emoteSprite_->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
  if (emote->doubled) emoteSprite_->setScale(2, 2);
  emoteSprite_->play();
  applyVisibility();
  // Stopping comes first; in the reverse order it would silence the new sound too.
  ctx_.platform.audio->stopAll();
  ctx_.platform.audio->play(resolveAssetPath(ctx_.platform, emote->soundFile()), 1, {});
  // If emote A takes token 1 and B then takes 2, A's timer finds 1 != 2 and leaves B's sprite
  // alone.
  const int token = ++emoteToken_;
  host_.after(emote->totalMs(), [this, token] {
    if (token != emoteToken_ || !emoteSprite_) return;  // a later emote took over
    emoteSprite_->removeSelf();
    // Cleared before applyVisibility runs, and so that the next playEmote does not call removeSelf
    // on a removed sprite.
    emoteSprite_ = nullptr;
    applyVisibility();  // back only if nothing else covers the thread meanwhile
  });
}

}  // namespace velk
