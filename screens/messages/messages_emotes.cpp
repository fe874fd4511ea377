// Emotes in the thread: their rows, the picker that sends one, and the animation with its
// sound that plays over the screen.
#include "screens/common/blink.h"
#include "screens/common/widgets.h"
#include "screens/messages/emote_table.h"
#include "screens/messages/messages_screen.h"
#include "screens/messages/send_rules.h"
#include "screens/messages/thread_rows.h"

namespace velk {

namespace {
constexpr double kThumbWidth = 110;
constexpr double kRowGap = 100;
constexpr int kPointerBlinkMs = 1500;
}  // namespace

double MessagesScreen::emoteRowHeight() {
  // 110 for the thumbnail, 60 for the date line centred 30 below it, and a gap of 100 make 270.
  // drawEmoteRow reserves this height and buildEmoteRow returns the same, so the two must stay
  // equal.
  return kThumbWidth + 60 + kRowGap;
}

// Content that names no emote gets no row at all, not even an empty gap. The builder holds its own
// copy of the row and so does not depend on the caller's.
void MessagesScreen::drawEmoteRow(const MessageRow& row, bool isNew) {
  if (!messages::emoteOfContent(row.the_Msg)) return;
  rows_->append(emoteRowHeight(),
                [this, row, isNew](Group& into) { return buildEmoteRow(into, row, isNew); });
}

double MessagesScreen::buildEmoteRow(Group& into, const MessageRow& row, bool isNew) {
  const messages::Emote* emote = messages::emoteOfContent(row.the_Msg);
  if (!emote) return 0;
  const bool other = messages::isOtherMembersRow(row, otherId_);
  Group* group = newGroup(into);
  group->setId("messages.emoteRow");
  // The other member's emotes stand at the left and the member's own at the right; x is the
  // thumbnail's centre.
  const double x = other ? 150 : Stage::kCanvasWidth - 210;
  Image* thumb = newImage(*group, emote->thumbImage(), kThumbWidth, kThumbWidth);
  thumb->setPosition(x, kThumbWidth / 2);
  thumb->setId("messages.emote." + row.the_Msg);
  const int number = emote->number;
  thumb->setOnTap([this, number] {
    playEmote(number);
    return true;
  });
  Text* date = newText(
      *group,
      {.text = row.Sent_Date, .font = state_.currFontE, .fontSize = state_.currFontSiz - 10});
  // The date is placed only after it is made, because its centre depends on the measured width of
  // the text.
  date->setPosition(messages::dateCentreX(x, date->width(), thread_->localBox().w),
                    kThumbWidth + 30);
  Image* pointer = newImage(
      *group, other ? "images/general/pointer.png" : "images/general/pointer2.png", 80, 80);
  // The pointer goes on the inner side of the thumbnail: centred at 280 for the other member's
  // row, and 340 from the right edge for an own one.
  pointer->setPosition(other ? x + 130 : x - 130, kThumbWidth / 2);
  pointer->setTurnsWithMirror(true);  // points at the emote, wherever the mirror put it
  blink(transitions(), *pointer, kPointerBlinkMs);
  if (isNew) {
    newText(*group, {.text = "New emote tap to play",
                     .x = x + 420,
                     .y = kThumbWidth / 2,
                     .font = state_.currFontE,
                     .fontSize = 40,
                     .color = Color{1, 0, 0, 1}});
  }
  return emoteRowHeight();
}

void MessagesScreen::buildEmotePicker() {
  const double top = state_.stBarH + messages::kThreadTop;
  // The picker fills the space from the top of the thread down to the input bar, which stays
  // uncovered.
  const double height = state_.bottomRuleY - messages::kInputBarHeight - top;
  picker_ = newScrollView(*view_, {.x = Stage::kCanvasWidth / 2,
                                   .y = top + height / 2,
                                   .width = Stage::kCanvasWidth - 60,
                                   .height = height,
                                   .horizontalScrollDisabled = true,
                                   .backgroundColor = colors::white});
  picker_->setId("messages.picker");
  for (const auto& spot : messages::emotePickerLayout(Stage::kCanvasWidth - 60, kThumbWidth)) {
    // Used without a null check, so the layout may only give numbers that are in the table.
    const messages::Emote* emote = messages::emote(spot.emote);
    Image* thumb =
        newImage(picker_->content(), emote->thumbImage(), 2 * kThumbWidth, 2 * kThumbWidth);
    // A spot is the top left corner, while images are placed by their centre. Thumbnails here are
    // 220 wide, so the centre lies kThumbWidth, 110, further in: a spot at 0 covers 0 to 220.
    thumb->setPosition(spot.x + kThumbWidth, spot.y + kThumbWidth);
    thumb->setId("messages.pick." + std::to_string(spot.emote));
    const int number = spot.emote;
    thumb->setOnTap([this, number] {
      pickEmote(number);
      return true;
    });
  }
  picker_->setVisible(false);
}

void MessagesScreen::openEmotePicker() {
  transitions().cancelAll();
  title_->setAlpha(1);  // a title still fading in stays readable
  emoteButton_->setVisible(false);
  if (thread_) thread_->setVisible(false);
  picker_->setVisible(true);
}

// One send at a time: an emote picked while another message is on its way is not sent and the
// picker stays open.
void MessagesScreen::pickEmote(int number) {
  if (sendUnderWay_ || !threadOpen_) return;
  emoteButton_->setVisible(true);
  picker_->setVisible(false);
  thread_->setVisible(true);
  // sendMsg_1() takes no arguments: the kind, content and recipient are set in members first. The
  // recipient is copied from the open thread at the moment of the pick.
  kindUnderWay_ = messages::kKindEmote;
  currMsg_ = std::to_string(number);
  sendTo_ = otherId_;
  sendButton_->setVisible(false);
  sendSpinner_->setVisible(true);
  sendMsg_1();
  // Plays at once without waiting for the outcome of the send, and hides the thread again until
  // the animation is over.
  playEmote(number);
}

// Shows the animation in place of the thread and brings the thread back when its time is up. A
// number outside the table, or a screen without a thread, does nothing.
void MessagesScreen::playEmote(int number) {
  const messages::Emote* emote = messages::emote(number);
  if (!emote || !thread_) return;
  thread_->setVisible(false);
  // An animation still running is replaced, so there is one sprite at most and emoteSprite_ points
  // to it.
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
  emoteSprite_ = newSprite(*view_, sheet, {run});
  emoteSprite_->setId("messages.emoteAnimation");
  emoteSprite_->setPosition(Stage::kCanvasWidth / 2, Stage::kCanvasHeight / 2);
  if (emote->doubled) emoteSprite_->setScale(2, 2);
  emoteSprite_->play();
  // Silences whatever is playing, such as the sound of the emote just replaced, before the new
  // sound starts.
  platform().audio->stopAll();
  platform().audio->play(resolveAssetPath(platform(), emote->soundFile()), 1, {});
  // Each start takes a new token, so the timer of a replaced emote leaves its successor alone. If
  // emote 1 (3000 ms) is followed after 1000 ms by emote 3 (4 runs of 1000 ms), the first timer
  // fires at 3000, finds a newer token and returns; the second removes the sprite at 5000.
  const int token = ++emoteToken_;
  later(emote->totalMs(), [this, token] {
    if (token != emoteToken_ || !emoteSprite_) return;  // a later emote took over
    emoteSprite_->removeSelf();
    emoteSprite_ = nullptr;
    if (thread_) thread_->setVisible(true);
  });
}

}  // namespace velk
