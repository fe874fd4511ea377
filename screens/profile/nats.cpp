#include "screens/profile/nats.h"

#include "core/app_work.h"
#include "core/wire/records.h"
#include "core/wire/sql.h"
#include "core/wire/statements_profile.h"
#include "screens/common/widgets.h"
#include "screens/profile/country_names.h"
#include "screens/profile/profile_controls.h"

namespace velk {
namespace {

constexpr int kCaptionScreen = 20;
constexpr double kCx = Stage::kCanvasWidth / 2.0;
constexpr double kListTop = 300;
constexpr double kListHeight = 1300;
constexpr double kRowHeight = 230;
// The language entries of the country table start here; they are never nationalities.
constexpr double kFirstLanguageId = 241;

std::string* nationalityField(CurrentUser& user, const std::string& editedNationality) {
  if (editedNationality == "1") return &user.country;
  if (editedNationality == "2") return &user.citizenship;
  if (editedNationality == "3") return &user.otherCitizenship;
  return nullptr;
}

// A symbol names an image file: letters only, or no flag.
bool isPlainSymbol(const std::string& symbol) {
  // The symbol becomes part of an image path, so an empty or overlong one is refused, and the loop
  // lets only a to z through, which keeps out dots and slashes. Capitals fail too, so callers
  // lower-case first.
  if (symbol.empty() || symbol.size() > 8) return false;
  for (char c : symbol) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

void NatsScreen::create(Group& view) {
  ctx_.stage.setBackgroundColor(colors::white);
  const double top = state_.statusBarHeight;
  newStatusStrip(view, state_);

  newBackButton(
      view, state_, [this] { go("profile"); }, "nats.back");

  // A selector outside 1..3 names no column; the title stays empty and Save never sends.
  const int titlePhrase = parseNumber(state_.editedNationality).value_or(0) >= 1 &&
                                  parseNumber(state_.editedNationality).value_or(0) <= 3
                              ? static_cast<int>(*parseNumber(state_.editedNationality))
                              : 0;
  newFadingTitle(view, state_, transitions(),
                 titlePhrase ? caption(kCaptionScreen, titlePhrase) : "", kCx, top + 200,
                 "nats.title");

  ScrollOptions o;
  o.x = kCx;
  o.y = top + kListTop + kListHeight / 2;
  o.width = Stage::kCanvasWidth - 60;
  o.height = kListHeight;
  o.horizontalScrollDisabled = true;
  list_ = newScrollView(view, o);
  list_->setId("nats.list");

  save_ = newCaptionButton(view, state_,
                           {.label = caption(kCaptionScreen, 4),
                            .x = kCx,
                            .y = top + kListTop + kListHeight + 110,
                            .onRelease = [this] { save(); },
                            .id = "nats.save"});
  save_->setVisible(false);

  requestCountries();
}

void NatsScreen::requestCountries() {
  // A reply that does not decode leaves the list empty.
  select(statements::nationalityList(), Seal::SelectUser,
         [this](const Json& rows) { buildList(rows); }, {}, {.retry = Retry::After10s});
}

void NatsScreen::buildList(const Json& rows) {
  // A right-to-left language shows the Arabic name from the app's own table (the service's list
  // carries English names only); the English name stands in where the table has none.
  const bool arabic = state_.rightToLeftLayout();
  const auto shownName = [arabic](const Language& country, const std::string& symbol) {
    const std::string_view name = arabic ? arabicCountryName(symbol) : std::string_view();
    return name.empty() ? country.nameEnglish : std::string(name);
  };
  Group& content = list_->content();
  const double width = list_->width();
  double y = kRowHeight / 2;
  int k = 0;
  for (const Json& row : rows) {
    // The service's country list is its language list: one table, read one way.
    const auto country = wire::languageFromRow(row);
    if (!country) continue;
    const std::string& id = country->id;
    const auto n = parseNumber(id);
    // Only whole ids below the language entries go into the save statement.
    if (!n || *n >= kFirstLanguageId) continue;
    ++k;
    const std::string symbol = lowerAscii(country->symbol);
    Image* flag =
        newImage(content, "images/flags/" + (isPlainSymbol(symbol) ? symbol : "xx") + ".png");
    flag->setPosition(width / 2, y - 30);
    flag->setId("nats.flag" + id);
    flag->setOnTap([this, id, flag] {
      onFlag(id, *flag);
      return true;
    });
    newLabel(content, state_,
             {.text = shownName(*country, symbol),
              .x = width / 2,
              .y = y + 65,
              .font = state_.fontFamily,
              .size = state_.fontSize * 0.8,
              .color = colors::black,
              .wrapWidth = 0,
              .id = "nats.name" + id});
    y += kRowHeight;
  }
  mark_ = newImage(content, "images/general/selected.png");
  mark_->setId("nats.mark");
  mark_->setVisible(false);
}

void NatsScreen::onFlag(const std::string& countryId, const DisplayObject& flag) {
  picked_ = countryId;
  mark_->setPosition(flag.x() + 150, flag.y());
  mark_->setVisible(true);
  mark_->toFront();
  save_->setVisible(true);
}

void NatsScreen::save() {
  if (saving_ || picked_.empty()) return;
  auto statement = statements::nationalitySave(state_.editedNationality, state_.user.id, picked_);
  if (!statement) return;
  saving_ = true;
  // The member's save is the app's own work: it goes on (and the record takes the pick) when
  // the member leaves before the reply; only what the screen shows waits for the screen.
  AppState& state = state_;
  ctx_.work.update(
      *statement, Seal::Update,
      [this, &state, screen = watch(), which = state_.editedNationality, picked = picked_] {
        if (auto* field = nationalityField(state.user, which)) *field = picked;
        if (!screen.expired()) go("profile");
      },
      {.onRefused = [this, screen = watch()] {
        if (!screen.expired()) saving_ = false;
      }});
}

}  // namespace velk
