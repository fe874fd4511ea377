#pragma once
// `language`: the languages of the service's `Countries` list as flags and names; the first
// tap chooses one, saves it where files already exist, drops the caption cache (it may hold
// another language) and goes on to `loadlanguages`.
#include "screens/common/screen.h"

namespace velk {

// "images/flags/<symbol in lower case>.png", or "" when the symbol is not a plain name (letters,
// digits, '-' and '_'), so that a reply cannot point the image at another path.
std::string flagImagePath(const std::string& symbol);

class LanguageScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;

 private:
  void fetchLanguages();
  void showLanguages(const Json& rows);
  void choose(size_t index);

  ScrollView* list_ = nullptr;
  bool chosen_ = false;
};

}  // namespace velk
