/*
 * Makes one request and takes one decision from it. create() draws the logo and sends the select;
 * the reply reaches onSettings(), which copies the row into state_ and then either shows the
 * update prompt or calls route(). The select's failure callback and a reply without a first row
 * end in the same alert, with no routing after it, so the screen stays where it is.
 */
#include "screens/start/intro.h"

#include "core/wire/local_files.h"
#include "core/wire/records.h"
#include "core/wire/statements.h"
#include "screens/common/widgets.h"
#include "shared/codec.h"
#include "shared/settings.h"

namespace velk {

namespace {
constexpr double kLogoY = Stage::kCanvasHeight / 2;
}

void IntroScreen::create(Group& view) {
  view_ = &view;
  Image* logo = newImage(view, "images/intro/logo.png");
  logo->setPosition(Stage::kCanvasWidth / 2, kLogoY);
  logo->setId("intro.logo");
  fetchSettings();
}

void IntroScreen::fetchSettings() {
  select(
      statements::globalSettings(), Seal::SelectGlobal,
      [this](const Json& rows) { onSettings(rows); },
      [this] { alert("Alert", "Unknown Error Try Again Please", {"Ok"}); });
}

void IntroScreen::onSettings(const Json& rows) {
  const Json* first = firstRow(rows);
  if (!first) {
    alert("Alert", "Unknown Error Try Again Please", {"Ok"});
    return;
  }
  const Json& row = *first;
  state_.support = wire::contactsFromRow(row);
  state_.serviceHourDifference = wire::serviceHourDifference(row);
  state_.latestAndroidVersion = wire::latestAndroidVersion(row);
  // A row without a count leaves the value set at start-up.
  if (auto count = wire::memberCountText(row)) state_.memberCountText = *count;

  // Strictly lower: at app version 104, a row with 104 routes on and one with 105 prompts.
  if (state_.appVersion < state_.latestAndroidVersion) {
    showUpdatePrompt();
  } else {
    route();
  }
}

void IntroScreen::showUpdatePrompt() {
  Text* prompt = newLabel(*view_, state_,
                          {.text = "Tap me to update App",
                           .x = Stage::kCanvasWidth / 2,
                           .y = kLogoY + 300,
                           .size = 60,
                           .color = Color{0, 0, 1, 1},
                           .id = "intro.update"});
  prompt->setOnTap([this] {
    const std::string url = ctx_.settings.link("storeListing");
    if (platform().system->canOpenUrl(url)) platform().system->openUrl(url);
    return true;
  });
}

void IntroScreen::route() {
  // velk.ini wins over cred.velk. The fonts are chosen after the file is applied, because the
  // choice depends on the language id it may set.
  if (applyLanguageFile(files(), state_)) {
    state_.disclaimerShown = true;
    state_.chooseFontsByLanguage();
    go("loadlanguages");
  } else if (auto cred = readCred(files())) {
    state_.user.id = *cred;
    state_.chooseFontsByLanguage();
    go("loadlanguages");
  } else {
    go("language");
  }
}

}  // namespace velk
