/*
 * Builds a scrolling list of member cards and completes it as photos arrive. show() drops the
 * earlier list, stores the entries and has drawCard() lay out a card for each one it admits;
 * drawPhoto() then draws a cached picture at once or starts a download that ends in
 * drawDownloaded(). An entry's index links the parts: `cards_`, the part ids and the tap and photo
 * callbacks all rely on it. remove() renews the lifetime, so photo work begun for one list cannot
 * draw into the next.
 */
#include "screens/components/member_cards.h"

#include <algorithm>

#include "core/state.h"
#include "core/web_service.h"
#include "screens/components/local_time.h"
#include "screens/components/name_cut.h"
#include "screens/components/photo_cache.h"

namespace velk {

CardStyle CardStyle::home() {
  return {};
}

CardStyle CardStyle::favourites() {
  CardStyle s;
  s.captionScreen = 11;
  s.idPrefix = "fav.card";
  // Under the 800 at which drawCard() changes to its tall layout. The short layout has no place
  // for the gender icon, the block button or the button captions.
  s.height = 450;
  s.tintGender2 = false;
  s.skipOwnEntry = false;
  s.photoMode = FitMode::Shrink;
  s.cachedBoxW = s.cachedBoxH = 300;
  s.downloadedBoxW = s.downloadedBoxH = 300;
  s.placeholders = CardPlaceholders::Favourites;
  s.framesOnFailure = true;
  s.photoOpensProfile = false;
  s.refreshCachedPhotos = false;
  s.downloadDelayMs = 0;
  s.idWhenNameEmpty = false;
  s.flagsBelowPhoto = true;
  s.notesAndDistance = false;
  s.genderIcon = false;
  s.blockButton = false;
  s.buttonCaptions = false;
  // Zero switches the limit off in show().
  s.maxCards = 0;  // every favourite the member chose
  return s;
}

namespace {

constexpr double kCardWidth = 1040;
constexpr double kPhotoX = 215;   // centre of the photo column, from the card's left edge
constexpr double kMiddleX = 600;  // centre of the middle column
constexpr double kButtonX = 945;  // centre of the button column
constexpr double kNameWidth = 240;
constexpr double kNotesW = 350, kNotesH = 300;
constexpr double kFlagScale = 0.7;
const Color kOnline = Color::rgb255(0, 200, 0);
const Color kRed = Color::rgb255(220, 0, 0);
const Color kFrameLine = Color::rgb255(215, 215, 215);

}  // namespace

MemberCards::MemberCards(AppContext& ctx, CardStyle style, CardActions actions)
    : ctx_(ctx), style_(std::move(style)), actions_(std::move(actions)) {}

// Takes the list off the screen and expires the watches of pending photo work, whose callbacks
// hold `this`.
MemberCards::~MemberCards() {
  remove();
}

void MemberCards::show(Group& parent, const CanvasRect& area,
                       std::vector<MemberListEntry> entries) {
  // This must come before the new entries are stored: a late photo of the old list would otherwise
  // be drawn on the new card with the same index.
  remove();
  entries_ = std::move(entries);
  ScrollOptions o;
  // The area is given by its top left corner, the view by its centre: x = 0 with a width of 1000
  // gives 500.
  o.x = area.x + area.w / 2;
  o.y = area.y + area.h / 2;
  o.width = area.w;
  o.height = area.h;
  o.horizontalScrollDisabled = true;
  ScrollView* view = newScrollView(parent, o);
  // With the prefix "fav.card" the view is "fav.cards", while a card is "fav.card.42", so the two
  // cannot be confused.
  view->setId(style_.idPrefix + "s");
  view_ = view;

  // One slot for each entry, including those that get no card, so that an index means the same
  // member in `entries_` and `cards_`.
  cards_.assign(entries_.size(), Ref<Group>());
  double top = style_.gap;
  std::size_t built = 0;
  // The limit counts cards drawn, not entries visited: with a limit of 2 and the member's own
  // entry first, the second and third entries are shown.
  for (std::size_t i = 0; i < entries_.size() && (style_.maxCards == 0 || built < style_.maxCards);
       ++i) {
    // Skipping happens before `built` and `top` move on, so the entry leaves no hole in the list.
    if (style_.skipOwnEntry && sameNumber(entries_[i].id, ctx_.state.user.id)) {
      continue;
    }
    ++built;
    drawCard(view->content(), i, top);
    // With a height of 450 and a gap of 10, the cards start at 10, 470 and 930.
    top += style_.height + style_.gap;
  }
}

// May be called when nothing is shown. `entries_` stays until the next show(), so code that holds
// an index must also ask cardGroup() whether the card still exists.
void MemberCards::remove() {
  life_.renew();
  if (view_) view_->removeSelf();
  view_.reset();
  cards_.clear();
}

void MemberCards::setVisible(bool visible) {
  if (view_) view_->setVisible(visible);
}

// False also when there is no list at all.
bool MemberCards::isVisible() const {
  return view_ && view_->isVisible();
}

// Goes on after the first match, so a member listed twice loses the button on both cards. Only the
// button and its caption are hidden; the rest of the card keeps its place. The id is compared as
// exact text.
void MemberCards::hideBlockButton(const std::string& memberId) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id != memberId) continue;
    if (Group* card = cardGroup(i)) {
      // No pointers to the parts are kept, so they are found among the card's children by the ids
      // that drawCard() gave them.
      for (std::size_t c = 0; c < card->numChildren(); ++c) {
        DisplayObject* child = card->child(c);
        if (child->id() == partId(i, "block") || child->id() == partId(i, "block.caption")) {
          child->setVisible(false);
        }
      }
    }
  }
}

