/*
 * Builds image buttons, check boxes and radios, and answers their taps. The factory functions
 * resolve image paths through the parent group's stage, construct the widget and hand it to the
 * group, which gets ownership through a unique_ptr. A tap arrives at handleTap(), which for a box
 * updates the state first and then runs the handler. Handlers may destroy the widget, so each is
 * called from a local copy.
 */
#include "engine/widgets.h"

#include "engine/group.h"
#include "engine/sprite.h"
#include "engine/stage.h"

namespace velk {

namespace {

// A group that is not on a stage has no platform to ask, so only the logical path is filled in and
// the natural size keeps its default.
AssetRef resolveFor(Group& parent, const std::string& path) {
  if (Stage* s = parent.stage()) return resolveAsset(s->platform(), path);
  AssetRef ref;
  ref.logical = path;
  return ref;
}

}  // namespace

// The sizes read default_, not the moved-from parameter; this works because default_ is declared
// before w_ and h_.
ImageButton::ImageButton(AssetRef defaultImage, AssetRef overImage, const ButtonOptions& options)
    : DisplayObject(Kind::Button),
      default_(std::move(defaultImage)),
      over_(std::move(overImage)),
      o_(options),
      w_(options.width > 0 ? options.width : default_.naturalWidth),
      h_(options.height > 0 ? options.height : default_.naturalHeight) {
  if (over_.logical.empty()) over_ = default_;
  setPosition(options.x, options.y);
}

void ImageButton::setLabel(const std::string& label) {
  // The label's extent feeds paintedLocalBox(), so the edit runs inside changing(); a colour
  // leaves that box as it was.
  changing([&] { o_.label = label; });
}

void ImageButton::setLabelColor(const Color& normal, const Color& over) {
  o_.labelColor = normal;
  o_.labelOverColor = over;
  changed();
}

void ImageButton::setPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  changed();
}

void ImageButton::setSize(double w, double h) {
  changing([&] {
    w_ = w;
    h_ = h;
  });
}

CanvasRect ImageButton::paintedLocalBox() const {
  const CanvasRect box = localBox();
  const Stage* s = stage();
  if (o_.label.empty() || !s || !s->platform().textMetrics) return box;
  // The label is drawn centred on the button, however wide it is.
  const TextExtent e = s->platform().textMetrics->measure(o_.label, o_.font, o_.fontSize, 0);
  // A label wider than the button gives a negative offset: 140 on a box of 100 at x 0 starts at
  // -20, and the union spans -20 to 120.
  const CanvasRect label{box.x + (box.w - e.width) / 2, box.y + (box.h - e.height) / 2, e.width,
                         e.height};
  return unite(box, label);
}

bool ImageButton::handleTap() {
  if (o_.onRelease) {
    // The copy keeps the callable alive if the button is destroyed while it runs; no member may be
    // touched after the call.
    auto handler = o_.onRelease;  // may remove the button
    handler();
  } else {
    DisplayObject::handleTap();
  }
  return true;
}

CheckBox::CheckBox(Kind kind, AssetRef sheet, const CheckOptions& options)
    : DisplayObject(kind), sheet_(std::move(sheet)), o_(options), checked_(options.checked) {
  setPosition(options.x, options.y);
}

void CheckBox::setChecked(bool checked) {
  // Siblings are cleared before the equality test below, because newRadio() calls this on a radio
  // whose constructor already set checked_. They go off without their onChange being run.
  if (checked && isRadio() && parent()) {
    for (std::size_t i = 0; i < parent()->numChildren(); ++i) {
      auto* other = dynamic_cast<CheckBox*>(parent()->child(i));
      if (other && other != this && other->isRadio() && other->checked_) {
        other->checked_ = false;
        other->changed();
      }
    }
  }
  if (checked_ == checked) return;
  checked_ = checked;
  changed();
}

CanvasRect CheckBox::frameRect() const {
  return sheetFrameRect(checked_ ? 1 : 0, o_.frameWidth, o_.frameHeight, sheet_.naturalWidth);
}

bool CheckBox::handleTap() {
  bool next = isRadio() ? true : !checked_;
  if (next == checked_) return true;
  setChecked(next);
  if (o_.onChange) {
    auto handler = o_.onChange;  // may remove the box
    handler(next);
  }
  return true;
}

ImageButton* newImageButton(Group& parent, const ButtonOptions& options) {
  AssetRef def = resolveFor(parent, options.defaultImage);
  AssetRef over = options.overImage.empty() ? AssetRef{} : resolveFor(parent, options.overImage);
  return parent.add(std::make_unique<ImageButton>(std::move(def), std::move(over), options));
}

CheckBox* newCheckBox(Group& parent, const CheckOptions& options) {
  return parent.add(
      std::make_unique<CheckBox>(Kind::CheckBox, resolveFor(parent, options.sheet), options));
}

CheckBox* newRadio(Group& parent, const CheckOptions& options) {
  CheckBox* radio = parent.add(
      std::make_unique<CheckBox>(Kind::Radio, resolveFor(parent, options.sheet), options));
  // A radio created on turns the others of its group off.
  if (options.checked) radio->setChecked(true);
  return radio;
}

}  // namespace velk
