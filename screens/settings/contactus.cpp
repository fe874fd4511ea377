/*
 * Builds the contact screen and answers its taps. The icon and label of an entry share one action,
 * which switches on the entry's number. The actions read the addresses from the state at the tap,
 * not when the screen opens. The web and WhatsApp entries end in openLink, while the mail entry
 * asks the platform for a form and falls back to an alert.
 */
#include "screens/settings/contactus.h"

#include "screens/common/widgets.h"
#include "screens/settings/contact_links.h"
#include "shared/settings.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 5;
constexpr double kLogoY = 330;
constexpr double kPanelTop = 640;
constexpr double kEntryHeight = 200;
constexpr double kIconSize = 120;
constexpr double kPanelMargin = 70;
constexpr int kLogoGrowMs = 500;
constexpr int kBackFadeMs = 500;
// Entries count from 1, so index 0 is only a filler.
constexpr int kLabelPhrase[] = {0, 10, 11, 12, 9};  // by entry number
}  // namespace

void ContactScreen::create(Group& view) {
  const double cx = Stage::kCanvasWidth / 2;

  newStatusStrip(view, state_);
  Image* logo = newImage(view, "images/general/logo2.png");
  logo->setPosition(cx, state_.statusBarHeight + kLogoY);
  logo->setId("contactus.logo");
  transitions().from(*logo, {.xScale = 0.1, .yScale = 0.1}, kLogoGrowMs);

  Image* back = newImage(view, "images/home/back.png");
  back->setTurnsWithMirror(true);  // points back, along the reading direction
  back->setPosition(80, state_.statusBarHeight + 80);
  back->setId("contactus.back");
  back->setOnTap([this] {
    go("home");
    return true;
  });
  transitions().from(*back, {.alpha = 0}, kBackFadeMs);

  const double panelTop = state_.statusBarHeight + kPanelTop;
  // Four rows of 200 with 30 above and below make 860. The frame is placed by its centre, hence
  // the half height added to panelTop.
  const double panelHeight = 4 * kEntryHeight + 60;
  Rect* frame = newRoundedRect(view, cx, panelTop + panelHeight / 2,
                               Stage::kCanvasWidth - 2 * kPanelMargin, panelHeight, 30);
  frame->setFillColor(kColourTint);
  frame->setStrokeColor(kColour1);
  frame->setStrokeWidth(4);
  frame->setId("contactus.panel");
  for (int entry = 1; entry <= 4; ++entry) {
    // Centres the entry in its row: the first lies 130 below the panel's top, the last 730.
    addEntry(view, entry, panelTop + 30 + kEntryHeight * (entry - 0.5));
  }
}

// The icon, then the label, then the tap marker, in the reading direction of the language.
void ContactScreen::addEntry(Group& panel, int entry, double y) {
  const double iconX = 200;
  // Half the icon's 120 and a gap of 40 past its centre at 200 give 300.
  const double labelX = iconX + kIconSize / 2 + 40;
  // The number is captured by value, because a tap comes after addEntry has returned.
  auto action = [this, entry] {
    switch (entry) {
      case 1:
        openWebPage();
        break;
      case 2:
        askWhatsAppChat();
        break;
      case 3:
        openMailForm();
        break;
      default:
        shareByWhatsApp();
        break;
    }
    return true;
  };
  const std::string id = "contactus.entry." + std::to_string(entry);
  Image* icon =
      newImage(panel, "images/contactus/" + std::to_string(entry) + ".png", kIconSize, kIconSize);
  icon->setPosition(iconX, y);
  icon->setId(id);
  icon->setOnTap(action);

  Text* label = newLabel(panel, state_,
                         {.text = caption(kCaptionScreen, kLabelPhrase[entry]),
                          .x = labelX,
                          .y = y,
                          .color = kColour1,
                          .id = id + ".label"});
  // With the anchor at the left edge labelX is where the text begins, which the marker's position
  // below relies on.
  label->setAnchor(0, 0.5);
  label->setPosition(labelX, y);
  label->setOnTap(action);

  Image* marker = newImage(panel, "images/general/tap.png");
  // The marker points along the reading direction, so it turns with a mirrored screen.
  marker->setAnchor(0, 0.5);
  marker->setTurnsWithMirror(true);
  // Taken from the label's real width, so the marker follows a caption of any length.
  const double markerX = labelX + label->width() + 30;
  marker->setPosition(markerX, y);
  marker->setId(id + ".tap");
}

void ContactScreen::openWebPage() {
  openLink(supportWebLink(state_.support.webLink));
}

void ContactScreen::askWhatsAppChat() {
  alert(caption(kCaptionScreen, 1), caption(kCaptionScreen, 2) + " " + state_.support.phone,
        {caption(kCaptionScreen, 4), caption(kCaptionScreen, 3)}, [this](int button) {
          // Button 0 is the first caption listed, phrase 4; any other index leaves the screen as
          // it was.
          if (button != 0) return;
          openLink(whatsAppChatLink(ctx_.settings.link("whatsAppBase"), state_.support.phone));
        });
}

void ContactScreen::openMailForm() {
  // An address that is not one plain address cannot fill the form: the member learns that
  // mail is not possible, as on a device without a mail account.
  if (isPlainMailAddress(state_.support.email) &&
      platform().system->showMailForm(state_.support.email, "", "")) {
    return;
  }
  // Reached in two cases: the address was refused, and then no form is asked for, or showMailForm
  // returned false.
  alert(caption(kCaptionScreen, 1), caption(kCaptionScreen, 7), {caption(kCaptionScreen, 8)});
}

void ContactScreen::shareByWhatsApp() {
  // An empty appShareUrl still gives a link, since whatsAppShareLink refuses only a bad base.
  openLink(whatsAppShareLink(ctx_.settings.link("whatsAppBase"), state_.appShareUrl));
}

void ContactScreen::openLink(const std::optional<std::string>& link) {
  // A refused address ends here silently, without a message to the member.
  if (link) platform().system->openUrl(*link);
}

}  // namespace velk
