#include "core/state.h"

#include "core/wire/records.h"

namespace velk {

void AppState::chooseFontsByLanguage() {
  if (languageId == kLangEnglish) {
    fontFamily = latinFont;
    fontSize = 52;
  } else {
    fontFamily = arabicFont;
    fontSize = 46;
  }
}

void AppState::chooseFontsByDirection() {
  if (rightToLeft) {
    fontFamily = arabicFont;
    fontSize = 46;
  } else {
    fontFamily = latinFont;
    fontSize = 52;
  }
}

void AppState::resetMembers() {
  user = CurrentUser{};
  viewed = ViewedMember{};
}

void AppState::signOutReset() {
  for (const auto& field : currentUserFields()) {
    if (!field.keptOnSignOut) user.*field.member = "";
  }
  for (const auto& flag : currentUserFlags()) {
    if (!flag.keptOnSignOut) user.*flag.member = flag.otherValue;
  }
  viewed = ViewedMember{};
  session.password.clear();
  session.email.clear();
  languages.clear();
  rightToLeft = false;
  languageSymbol = "jj";
}

void AppState::fillCurrentUser(const Json& row) {
  user = wire::currentUserFromRow(row);
  const auto signIn = wire::signInFromRow(row);
  session.email = signIn ? signIn->email : "";
}

}  // namespace velk
