/*
 * Draws a member's profile in one scroll view: a head with photo and buttons, then a panel for
 * each row that applies. show() removes the previous view, then lets the head advance a running y
 * from which the rows continue. The texts come from `viewed` in the app state, which must already
 * hold this member; the id passed in only finds the photo and the gender only picks a placeholder.
 * A photo missing from the cache is not fetched here. The enlarged photo lies beside the page
 * group in the same view, and one is hidden while the other shows.
 */
#include "screens/components/profile_page.h"

#include <algorithm>

#include "core/state.h"
#include "screens/components/member_list.h"
#include "screens/components/photo_cache.h"
#include "screens/components/profile_rows.h"

namespace velk {

ProfilePageStyle ProfilePageStyle::home() {
  return {};
}

ProfilePageStyle ProfilePageStyle::favourites() {
  // Starts from the defaults that home() returns, so a changed default reaches this style too
  // unless it is set below.
  ProfilePageStyle s;
  s.captionScreen = 11;
  s.idPrefix = "fav.profile";
  s.joinDateLine = false;
  s.photoMode = FitMode::Shrink;
  s.enlargeOnTap = false;
  s.placeholder = PhotoPlaceholder::Neutral;
  s.favourite = FavouriteButtons::RemoveOnly;
  s.nameAndDiseasesSingleLine = true;
  // Sideways scrolling serves an enlarged photo wider than the view; this style has no enlarging,
  // so it is off as well.
  s.scrollBothWays = false;
  return s;
}

ProfilePageStyle ProfilePageStyle::messages() {
  ProfilePageStyle s;
  s.captionScreen = 9;
  s.phrases = ProfilePhrases::messages();
  s.idPrefix = "messages.profile";
  s.joinDateLine = false;
  s.placeholder = PhotoPlaceholder::Neutral;
  s.favourite = FavouriteButtons::None;
  s.messageButton = false;
  s.rowPanel = colors::white;
  return s;
}

namespace {

constexpr double kTop = 40;
constexpr double kPhotoBox = 500;
constexpr double kSideButtonOffset =
    390;                      // from the page's centre to the favourite and message buttons
constexpr double kEdge = 60;  // labels and values from the page's edge
constexpr double kRowGap = 12;
constexpr double kRowPadding = 18;
constexpr double kFlagScale = 0.7;
constexpr double kImageGap = 24;
const Color kLabelGrey = Color::rgb255(128, 128, 128);
const Color kJoinRed = Color::rgb255(220, 0, 0);

}  // namespace

ProfilePage::ProfilePage(AppContext& ctx, ProfilePageStyle style, ProfilePageActions actions)
    : ctx_(ctx), style_(std::move(style)), actions_(std::move(actions)) {}

ProfilePage::~ProfilePage() {
  // The tap handlers hold `this`, so the objects that carry them must go before the page does.
  remove();
}

void ProfilePage::show(Group& parent, const CanvasRect& area, const std::string& memberId,
                       Gender gender) {
  remove();
  ScrollOptions o;
  // The view is placed by its centre: an area at x 20 with width 600 gives 320.
  o.x = area.x + area.w / 2;
  o.y = area.y + area.h / 2;
  o.width = area.w;
  o.height = area.h;
  o.horizontalScrollDisabled = !style_.scrollBothWays;
  ScrollView* view = newScrollView(parent, o);
  view->setId(style_.idPrefix);
  view_ = view;
  // Head and rows share this group so that enlarging the photo can hide them in one step without
  // hiding the view.
  Group* page = newGroup(view->content());
  page_ = page;

  double y = kTop;
  drawHead(*page, y, memberId, gender);
  drawRows(*page, y);
}

void ProfilePage::drawHead(Group& page, double& y, const std::string& memberId, Gender gender) {
  const AppState& state = ctx_.state;
  const ViewedMember& v = state.viewed;
  const double w = view_->width();
  const double cx = w / 2;
  auto id = [this](const char* part) { return style_.idPrefix + "." + part; };

  if (style_.joinDateLine) {
    TextOptions t;
    t.text = state.caption(style_.captionScreen, 95) + " " + v.joinDate;
    t.x = cx;
    t.y = y + 30;
    t.font = state.fontFamily;
    t.fontSize = state.fontSize * 0.8;
    t.rightToLeft = state.rightToLeftLayout();
    t.color = kJoinRed;
    newText(page, t)->setId(id("joined"));
    y += 80;
  }

  // Spacing follows the full 500-unit box, whatever the photo's real size, so the rows start at
  // the same height for every photo. Without the join line y is 40, the photo's centre 310 and the
  // y after it 590; the join line adds 80 to each.
  const double photoY = y + kPhotoBox / 2 + 20;
  auto photo = cachedMemberPhoto(ctx_, memberId);
  if (photo) {
    photoPath_ = photo->logical;
    PhotoSize size =
        fitToBox(photo->naturalWidth, photo->naturalHeight, kPhotoBox, kPhotoBox, style_.photoMode);
    // The white mounts are drawn before the image so that they lie under it, reaching 20 and 8
    // units past it on each side.
    newRoundedRect(page, cx, photoY, size.width + 40, size.height + 40, 30)
        ->setFillColor(colors::white);
    newRect(page, cx, photoY, size.width + 16, size.height + 16)->setFillColor(colors::white);
    Image* image = newImage(page, photoPath_, size.width, size.height);
    image->setPosition(cx, photoY);
    image->setId(id("photo"));
    if (style_.enlargeOnTap) {
      image->setOnTap([this] {
        showEnlarged();
        return true;
      });
    }
  } else {
    // remove() leaves the path of the previous member's photo in place, so it is cleared here; an
    // empty path also makes showEnlarged() do nothing.
    photoPath_.clear();
    const std::string placeholder = style_.placeholder == PhotoPlaceholder::Neutral
                                        ? "images/general/user.png"
                                    : gender == Gender::Female ? "images/general/user2.png"
                                                               : "images/general/user1.png";
    Image* image = newImage(page, placeholder);
    image->setPosition(cx, photoY);
    image->setId(id("photo"));
  }

  auto sideButton = [&](const std::string& image, double x, const std::string& name,
                        std::function<void()> onTap) {
    Image* button = newImage(page, image);
    button->setPosition(x, photoY);
    button->setId(id(name.c_str()));
    button->setOnTap([onTap = std::move(onTap)] {
      if (onTap) onTap();
      return true;
    });
    return button;
  };
  const bool liked = v.likedByMe == "1";
  if (style_.favourite != FavouriteButtons::None) {
    // Both buttons sit on the same spot and exactly one is visible. Under ByDidILike, "1" shows
    // the remove button and any other value the add button; under RemoveOnly the add button never
    // shows.
    const bool showAdd = style_.favourite == FavouriteButtons::ByDidILike && !liked;
    addButton_ = sideButton("images/general/fav1.png", cx - kSideButtonOffset, "fav.add", [this] {
      if (actions_.onFavourite) actions_.onFavourite(true);
    });
    removeButton_ =
        sideButton("images/general/fav2.png", cx - kSideButtonOffset, "fav.remove", [this] {
          if (actions_.onFavourite) actions_.onFavourite(false);
        });
    addButton_->setVisible(showAdd);
    removeButton_->setVisible(!showAdd);
  }
  if (style_.messageButton) {
    DisplayObject* message =
        sideButton("images/contactus/3.png", cx + kSideButtonOffset, "message", [this] {
          if (actions_.onMessage) actions_.onMessage();
        });
    // Only an exact "0" hides the button, so an empty value leaves it visible.
    message->setVisible(v.allowsMessages != "0");
  }
  y = photoY + kPhotoBox / 2 + 30;
  if (v.vip == "1") {
    Image* vip = newImage(page, "images/general/vip.png");
    vip->setPosition(cx, y + 40);
    vip->setId(id("vip"));
    y += 100;
  }
}

void ProfilePage::drawRows(Group& page, double y) {
  const AppState& state = ctx_.state;
  const ViewedMember& v = state.viewed;
  const double w = view_->width();
  const bool rtl = state.rightToLeftLayout();  // the text's direction; the screen is mirrored
  const double edgeX = kEdge;
  const double anchor = 0;
  const ProfilePhrases& p = style_.phrases;
  const std::string& yes = state.caption(style_.captionScreen, p.yes);
  const std::string& no = state.caption(style_.captionScreen, p.no);

  for (const ProfileRow& row : profileRows()) {
    if (!profileRowShown(row, v)) continue;
    const std::string rowId = style_.idPrefix + ".row." + std::to_string(row.number);
    Group* group = newGroup(page);
    group->setId(rowId);
    // The panel comes first to lie behind the row's texts; its height of 10 is provisional until
    // the contents have been measured.
    Rect* panel = newRect(*group, w / 2, 0, w - 40, 10);
    panel->setFillColor(style_.rowPanel);

    TextOptions label;
    label.text = state.caption(style_.captionScreen, p.labelBase + row.number);
    label.x = edgeX;
    label.font = state.fontFamily;
    label.fontSize = state.fontSize * 0.85;
    label.rightToLeft = rtl;
    label.color = kLabelGrey;
    Text* labelText = newText(*group, label);
    labelText->setId(rowId + ".label");
    labelText->setAnchor(anchor, 0);
    TextOptions colon = label;
    colon.text = ":";
    Text* colonText = newText(*group, colon);
    colonText->setId(rowId + ".colon");
    colonText->setAnchor(0.5, 0);
    // The colon stands at the middle of the line, or just past a label that reaches it.
    constexpr double kColonGap = 12;
    const double pastLabel = labelText->width() + kColonGap + colonText->width() / 2;
    // With w 1000 the middle is 500. A label 470 wide with a colon 10 wide gives 60 + 470 + 12 + 5
    // = 547, so the colon moves there; a label 200 wide gives 277 and the colon stays at 500.
    colonText->setX(std::max(w / 2, edgeX + pastLabel));
    const double labelH = labelText->height();
    const double valueTop = labelH + 8;

    bool wrapped = row.kind == RowKind::Wrapped;
    // Rows 1 and 29 lose their wrapping before the text is cut, because the cut below depends on
    // it.
    if (style_.nameAndDiseasesSingleLine && (row.number == 1 || row.number == 29)) wrapped = false;
    TextOptions value;
    value.text = profileRowValue(row, v, yes, no);
    value.font = state.fontFamily;
    value.fontSize = state.fontSize;
    value.rightToLeft = rtl;
    value.color = kColour1;
    if (row.number == 51) value.color = favouriteColour(v.favouriteColour).value_or(kColour1);
    Text* valueText = nullptr;
    // A value is laid out no further than one screen's height (one line's width when not
    // wrapped): what lies beyond could not be shown without scrolling past the whole page.
    value.text = wrapped
                     ? cutToShownBound(value.text, w - 100, Stage::kCanvasHeight, value.fontSize)
                     : cutToShownBound(value.text, Stage::kCanvasWidth, 0, value.fontSize);
    if (wrapped) {
      value.width = w - 100;
      value.align = TextAlign::Center;
      value.x = w / 2;
      value.y = valueTop;
      valueText = newText(*group, value);
      valueText->setAnchor(0.5, 0);
    } else {
      value.x = edgeX;
      value.y = valueTop;
      valueText = newText(*group, value);
      valueText->setAnchor(anchor, 0);
    }
    valueText->setId(rowId + ".value");
    // An empty value still keeps the height of a line: at font size 40 at least 48.
    double valueH = std::max(valueText->height(), value.fontSize * 1.2);

    const std::string imagePath = profileRowImage(row, v);
    if (!imagePath.empty()) {
      Image* image = newImage(*group, imagePath);
      image->setId(rowId + ".image");
      // The scale is set before the size is read, since the offset and the row height below use
      // the scaled size.
      if (row.image == RowImage::Flag) image->setScale(kFlagScale);
      const double imageW = image->width() * image->xScale();
      const double valueW = wrapped ? 0 : valueText->width();
      // The offset leads to the image's centre. A value 120 wide and an image 70 wide after
      // scaling give 120 + 24 + 35 = 179, which leaves 24 units between them. A wrapped value is
      // centred, so it counts as 0 and the image stands at the edge.
      const double offset = valueW + kImageGap + imageW / 2;
      image->setPosition(edgeX + offset, valueTop + valueH / 2);
      valueH = std::max(valueH, image->height() * image->yScale());
    }

    // The group's origin is the label's top, one padding below the panel's top. With valueTop 48
    // and valueH 50, rowH is 134 and the panel's centre 49, so it spans -18 to 116; placing the
    // group at y + 18 puts the panel's top exactly at y, and the next row starts at y + 146.
    const double rowH = valueTop + valueH + 2 * kRowPadding;
    panel->setSize(w - 40, rowH);
    panel->setY(rowH / 2 - kRowPadding);
    group->setPosition(0, y + kRowPadding);
    y += rowH + kRowGap;
  }
}

void ProfilePage::showEnlarged() {
  if (!view_ || !page_ || photoPath_.empty()) return;
  // Resolved again for the natural size, as only the path was kept when the head was drawn.
  AssetRef photo = resolveAsset(ctx_.platform, photoPath_);
  const double viewW = view_->width();
  double w = photo.naturalWidth;
  double h = photo.naturalHeight;
  double x = viewW / 2;
  // In a view 1000 wide, a photo 1600 wide keeps its size with its centre at 800; one of 600 by
  // 900 grows to 1000 by 1500; one of 850 stays as it is, centred. A width of 0 skips the
  // division.
  if (w > viewW) {
    x = w / 2;  // natural size from the left edge; the view scrolls sideways to the rest
  } else if (w < 0.8 * viewW && w > 0) {
    h = h * viewW / w;
    w = viewW;
  }
  Image* big = newImage(view_->content(), photoPath_, w, h);
  big->setPosition(x, h / 2);
  big->setId(style_.idPrefix + ".enlarged");
  big->setOnTap([this] {
    closeEnlarged();
    return true;
  });
  enlarged_ = big;
  page_->setVisible(false);
  // The page may have been scrolled down when the photo was tapped, while the enlarged photo
  // starts at the top.
  view_->scrollToPosition(0, 0);
}

void ProfilePage::closeEnlarged() {
  // With nothing enlarged this only shows the page and scrolls to the top.
  if (enlarged_) enlarged_->removeSelf();
  enlarged_.reset();
  if (page_) page_->setVisible(true);
  if (view_) view_->scrollToPosition(0, 0);
}

void ProfilePage::remove() {
  // Removing the view takes its children along; the references are then cleared so that later
  // calls to setVisible(), hideFavouriteButtons() or remove() itself find nothing to act on.
  if (view_) view_->removeSelf();
  view_.reset();
  page_.reset();
  enlarged_.reset();
  addButton_.reset();
  removeButton_.reset();
}

void ProfilePage::setVisible(bool visible) {
  if (view_) view_->setVisible(visible);
}

void ProfilePage::hideFavouriteButtons() {
  if (addButton_) addButton_->setVisible(false);
  if (removeButton_) removeButton_->setVisible(false);
}

}  // namespace velk
