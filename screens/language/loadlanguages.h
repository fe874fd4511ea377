#pragma once
// `loadlanguages`: fills the caption table from the cache file langs.lang, or fetches the
// captions of `languageId` from the service and caches them, then goes to `login` (terms already
// accepted on this device) or `disclaimer`. It does not set currentScreen; its requests stop with
// the screen through its liveness token.
#include "screens/common/screen.h"

namespace velk {

class LoadLanguagesScreen : public Screen {
 public:
  using Screen::Screen;
  void create(Group& view) override;
  // It passes through between two screens, so `currentScreen` keeps the earlier screen's name.
  bool countsAsCurrent() const override { return false; }

 private:
  void fetchCaptions();
  void onCaptions(const Json& rows, const std::string& text);
  void showError();
  void route();

  Sprite* spinner_ = nullptr;
  Image* noConnection_ = nullptr;
  Text* loading_ = nullptr;
};

}  // namespace velk
