/*
 * Builds a scrolling page of terms with a button at its end, and on acceptance writes the language
 * file and moves on. `fromMenu_` separates the two uses: it adds a back button, sets smaller text
 * and sends the member home instead of to `gender`.
 */
#include "screens/firstrun/disclaimer.h"

#include "core/wire/local_files.h"
#include "screens/common/widgets.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 16;
constexpr double kSideMargin = 100;  // the terms are 200 narrower than the screen
}  // namespace

void DisclaimerScreen::create(Group& view) {
  const std::string& name = Scene::name();
  const double cx = Stage::kCanvasWidth / 2;

  newStatusStrip(view, state_);
  if (fromMenu_) {
    // Read from the menu, the terms lead back home without a new acceptance.
    Image* back = newImage(view, "images/home/back.png");
    back->setTurnsWithMirror(true);  // points back, along the reading direction
    back->setPosition(80, state_.statusBarHeight + 80);
    back->setId(name + ".back");
    back->setOnTap([this] {
      go("home");
      return true;
    });
  }
  Text* title = newLabel(view, state_,
                         {.text = caption(kCaptionScreen, 3),
                          .x = cx,
                          .y = state_.statusBarHeight + 80,
                          .color = kColour1,
                          .id = name + ".title"});

  // The scrolling area runs from below the title to 200 above the bottom of the safe area.
  const double top = title->y() + title->height() / 2 + 30;
  // If the title is centred at 120 and is 60 high, the area starts at 120 + 30 + 30 = 180; with
  // `bottom` at 1600 it is 1420 high and centred at 180 + 710 = 890.
  const double bottom = Stage::kCanvasHeight - state_.bottomInset - 200;
  ScrollOptions o;
  o.width = Stage::kCanvasWidth;
  o.height = bottom - top;
  o.x = cx;
  o.y = top + o.height / 2;
  o.horizontalScrollDisabled = true;
  ScrollView* area = newScrollView(view, o);
  area->setId(name + ".area");

  Group& content = area->content();
  Text* terms = newLabel(content, state_,
                         {.text = caption(kCaptionScreen, 1),
                          .x = cx,
                          .y = 0,
                          .size = fromMenu_ ? 50.0 : 60.0,
                          .wrapWidth = Stage::kCanvasWidth - 2 * kSideMargin,
                          .id = name + ".terms"});
  // Anchored by its top edge, the text grows downwards from 20, so `y() + height()` is its lower
  // edge, which the button's position relies on.
  terms->setAnchor(0.5, 0);
  terms->setPosition(cx, 20);

  ButtonOptions b;
  b.defaultImage = "images/basket/bt11.png";
  b.overImage = "images/basket/bt22.png";
  b.label = caption(kCaptionScreen, 2);
  b.font = state_.fontFamily;
  b.fontSize = state_.fontSize;
  b.labelColor = colors::white;
  b.labelOverColor = colors::white;
  b.onRelease = [this] { accept(); };
  ImageButton* button = newImageButton(content, b);
  // Terms 900 high end at 920; a button 100 high is then centred at 920 + 60 + 50 = 1030.
  button->setPosition(cx, terms->y() + terms->height() + 60 + button->height() / 2);
  button->setId(name + ".accept");
}

void DisclaimerScreen::accept() {
  // A second tap before the scene has changed must not write the file or navigate again.
  if (accepted_) return;
  accepted_ = true;
  writeLanguageFile(files(), state_.languageId, state_.languageSymbol);
  go(fromMenu_ ? "home" : "gender");
}

}  // namespace velk
