#include "screens/language/language.h"

#include <cctype>

#include "core/wire/local_files.h"
#include "core/wire/records.h"
#include "core/wire/sql.h"
#include "core/wire/statements.h"
#include "screens/common/widgets.h"

namespace velk {

namespace {
constexpr double kRowHeight = 170;
constexpr double kListTop = 780;
constexpr int kFadeMs = 500;
constexpr int kLeaveDelayMs = 150;
}  // namespace

std::string flagImagePath(const std::string& symbol) {
  if (symbol.empty()) return "";
  std::string lower;
  // The unsigned type matters: std::isalnum and std::tolower are undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (unsigned char c : symbol) {
    if (!std::isalnum(c) && c != '-' && c != '_') return "";
    lower += static_cast<char>(std::tolower(c));
  }
  return "images/flags/" + lower + ".png";
}

void LanguageScreen::create(Group& view) {
  const double cx = Stage::kCanvasWidth / 2;
  newImage(view, "images/general/logo2.png")->setPosition(cx, 260);
  newImage(view, "images/general/velk.png")->setPosition(cx, 480);
  Line* rule = newLine(view, 100, 600, Stage::kCanvasWidth - 100, 600);
  rule->setStrokeColor(Color::rgb255(200, 200, 200));
  rule->setStrokeWidth(2);
  newLabel(view, state_,
           {.text = "Select Language",
            .x = cx,
            .y = 690,
            .font = state_.arabicFont,
            .size = 60,
            .color = Color::rgb255(128, 128, 128),
            .id = "language.title"});

  ScrollOptions o;
  o.width = Stage::kCanvasWidth;
  o.height = state_.bottomRuleY - 20 - kListTop;
  o.x = cx;
  o.y = kListTop + o.height / 2;
  o.horizontalScrollDisabled = true;
  list_ = newScrollView(view, o);
  list_->setId("language.list");
  fetchLanguages();
}

void LanguageScreen::fetchLanguages() {
  // A reply that does not decode leaves the list empty.
  select(statements::languages(), Seal::SelectGlobal,
         [this](const Json& rows) { showLanguages(rows); });
}

void LanguageScreen::showLanguages(const Json& rows) {
  state_.languages.clear();
  for (const Json& row : rows) {
    // The id becomes languageId and goes into the captions select unquoted: only digits qualify.
    if (auto language = wire::languageFromRow(row)) state_.languages.push_back(*language);
  }

  Group& content = list_->content();
  for (size_t i = 0; i < state_.languages.size(); ++i) {
    const double y = kRowHeight * static_cast<double>(i) + kRowHeight / 2;
    auto onTap = [this, i] {
      choose(i);
      return true;
    };
    const std::string flagPath = flagImagePath(state_.languages[i].symbol);
    if (!flagPath.empty()) {
      Image* flag = newImage(content, flagPath, 150, 100);
      flag->setPosition(220, y);
      flag->setId("language.flag." + std::to_string(i));
      flag->setOnTap(onTap);
      flag->setAlpha(0);
      transitions().to(*flag, {.alpha = 1}, kFadeMs);
    }
    Text* name = newLabel(content, state_,
                          {.text = state_.languages[i].nameArabic,
                           .x = 330,
                           .y = y,
                           .font = state_.arabicFont,
                           .size = 60,
                           .id = "language.row." + std::to_string(i)});
    name->setAnchor(0, 0.5);
    name->setPosition(330, y);
    name->setOnTap(onTap);
    name->setAlpha(0);
    transitions().to(*name, {.alpha = 1}, kFadeMs);
  }
}

void LanguageScreen::choose(size_t index) {
  if (chosen_ || index >= state_.languages.size()) return;
  chosen_ = true;
  const Language& language = state_.languages[index];
  state_.languageId = language.id;
  state_.rightToLeft = language.rightToLeft;
  state_.languageSymbol = language.symbol;
  // The caption cache does not say which language it holds, and the caption loader uses it
  // whatever languageId says: captions cached for an earlier choice (a first start left before the
  // terms were accepted) would otherwise stand in for the language chosen now.
  files().remove(Folder::Documents, kCaptionCache);
  // Only rewritten here; on a first start the disclaimer creates it.
  if (files().exists(Folder::Documents, kLanguageFile)) {
    writeLanguageFile(files(), state_.languageId, state_.languageSymbol);
  }
  state_.chooseFontsByDirection();
  if (!state_.user.id.empty()) writeCred(files(), state_.user.id);
  later(kLeaveDelayMs, [this] { go("loadlanguages"); });
}

}  // namespace velk