// Null for an index out of range, after remove(), and for an entry that was skipped or lies beyond
// the limit. Callers have to test for it.
Group* MemberCards::cardGroup(std::size_t index) const {
  return index < cards_.size() ? cards_[index].get() : nullptr;
}

// For member 42 and the prefix "fav.card", the part "name" gives "fav.card.42.name", and an empty
// part gives the card's own id, "fav.card.42". The index must be within `entries_`.
std::string MemberCards::partId(std::size_t index, const char* part) const {
  std::string id = style_.idPrefix + "." + entries_[index].id;
  if (*part) id += std::string(".") + part;
  return id;
}

void MemberCards::drawCard(Group& content, std::size_t index, double top) {
  const AppState& state = ctx_.state;
  const MemberListEntry& e = entries_[index];
  const int screen = style_.captionScreen;
  auto caption = [&](int phrase) -> const std::string& { return state.caption(screen, phrase); };
  const bool rtl = state.rightToLeftLayout();
  const double h = style_.height;

  // All positions below are relative to this group, so `top` is used only once.
  Group* card = newGroup(content);
  card->setId(partId(index, ""));
  card->setPosition((velk::Stage::kCanvasWidth - kCardWidth) / 2, top);
  // Stored before the contents are drawn, because drawPhoto() looks the card up through `cards_`
  // and draws nothing if it is not there.
  cards_[index] = card;
  // The panel is added first so that it lies behind the other parts.
  Rect* panel = newRect(*card, kCardWidth / 2, h / 2, kCardWidth, h);
  panel->setFillColor(cardColour(e));
  panel->setStrokeColor(kFrameLine);
  panel->setStrokeWidth(2);
  panel->setId(partId(index, "panel"));

  // Makes one centred line in the language's font. An empty `part` leaves the text without an id;
  // the returned text lets the notes change their wrapping and anchor.
  auto label = [&](const std::string& text, double x, double y, double size, const Color& color,
                   const char* part) {
    TextOptions t;
    t.text = text;
    t.x = x;
    t.y = y;
    t.font = state.fontFamily;
    t.fontSize = size;
    t.align = TextAlign::Center;
    t.rightToLeft = rtl;
    t.color = color;
    Text* out = newText(*card, t);
    if (*part) out->setId(partId(index, part));
    return out;
  };
  const double lineSize = state.fontSize * 0.85;

  // The photo column.
  const bool tall = h >= 800;
  // A short card stacks name, framed photo and flags without overlap: the name's line ends
  // above the frame (the photo box plus 20 on each side), the flags start below it.
  const double nameY = tall ? 55 : 30;
  // In the short card a photo box of 300 with 20 around it reaches from 232 - 170 = 62 down to
  // 402, clear of the name at 30.
  const double photoY = tall ? 420 : 232;
  std::string name = e.name;
  if (name.empty() && style_.idWhenNameEmpty) name = "ID. " + e.id;
  const TextMetrics& metrics = *ctx_.platform.textMetrics;
  // Only what one line of the column could show is measured.
  name = cutNameToWidth(cutToShownBound(name, kNameWidth, 0, lineSize), kNameWidth,
                        [&](const std::string& text) {
                          return metrics.measure(text, state.fontFamily, lineSize, 0).width;
                        });
  label(name, kPhotoX, nameY, lineSize, colors::black, "name");
  // A cached photo is added now, a downloaded one only when it arrives, after all the other parts
  // of the card.
  drawPhoto(index, kPhotoX, photoY);
  if (showsOnline(e)) {
    Circle* online = newCircle(*card, 45, tall ? 110 : 70, 18);
    online->setFillColor(kOnline);
    online->setId(partId(index, "online"));
  }
  // Measured from the photo box, not from the photo, so the flags stay put whatever picture
  // arrives. For favourites this is 232 + 150 + 40 = 422 in a card of 450.
  const double flagsY = style_.flagsBelowPhoto ? photoY + style_.cachedBoxH / 2 + 40 : h - 110;
  Image* citizenship = newImage(*card, "images/flagss/" + e.citizenshipFlag + ".png");
  citizenship->setScale(kFlagScale);
  citizenship->setPosition(kPhotoX - 80, flagsY);
  citizenship->setId(partId(index, "citizenship"));
  Image* country = newImage(*card, "images/flagss/" + e.countryFlag + ".png");
  country->setScale(kFlagScale);
  country->setPosition(kPhotoX + 80, flagsY);
  country->setId(partId(index, "country"));

  // The middle column.
  const double lineStep = tall ? 80 : 70;
  double y = tall ? 70 : 60;
  label(e.maritalStatusText, kMiddleX, y, lineSize, kColour1, "marital");
  y += lineStep;
  label(ageText(e.birthYear, currentYear(*ctx_.platform.clock), caption(15), caption(23)), kMiddleX,
        y, lineSize, kColour1, "age");
  y += lineStep;
  label(shownNumber(e.heightCm) + " " + caption(16), kMiddleX, y, lineSize, kColour1, "height");
  y += lineStep;
  label(shownNumber(e.weightKg) + " " + caption(17), kMiddleX, y, lineSize, kColour1, "weight");
  y += lineStep;
  // The line is filled for the other members too, so the middle column has five lines on every
  // card.
  label(e.gender == Gender::Female ? e.hijabText : "**********", kMiddleX, y, lineSize, kColour1,
        "hijab");
  if (style_.notesAndDistance) {
    // In a tall card the fifth line is at 70 + 4 * 80 = 390 and the notes start half a step lower,
    // at 430. Their box of 300 ends at 730, and the distance line, at h - 70, is never above that.
    const double notesSize = state.fontSize * 0.65;
    const std::string notes =
        fitTextToBox(metrics, e.notes, state.fontFamily, notesSize, kNotesW, kNotesH);
    Text* text = label(notes, kMiddleX, y + lineStep / 2, notesSize, colors::black, "notes");
    text->setWrapWidth(kNotesW);
    // Hangs the text from its top edge, so short and long notes start at the same height and grow
    // downwards.
    text->setAnchor(0.5, 0);
    label(distanceText(e, !state.user.id.empty()) + " " + caption(89), kMiddleX, h - 70, lineSize,
          colors::black, "distance");
  }
  if (e.vip) {
    Image* vip = newImage(*card, "images/general/vip.png");
    // Between the notes and the buttons, small enough to touch neither.
    vip->setScale(0.7);
    vip->setPosition(kButtonX - 112, h / 2);
    vip->setId(partId(index, "vip"));
  }

  // The button column.
  using Action = std::function<void(const MemberListEntry&)> CardActions::*;
  // Takes a pointer to a member of CardActions, so the handler is looked up in `actions_` at the
  // moment of the tap. Where none is set, the tap does nothing but still counts as handled.
  auto button = [&](const std::string& image, double by, const char* part, Action action) {
    Image* b = newImage(*card, image);
    b->setPosition(kButtonX, by);
    b->setId(partId(index, part));
    b->setOnTap([this, index, action] {
      if (actions_.*action && index < entries_.size()) {
        // A copy: the action may replace the list.
        MemberListEntry copy = entries_[index];
        (actions_.*action)(copy);
      }
      return true;
    });
    return b;
  };
  const bool messages = e.allowsMessages;
  if (tall) {
    if (style_.genderIcon) {
      Image* icon = newImage(
          *card, e.gender == Gender::Female ? "images/home/female.png" : "images/home/male.png");
      icon->setPosition(kButtonX, 110);
      icon->setId(partId(index, "gender"));
    }
    // The button is made and then hidden for a member who takes no messages; the others in this
    // layout keep their fixed heights.
    button("images/contactus/3.png", 320, "message", &CardActions::onMessage)->setVisible(messages);
    if (style_.buttonCaptions) label(caption(93), kButtonX, 410, lineSize * 0.8, colors::black, "");
    if (style_.blockButton) {
      // The parts "block" and "block.caption" are the names hideBlockButton() searches for, so
      // they have to change together.
      button("images/messeges/block2.png", 550, "block", &CardActions::onBlock);
      if (style_.buttonCaptions) {
        label(caption(104), kButtonX, 640, lineSize * 0.8, kRed, "block.caption");
      }
    }
    button("images/contactus/5.png", 780, "profile", &CardActions::onProfile);
    if (style_.buttonCaptions) label(caption(94), kButtonX, 870, lineSize * 0.8, colors::black, "");
  } else {
    // At a height of 450 the two buttons sit at 135 and 315; without messages the profile button
    // alone sits at 225.
    button("images/contactus/3.png", h * 0.3, "message", &CardActions::onMessage)
        ->setVisible(messages);
    // Alone in its column, the profile button moves to the card's mid-height.
    button("images/contactus/5.png", messages ? h * 0.7 : h / 2, "profile",
           &CardActions::onProfile);
  }
}

