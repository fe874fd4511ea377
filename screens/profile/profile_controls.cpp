/*
 * Builds controls with their looks preset, so that a screen supplies only text, place, id and
 * release handler. The functions share no state: each fills an options record, hands it to a
 * general widget maker and returns the widget, which the caller may go on to change.
 */
#include "screens/profile/profile_controls.h"

#include <utility>

#include "screens/common/widgets.h"

namespace velk {
namespace {
constexpr int kTitleFadeMs = 1000;
}  // namespace

ImageButton* newBackButton(Group& view, const AppState& state, std::function<void()> onRelease,
                           const std::string& id) {
  ButtonOptions back;
  back.defaultImage = "images/home/back.png";
  back.x = 90;
  back.y = state.statusBarHeight + 90;
  back.onRelease = std::move(onRelease);
  ImageButton* made = newImageButton(view, back);
  made->setId(id);
  made->setTurnsWithMirror(true);  // points back, along the reading direction
  return made;
}

Text* newFadingTitle(Group& view, const AppState& state, Transitions& transitions,
                     const std::string& text, double x, double y, const std::string& id) {
  Text* title = newLabel(view, state,
                         {.text = text,
                          .x = x,
                          .y = y,
                          .font = state.fontFamily,
                          .size = state.fontSize,
                          .color = kColour1,
                          .wrapWidth = 0,
                          .id = id});
  // The title starts transparent, or the transition to 1 would have nothing to fade from.
  title->setAlpha(0);
  transitions.to(*title, {.alpha = 1}, kTitleFadeMs);
  return title;
}

// The record is taken by value, so its label and handler can be moved out without touching the
// caller's copy.
ImageButton* newCaptionButton(Group& view, const AppState& state, CaptionButton button) {
  ButtonOptions o;
  // The resting and the pressed image are chosen by the same flag, so both come from the pair of
  // one width.
  o.defaultImage = button.small ? "images/basket/bt111.png" : "images/basket/bt11.png";
  o.overImage = button.small ? "images/basket/bt222.png" : "images/basket/bt22.png";
  o.x = button.x;
  o.y = button.y;
  o.label = std::move(button.label);
  o.font = state.fontFamily;
  o.fontSize = state.fontSize;
  o.onRelease = std::move(button.onRelease);
  ImageButton* made = newImageButton(view, o);
  made->setId(button.id);
  return made;
}

}  // namespace velk
