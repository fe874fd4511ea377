// The emote picker: a grid of the emotes over the thread; a picked emote is sent and plays.
#include "screens/messages/composer.h"
#include "screens/messages/emote_table.h"
#include "screens/messages/send_rules.h"

namespace velk {

namespace {
constexpr double kThumbWidth = 110;
}  // namespace

void Composer::buildEmotePicker() {
  const double top = ctx_.state.statusBarHeight + messages::kThreadTop;
  const double height = ctx_.state.bottomRuleY - messages::kInputBarHeight - top;
  picker_ = newScrollView(*parent_, {.x = Stage::kCanvasWidth / 2,
                                     .y = top + height / 2,
                                     .width = Stage::kCanvasWidth - 60,
                                     .height = height,
                                     .horizontalScrollDisabled = true,
                                     .backgroundColor = colors::white});
  picker_->setId("messages.picker");
  for (const auto& spot : messages::emotePickerLayout(Stage::kCanvasWidth - 60, kThumbWidth)) {
    const messages::Emote* emote = messages::emote(spot.emote);
    Image* thumb =
        newImage(picker_->content(), emote->thumbImage(), 2 * kThumbWidth, 2 * kThumbWidth);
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

void Composer::openEmotePicker() {
  ctx_.stage.transitions().cancelAll();
  emoteButton_->setVisible(false);
  picker_->setVisible(true);
  actions_.onPickerOpened();
}

// One send at a time: an emote picked while another message is on its way is not sent and the
// picker stays open.
void Composer::pickEmote(int number) {
  if (sendUnderWay_ || !!actions_.recipient().empty()) return;
  emoteButton_->setVisible(true);
  picker_->setVisible(false);
  kind_ = messages::kKindEmote;
  content_ = std::to_string(number);
  sendTo_ = actions_.recipient();
  sendButton_->setVisible(false);
  sendSpinner_->setVisible(true);
  sendMessage();
  actions_.onEmotePicked(number);
}

}  // namespace velk