// Draws a cached photo at once; otherwise the place stays empty until the download reports a photo
// or a failure. The position is passed along to the callback, so the late picture lands where the
// cached one would have been.
void MemberCards::drawPhoto(std::size_t index, double x, double y) {
  Group* card = cardGroup(index);
  if (!card) return;
  // A copy, because the timers below use the id later, when `entries_` may hold another list.
  const std::string id = entries_[index].id;
  if (auto photo = cachedMemberPhoto(ctx_, id)) {
    PhotoSize size = fitToBox(photo->naturalWidth, photo->naturalHeight, style_.cachedBoxW,
                              style_.cachedBoxH, style_.photoMode);
    drawPhotoImage(*card, index, photo->logical, size, x, y, true, style_.photoOpensProfile);
    // The style is tested first, so a list that does not refresh never calls takePhotoRefresh().
    // No callback is passed to the refresh, and the card keeps the picture just drawn.
    if (style_.refreshCachedPhotos && takePhotoRefresh(ctx_.state)) {
      startWatchedTimer(*ctx_.platform.clock, life_.watch(), style_.downloadDelayMs,
                        [this, id] { refreshMemberPhoto(ctx_, id); });
    }
    return;
  }
  // Even a delay of 0 goes through the timer, so show() finishes laying out the cards before a
  // download starts. The timer and the download each get a watch, since the list may be removed
  // during either wait.
  startWatchedTimer(
      *ctx_.platform.clock, life_.watch(), style_.downloadDelayMs, [this, index, id, x, y] {
        fetchMemberPhoto(
            ctx_, life_.watch(), id,
            [this, index, x, y](PhotoDownload outcome, const std::optional<AssetRef>& photo) {
              drawDownloaded(index, x, y, outcome, photo);
            });
      });
}

