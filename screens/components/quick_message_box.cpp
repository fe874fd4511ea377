/*
 * Draws the quick-message panel and ties a native text box to it. open() starts with close(), so
 * at most one panel and one native box exist at a time. Both buttons only report to the screen's
 * actions; neither closes the box, so the screen has to call close() itself.
 */
#include "screens/components/quick_message_box.h"

#include "core/state.h"
#include "screens/components/name_cut.h"
#include "screens/components/quick_message.h"
#include "shared/codec.h"

namespace velk {

namespace {
constexpr double kPanelY = 700;
constexpr double kPanelW = 1000, kPanelH = 900;
constexpr double kBoxW = 900, kBoxH = 560;
// The panel is centred on y 700 and reaches from 250 to 1150; the text box takes 310 to 870, which
// leaves the buttons at 1040 clear of it.
constexpr double kButtonsY = kPanelY + 340;
}  // namespace

QuickMessageBox::QuickMessageBox(AppContext& ctx, std::string idPrefix, Actions actions)
    : ctx_(ctx), idPrefix_(std::move(idPrefix)), actions_(std::move(actions)) {}

QuickMessageBox::~QuickMessageBox() {
  close();
}

void QuickMessageBox::open(Group& parent, const std::string& recipientId) {
  close();
  recipientId_ = recipientId;
  const AppState& state = ctx_.state;
  const double cx = Stage::kCanvasWidth / 2;
  Group* panel = newGroup(parent);
  panel->setId(idPrefix_);
  panel_ = panel;
  Rect* back = newRoundedRect(*panel, cx, kPanelY, kPanelW, kPanelH, 30);
  back->setFillColor(colors::white);
  back->setStrokeColor(kColour1);
  back->setStrokeWidth(4);

  TextInputSetup setup;
  setup.multiline = true;
  setup.frame = panel->childBoxOnCanvas({cx - kBoxW / 2, kPanelY - kPanelH / 2 + 60, kBoxW, kBoxH});
  setup.font = state.fontFamily;
  setup.fontSize = state.fontSize;
  setup.rightToLeft = state.rightToLeftLayout();
  setup.returnKey = "done";
  setup.id = idPrefix_ + ".text";
  setup.centred = true;
  // The watch must be taken after the close() above, which renews `life_`; one taken earlier would
  // have expired and every event would be dropped.
  field_ = ctx_.platform.ui->createTextInput(
      setup, [this, w = life_.watch()](const TextInputEvent& event) {
        if (w.expired()) return;
        if (event.phase == TextInputEvent::Phase::Editing) onEdit(event.text);
        if (event.phase == TextInputEvent::Phase::Ended ||
            event.phase == TextInputEvent::Phase::Submitted) {
          ctx_.platform.ui->dismissKeyboard();
        }
      });

  Image* ok = newImage(*panel, "images/home/ok.png");
  ok->setPosition(cx + 200, kButtonsY);
  ok->setId(idPrefix_ + ".ok");
  ok->setOnTap([this] {
    const std::string typed = text();
    // Trimming serves only this test: the text goes to onOk with its outer blanks kept.
    if (trimString(typed).empty()) return true;
    if (actions_.onOk) actions_.onOk(typed);
    return true;
  });
  ok_ = ok;
  Image* cancel = newImage(*panel, "images/home/cancel.png");
  cancel->setPosition(cx - 200, kButtonsY);
  cancel->setId(idPrefix_ + ".cancel");
  cancel->setOnTap([this] {
    if (actions_.onCancel) actions_.onCancel();
    return true;
  });
}

void QuickMessageBox::onEdit(const std::string& typed) {
  // `field_` is empty until createTextInput returns and again after close(). Text within the limit
  // is left alone, so setting the cut text cannot lead to another cut.
  if (!field_ || typed.size() <= kQuickMessageMaxBytes) return;
  field_->setText(cutToBytes(typed, kQuickMessageMaxBytes));
}

void QuickMessageBox::close() {
  // Renewed first, so an event raised while the keyboard or the native box goes away finds its
  // watch expired.
  life_.renew();
  if (field_) {
    ctx_.platform.ui->dismissKeyboard();
    field_.reset();
  }
  if (panel_) panel_->removeSelf();
  panel_.reset();
  ok_.reset();
}

std::string QuickMessageBox::text() const {
  return field_ ? field_->text() : "";
}

void QuickMessageBox::setOkVisible(bool visible) {
  if (ok_) ok_->setVisible(visible);
}

}  // namespace velk
