#pragma once
// The app's shared memory: every value that outlives a screen. One AppState is owned by the
// App for the whole run and handed to each screen by reference; screens read and write it
// directly (everything runs on the one event thread, so no locks).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/captions.h"
#include "core/members.h"
#include "core/model.h"
#include "engine/colour.h"

namespace velk {

// Theme colours, fixed for the run.
inline constexpr Color kColour1 = Color::rgb255(25, 73, 157);        // R1 G1 B1, blue
inline constexpr Color kColour2 = Color::rgb255(236, 127, 15);       // R2 G2 B2, orange
inline constexpr Color kColourCard = Color::rgb255(255, 255, 255);   // bgR bgG bgB
inline constexpr Color kColourCard2 = Color::rgb255(255, 239, 219);  // bgR2 bgG2 bgB2
inline constexpr Color kColourTint = Color::rgb255(248, 248, 255);   // bgR0 bgG0 bgB0

inline constexpr const char* kNoInternet = "no internet";

// The language id of English and the one whose screens lay out right to left.
inline constexpr const char* kLangEnglish = "229";
inline constexpr const char* kLangRightToLeft = "241";

struct AppState {
  // Constants of the run.
  int pollIntervalMs = 500;
  int appVersion = 104;
  std::string latinFont = "calibrib";
  std::string arabicFont = "GE_SS_Two_Medium";

  // Fonts of the chosen language.
  std::string fontFamily = "calibrib";
  double fontSize = 60;

  // Device and account.
  Session session;
  double bottomInset = 0;  // the safe area's bottom inset
  double statusBarHeight = 0;
  double bottomRuleY = 1870;  // canvas y of the bottom rule (`rect2`)

  // The current screen.
  std::string currentScreen;
  int fadeOptionsMs = 250;

  // Server settings (filled by the intro screen).
  SupportContacts support;
  // Hours the service's times lie ahead of UTC (its Hour_Difference setting).
  int serviceHourDifference = 0;
  double latestAndroidVersion = 0;
  std::string memberCountText = "0";

  // Language state.
  std::string languageId = kLangRightToLeft;
  bool rightToLeft = false;  // the chosen language's writing direction (picks its fonts)
  std::string languageSymbol = "jj";
  bool disclaimerShown = false;
  std::vector<Language> languages;
  CaptionTable captions;

  // Members.
  CurrentUser user;
  ViewedMember viewed;

  // Other shared values.
  std::optional<std::string> pushRegistrationId;  // no value until the push client reports
  int unreadMessageCount = 0;
  std::int64_t lastAnnouncementId = 0;
  std::string searchFilter;
  // Which nationality the picker edits: "1" the country, "2" the citizenship, "3" the other
  // citizenship ("" none); the same text ends the flags' control ids.
  std::string editedNationality;
  std::string appShareUrl;    // the link the "share the app" entry sends
  int photoRefreshCount = 0;  // member photos refreshed from the media host in this run (max 2)
  // The back key's debounce flag (set for 1000 ms after a handled key), and whether `home` has
  // installed the app-wide back-key and suspend handlers in this run.
  bool backKeyDebouncing = false;
  bool appWideHandlersInstalled = false;
  // The status text shared by the profile, details and settings screens and the reactivation:
  // "ok", "no internet" or "" once consumed (see RequestOptions::mirrorInStatusSlot).
  std::string sharedStatus;

  // Caption S/P of the current table.
  const std::string& caption(int screen, int phrase) const { return captions.text(screen, phrase); }
  // The caption, or `fallback` while the table has none (before the captions have loaded).
  std::string captionOr(int screen, int phrase, const std::string& fallback) const {
    const std::string& text = caption(screen, phrase);
    return text.empty() ? fallback : text;
  }
  bool rightToLeftLayout() const { return languageId == kLangRightToLeft; }

  // Fonts by language id: English gets the Latin font at 52, every other language the Arabic
  // font at 46.
  void chooseFontsByLanguage();
  // Fonts by writing direction: right to left gets the Arabic font at 46, else the Latin at 52.
  void chooseFontsByDirection();

  // Every CurrentUser field (the id included) and every ViewedMember field and visibility
  // copy to its start value.
  void resetMembers();
  // Sign-out: every CurrentUser field of the member's data, the session's password and e-mail
  // become "", every ViewedMember field and visibility copy "", the language list empty,
  // rightToLeft false, languageSymbol "jj". The fields kept on sign-out (device settings) and
  // languageId keep their values.
  void signOutReset();
  // Fills every CurrentUser field from a sign-in row (decoding the fields held in codec form;
  // a missing key leaves "") and the session's e-mail from the row's.
  void fillCurrentUser(const Json& row);
};

}  // namespace velk
