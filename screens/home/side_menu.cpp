/*
 * Builds the drawer's widgets once, out of sight, and afterwards only moves, fades and hides them.
 * Captions, the cached photo and the sign-in state are read during the build, so a later change of
 * member or language shows only in a newly built menu. Taps reach the screen through the Actions
 * callbacks, each checked for being set first. Opening and closing run transitions on the same two
 * objects, the borrowed overlay and the panel.
 */
#include "screens/home/side_menu.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/state.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/components/name_cut.h"
#include "screens/components/photo_cache.h"

namespace velk {

namespace {
constexpr int kScreen = 3;
constexpr double kPanelWidth = 760;
const Color kRed = Color::rgb255(220, 0, 0);
const Color kYellow = Color::rgb255(255, 230, 0);
}  // namespace

SideMenu::SideMenu(AppContext& ctx, Group& view, DisplayObject& overlay, Actions actions)
    : ctx_(ctx), view_(view), overlay_(overlay), actions_(std::move(actions)) {
  build(view);
}

// The handlers set here hold this object's address, so it must stay alive as long as the overlay
// and the rows can be tapped.
void SideMenu::build(Group& view) {
  const AppState& state = ctx_.state;
  overlay_.setOnTap([this] {
    if (actions_.onOverlayTap) actions_.onOverlayTap();
    return true;
  });
  panel_ = newGroup(view);
  panel_->setId("home.menu.panel");
  // Children are laid out from 0 to 760, so x = -760 puts the whole panel beyond the left edge and
  // x = 0 shows it. Right-to-left needs no case here: the mirrored screen brings it in from the
  // right.
  panel_->setX(-kPanelWidth);
  panel_->setVisible(false);
  const double top = state.statusBarHeight;
  Image* panel =
      newImage(*panel_, "images/general/sidem.png", kPanelWidth, Stage::kCanvasHeight - top);
  panel->setPosition(kPanelWidth / 2, top + (Stage::kCanvasHeight - top) / 2);
  panel->setOnTap([] { return true; });  // taps on the panel itself keep it open

  const bool signedIn = !state.user.id.empty();
  std::string greeting = state.caption(kScreen, 14);
  if (signedIn) {
    greeting = state.caption(kScreen, 12) + " " + cutGreetingName(state.user.name) + " " +
               state.caption(kScreen, 85);
  }
  struct Entry {
    // Names the icon file, not the entry: the sixth row reports entry 6 but shows 7.png, the
    // seventh reports 7 and shows 8.png.
    int n;
    std::string text;
    Color color;
    double size;
  };
  const double body = state.fontSize * 0.9;
  const Entry entries[7] = {{1, greeting, kRed, body * 0.9},
                            {2, state.caption(kScreen, 1), colors::black, body},
                            {3, state.caption(kScreen, 13), kRed, body * 1.15},
                            {4, state.caption(kScreen, 3), colors::black, body},
                            {5, state.caption(kScreen, 4), colors::black, body},
                            {7, state.caption(kScreen, 11), colors::black, body},
                            {8, state.caption(kScreen, 5), colors::black, body}};
  for (int i = 0; i < 7; ++i) {
    const int entry = i + 1;
    // The first row sits at top + 170, the second at top + 595, the last at top + 1420; the gap
    // after the first holds the terms button at top + 385.
    const double y = i == 0 ? top + 170 : top + 430 + 165.0 * i;
    Group* row = newGroup(*panel_);
    row->setId("home.menu.entry" + std::to_string(entry));
    Rect* bar = newRect(*row, 470, y, 500, i == 0 ? 170 : 110);
    bar->setFillColor(colors::white);
    DisplayObject* iconObject = nullptr;
    auto own =
        entry == 1 && signedIn ? cachedMemberPhoto(ctx_, state.user.id) : std::optional<AssetRef>();
    if (own) {
      PhotoSize size = fitToBox(own->naturalWidth, own->naturalHeight, 200, 200, FitMode::Shrink);
      iconObject = newImage(*row, own->logical, size.width, size.height);
    } else {
      iconObject = newImage(*row, "images/general/" + std::to_string(entries[i].n) + ".png");
    }
    iconObject->setPosition(115, y);
    iconObject->setId("home.menu.icon" + std::to_string(entry));
    // The sign-out icon's arrow points out along the reading direction; the others are pictures.
    if (entries[i].n == 8) iconObject->setTurnsWithMirror(true);
    TextOptions t;
    t.text = entries[i].text;
    t.x = 470;
    t.y = y;
    t.width = 480;
    t.font = state.fontFamily;
    t.fontSize = entries[i].size;
    t.align = TextAlign::Center;
    t.rightToLeft = state.rightToLeftLayout();
    t.color = entries[i].color;
    Text* text = newText(*row, t);
    text->setId("home.menu.text" + std::to_string(entry));
    // A caption that wraps gets a bar as tall as its lines.
    bar->setSize(500, std::max(i == 0 ? 170.0 : 110.0, text->height() + 30));
    row->setOnTap([this, entry] {
      if (actions_.onEntry) actions_.onEntry(entry);
      return true;
    });
    // The row is built either way and only hidden without a member id.
    if (entry == 7) row->setVisible(signedIn);
  }
  ButtonOptions b;
  b.defaultImage = "images/basket/bt111.png";
  b.overImage = "images/basket/bt222.png";
  b.x = kPanelWidth / 2;
  b.y = top + 385;
  b.label = state.caption(kScreen, 2);
  b.font = state.fontFamily;
  b.fontSize = state.fontSize * 0.8;
  b.labelColor = b.labelOverColor = kYellow;
  b.onRelease = [this] {
    if (actions_.onTerms) actions_.onTerms();
  };
  newImageButton(*panel_, b)->setId("home.menu.disclaimer");
}

void SideMenu::open() {
  raise();
  overlay_.setVisible(true);
  panel_->setVisible(true);
  ctx_.stage.transitions().to(overlay_, {.alpha = 0.4}, kSlideMs);
  ctx_.stage.transitions().to(*panel_, {.x = 0}, kSlideMs);
}

void SideMenu::close() {
  Transitions& t = ctx_.stage.transitions();
  // HomeScreen stays modal for 500 + 250 = 750 ms after this call, so openMenu() refuses until the
  // slide and its hiding are over.
  t.to(overlay_, {.alpha = 0}, kSlideMs, 0, Easing::Linear, [this] { overlay_.setVisible(false); });
  t.to(*panel_, {.x = -kPanelWidth}, kSlideMs, 0, Easing::Linear,
       [this] { panel_->setVisible(false); });
}

// The panel must be raised last; in the other order the overlay would dim it and lie over its
// rows.
void SideMenu::raise() {
  overlay_.toFront();
  view_.toFront(*panel_);
}

}  // namespace velk
