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
#include "engine/colour.h"

namespace velk {

// Theme colours, fixed for the run.
inline constexpr Color kColour1 = Color::rgb255(25, 73, 157);        // R1 G1 B1, blue
inline constexpr Color kColour2 = Color::rgb255(236, 127, 15);       // R2 G2 B2, orange
inline constexpr Color kColourCard = Color::rgb255(255, 255, 255);   // bgR bgG bgB
inline constexpr Color kColourCard2 = Color::rgb255(255, 239, 219);  // bgR2 bgG2 bgB2
inline constexpr Color kColourTint = Color::rgb255(248, 248, 255);   // bgR0 bgG0 bgB0

inline constexpr int kCanvasWidth = 1080;
inline constexpr int kCanvasHeight = 1920;

inline constexpr const char* kNoInternet = "no internet";

// The language id of English and the one whose screens lay out right to left.
inline constexpr const char* kLangEnglish = "229";
inline constexpr const char* kLangRightToLeft = "241";

struct AppState {
  // Constants of the run.
  int timerTimeWS = 500;
  int currVersion = 104;
  std::string currFontE = "calibrib";
  std::string currFontA = "GE_SS_Two_Medium";

  // Fonts of the chosen language.
  std::string currFont = "calibrib";
  double currFontSiz = 60;

  // Device.
  std::string device_ID;
  std::string modelName;
  std::string platformName;  // lower case
  double topInset = 0, leftInset = 0, bottomInset = 0, rightInset = 0;
  double stBarH = 0;
  double bottomRuleY = 1870;  // canvas y of the bottom rule (`rect2`)

  // The current screen.
  int sourceID = 1;
  std::string sceneName;
  int fadeOptionsMs = 250;

  // Server settings (filled by the intro screen).
  std::string contactUSW;
  std::string contactUSPh;
  std::string contactUsE;
  double AndroidV = 0;
  std::string user_Count = "0";

  // Language state.
  std::string langID = kLangRightToLeft;
  std::string RightToLeft = "0";
  std::string v_Country_Symbol = "jj";
  bool disclaimerShown = false;
  std::vector<std::string> l_Country_ID;
  std::vector<std::string> l_Country_NameA;
  std::vector<std::string> l_Country_NameE;
  std::vector<std::string> l_Country_Symbol;
  std::vector<std::string> l_RightToLeft;
  CaptionTable bLang;

  // Members.
  CurrentUser user;
  ViewedMember viewed;

  // Other shared values.
  std::string userEm;
  std::string userPwd;
  std::optional<std::string> googleRegistrationId;  // no value until the push client reports
  int newMsgCount = 0;
  std::int64_t lastBroadCast1 = 0;
  std::string searchFilter;
  std::string currNatID;
  std::string currUpdateURL;
  int updateImgCtr = 0;
  // The back key's debounce flag (set for 1000 ms after a handled key), and whether `home` has
  // installed the app-wide back-key and suspend handlers in this run.
  bool flagEvent1 = false;
  bool appWideHandlersInstalled = false;
  // The status text shared by the profile, details and settings screens and the reactivation:
  // "ok", "no internet" or "" once consumed (see RequestOptions::updatedF).
  std::string updatedF;

  // Caption S/P of the current table.
  const std::string& caption(int screen, int phrase) const { return bLang.text(screen, phrase); }
  bool rightToLeftLayout() const { return langID == kLangRightToLeft; }

  // Fonts by language id: English gets the Latin font at 52, every other language the Arabic
  // font at 46.
  void chooseFontsByLanguage();
  // Fonts by writing direction: "1" gets the Arabic font at 46, anything else the Latin at 52.
  void chooseFontsByDirection();

  // Every CurrentUser field (C_User_ID included) and every ViewedMember field and visibility
  // copy to its start value.
  void resetMembers();
  // Sign-out: every C_User_ field, userPwd and userEm become "", every ViewedMember field and
  // visibility copy "",
  // the language lists empty, RightToLeft "0", v_Country_Symbol "jj". The C_ flags without
  // "User_" in their names and langID keep their values.
  void signOutReset();
  // Fills every CurrentUser field from a sign-in row (decoding the fields held in codec form;
  // a missing key leaves "") and userEm from C_User_Email.
  void fillCurrentUser(const Json& row);
};

}  // namespace velk