void MemberCards::drawDownloaded(std::size_t index, double x, double y, PhotoDownload outcome,
                                 const std::optional<AssetRef>& photo) {
  Group* card = cardGroup(index);
  // The member may have left the screen, or the list may be gone.
  if (!card || !view_) return;
  // A stored outcome that brings no photo is treated like a missing one and gets a placeholder.
  if (outcome == PhotoDownload::Stored && photo) {
    PhotoSize size = fitToBox(photo->naturalWidth, photo->naturalHeight, style_.downloadedBoxW,
                              style_.downloadedBoxH, style_.photoMode);
    drawPhotoImage(*card, index, photo->logical, size, x, y, true, style_.photoOpensProfile);
    return;
  }
  const std::string placeholder = placeholderFor(entries_[index], outcome);
  AssetRef asset = resolveAsset(ctx_.platform, placeholder);
  // Only a failed download can go without frames, and only if the style says so.
  const bool frames = outcome != PhotoDownload::Failed || style_.framesOnFailure;
  // A placeholder is drawn at its natural size, not fitted to the photo box, and a tap on it does
  // not open the profile.
  drawPhotoImage(*card, index, placeholder, {asset.naturalWidth, asset.naturalHeight}, x, y, frames,
                 false);
}

// A failed download gives the neutral picture before style or gender is looked at. After that the
// styles differ: for an unstated gender, Home uses the same picture as for Male, while the
// favourites fall through to the neutral one.
std::string MemberCards::placeholderFor(const MemberListEntry& e, PhotoDownload outcome) const {
  if (outcome == PhotoDownload::Failed) return "images/general/user.png";
  if (style_.placeholders == CardPlaceholders::Home) {
    return e.gender == Gender::Unstated || e.gender == Gender::Male ? "images/general/user1.png"
                                                                    : "images/general/user2.png";
  }
  if (e.gender == Gender::Male) return "images/general/male.png";
  if (e.gender == Gender::Female) {
    return e.hijabCode == 2 ? "images/general/female1.png" : "images/general/female2.png";
  }
  return "images/general/user.png";
}

