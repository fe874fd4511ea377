#include "core/state.h"

#include <cstring>

#include "shared/codec.h"

namespace velk {

void AppState::chooseFontsByLanguage() {
  if (langID == kLangEnglish) {
    currFont = currFontE;
    currFontSiz = 52;
  } else {
    currFont = currFontA;
    currFontSiz = 46;
  }
}

void AppState::chooseFontsByDirection() {
  if (RightToLeft == "1") {
    currFont = currFontA;
    currFontSiz = 46;
  } else {
    currFont = currFontE;
    currFontSiz = 52;
  }
}

void AppState::resetMembers() {
  for (const auto& field : currentUserFields()) user.*field.member = field.startValue;
  viewed = ViewedMember{};
}

void AppState::signOutReset() {
  for (const auto& field : currentUserFields()) {
    if (std::strncmp(field.name, "C_User_", 7) == 0) user.*field.member = "";
  }
  viewed = ViewedMember{};
  userPwd.clear();
  userEm.clear();
  l_Country_ID.clear();
  l_Country_NameA.clear();
  l_Country_NameE.clear();
  l_Country_Symbol.clear();
  l_RightToLeft.clear();
  RightToLeft = "0";
  v_Country_Symbol = "jj";
}

void AppState::fillCurrentUser(const Json& row) {
  for (const auto& field : currentUserFields()) {
    std::string value = rowString(row, field.replyKey);
    user.*field.member = field.decoded ? reClean(value) : value;
  }
  userEm = rowString(row, "C_User_Email");
}

}  // namespace velk
