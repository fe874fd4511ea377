#pragma once
// What the back key does, app-wide: the device's key (Android, the desktop's "win") and, on
// every platform, the desktop window's back (Escape, the mouse's back button). Pure, so that
// the whole table is tested without a screen.
#include <string>

namespace velk {

struct BackKeySituation {
  std::string scene;              // the current screen; "" before the first
  bool debouncing = false;        // backKeyDebouncing: a back key was handled less than 1000 ms ago
  bool profileOpen = false;       // on home: the profile page is open
  bool quickMessageOpen = false;  // on home: the quick-message box is open
  // A screen was closed and none opened after it (the account deletion): scene is "" but the
  // member is past the first screen, and the key leads home like any other screen's.
  bool sceneClosed = false;
};

enum class BackKeyAction {
  LeaveToSystem,      // not consumed: the system's default
  Consume,            // consumed, nothing else (a press within the debounce)
  ScreenGoesBack,     // `messages`: debounce and run the screen's own back action
  OpenHome,           // debounce, close the current screen, open home
  CloseProfile,       // debounce, close the box if open and the profile page
  CloseQuickMessage,  // debounce, close the box
};

BackKeyAction backKeyAction(const BackKeySituation& situation);

struct AppContext;
// Installs the one back-key handler of the run (and the suspend and exit handlers) on the
// platform, once; later calls do nothing. The handler reads the current screen at each press.
void installAppWideHandlers(AppContext& ctx);

}  // namespace velk
