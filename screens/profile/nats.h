#pragma once
// `nats`: the nationality picker. `editedNationality` says which of the three nationality columns
// it sets (1 country, 2 citizenship, 3 other citizenship); the list of flags comes from the service
// at every opening, Save appears with the first pick, and a saved pick goes into CurrentUser before
// the screen returns to `profile`.
#include <string>

#include "screens/common/screen.h"

namespace velk {

class NatsScreen : public Screen {
 public:
  explicit NatsScreen(AppContext& ctx) : Screen(ctx) {}
  void create(Group& view) override;

 private:
  void requestCountries();
  void buildList(const Json& rows);
  void onFlag(const std::string& countryId, const DisplayObject& flag);
  void save();

  ScrollView* list_ = nullptr;
  Image* mark_ = nullptr;
  ImageButton* save_ = nullptr;
  std::string picked_;
  bool saving_ = false;
};

}  // namespace velk
