#pragma once
// `gender`: the member picks the female or the male image (captions of screen 23); the code
// goes into the member's gender for the device sign-in. Taps in the first second are ignored.
#include <random>

#include "screens/common/screen.h"

namespace velk {

class GenderScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;
  void destroy() override;

 private:
  void dropLogo();
  void rock(Image* image, double angle);
  void stopAnimations();
  bool choose(const char* genderCode);

  Group* falling_ = nullptr;
  Image* female_ = nullptr;
  Image* male_ = nullptr;
  std::int64_t createdAt_ = 0;
  bool chosen_ = false;
  bool animating_ = true;
  // Fixed seed: the animation needs variety, not unpredictability.
  std::minstd_rand random_{12345};
};

}  // namespace velk