void MemberCards::drawPhotoImage(Group& card, std::size_t index, const std::string& path,
                                 PhotoSize size, double x, double y, bool frames,
                                 bool opensProfile) {
  // Both frames are added before the image so that they lie behind it. Around a photo of 300 x 200
  // the rounded one measures 340 x 240 and the square one 316 x 216, which leaves borders of 20
  // and 8 on each side.
  if (frames) {
    // A rounded frame and a square one, in the card's colour.
    const Color tint = cardColour(entries_[index]);
    Rect* rounded = newRoundedRect(card, x, y, size.width + 40, size.height + 40, 24);
    rounded->setFillColor(tint);
    rounded->setStrokeColor(kFrameLine);
    rounded->setStrokeWidth(3);
    Rect* square = newRect(card, x, y, size.width + 16, size.height + 16);
    square->setFillColor(tint);
    square->setStrokeColor(kFrameLine);
    square->setStrokeWidth(2);
  }
  Image* image = newImage(card, path, size.width, size.height);
  image->setPosition(x, y);
  image->setId(partId(index, "photo"));
  if (!opensProfile) return;
  image->setOnTap([this, index] {
    if (actions_.onProfile && index < entries_.size()) {
      // Copied as for the buttons, since the handler may call show() and replace `entries_` while
      // it still reads the entry.
      MemberListEntry copy = entries_[index];
      actions_.onProfile(copy);
    }
    return true;
  });
}

// The panel and the photo frames both take their colour from here, so a frame blends into its
// card.
Color MemberCards::cardColour(const MemberListEntry& e) const {
  return style_.tintGender2 && e.gender == Gender::Female ? kColourCard2 : kColourCard;
}

}  // namespace velk
