/*
 * Shows two tappable images over a rain of falling logos, stores the picked image's code in the
 * shared state and moves on to login. Two animations renew themselves: rock starts its next swing
 * when a transition completes, dropLogo its next logo from a timer. Both look at animating_ first,
 * so clearing that flag, as choose and destroy do, ends the chains.
 */
#include "screens/firstrun/gender.h"

#include "screens/common/widgets.h"

namespace velk {

namespace {
constexpr int kCaptionScreen = 23;
constexpr int kIgnoreTapsMs = 1000;
constexpr int kDropEveryMs = 250;
constexpr int kFallMs = 3000;
constexpr int kRockMs = 1500;
}  // namespace

void GenderScreen::create(Group& view) {
  createdAt_ = platform().clock->nowMs();
  const double cx = Stage::kCanvasWidth / 2;

  // Behind the choices: logos falling, turning and fading.
  falling_ = newGroup(view);

  // Laid out upwards from the bottom rule so that the choices clear it on every screen.
  const double bottom = state_.bottomRuleY;
  female_ = newImage(view, "images/general/f.png");
  female_->setPosition(cx, bottom - 1300);
  female_->setId("gender.female");
  female_->setOnTap([this] { return choose("2"); });
  newLabel(view, state_,
           {.text = caption(kCaptionScreen, 1),
            .x = cx,
            .y = bottom - 1080,
            .id = "gender.female.label"});

  male_ = newImage(view, "images/general/m.png");
  male_->setPosition(cx, bottom - 700);
  male_->setId("gender.male");
  male_->setOnTap([this] { return choose("1"); });
  newLabel(
      view, state_,
      {.text = caption(kCaptionScreen, 2), .x = cx, .y = bottom - 480, .id = "gender.male.label"});
  newLabel(view, state_,
           {.text = caption(kCaptionScreen, 3),
            .x = cx,
            .y = bottom - 300,
            .wrapWidth = Stage::kCanvasWidth - 200,
            .id = "gender.hint"});

  rock(female_, 4);
  rock(male_, -4);
  dropLogo();
}

void GenderScreen::dropLogo() {
  if (!animating_) return;
  // Gives x from 80 to 999.
  const double x = 80 + static_cast<double>(random_() % 920);
  Image* logo = newImage(*falling_, "images/general/logo2.png");
  logo->setPosition(x, -100);
  logo->setScale(0.4);
  Ref<Image> ref(logo);
  transitions().to(*logo, {.y = Stage::kCanvasHeight + 100, .rotation = 360, .alpha = 0}, kFallMs,
                   0, Easing::Linear, [ref] {
                     if (ref) ref->removeSelf();
                   });
  // A logo takes 3000 ms to fall and a new one follows every 250 ms, so about 12 are on their way
  // at once.
  later(kDropEveryMs, [this] { dropLogo(); });
}

void GenderScreen::rock(Image* image, double angle) {
  if (!animating_) return;
  Ref<Image> ref(image);
  transitions().to(*image, {.rotation = angle}, kRockMs, 0, Easing::InOutQuad,
                   [this, ref, angle, w = watch()] {
                     // The watch is tested before `this` is used, since the completion may come
                     // after the screen has gone. The angle flips each time: 4, -4, 4.
                     if (!w.expired() && ref) rock(ref.get(), -angle);
                   });
}

void GenderScreen::stopAnimations() {
  animating_ = false;
  falling_->clear();
  transitions().cancel(*female_);
  transitions().cancel(*male_);
}

bool GenderScreen::choose(const char* genderCode) {
  // An early tap still reports itself as handled. At 999 ms it is dropped, at 1000 ms it counts.
  if (platform().clock->nowMs() - createdAt_ < kIgnoreTapsMs) return true;
  if (chosen_) return true;
  chosen_ = true;
  stopAnimations();
  state_.user.gender = genderCode;
  go("login");
  return true;
}

void GenderScreen::destroy() {
  animating_ = false;
  Screen::destroy();
}

}  // namespace velk
