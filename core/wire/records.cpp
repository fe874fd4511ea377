#include "core/wire/records.h"

#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk::wire {

CurrentUser currentUserFromRow(const Json& row) {
  CurrentUser user;
  for (const auto& field : currentUserFields()) {
    std::string value = rowString(row, field.replyKey);
    user.*field.member = field.decoded ? reClean(value) : value;
  }
  return user;
}

std::string signInEmail(const Json& row) {
  return rowString(row, "C_User_Email");
}

std::optional<Language> languageFromRow(const Json& row) {
  Language language;
  language.id = rowString(row, "Country_ID");
  if (!isDecimalId(language.id)) return std::nullopt;
  language.nameArabic = rowString(row, "Country_NameA");
  language.nameEnglish = rowString(row, "Country_NameE");
  language.symbol = rowString(row, "Country_Symbol");
  language.rightToLeft = rowString(row, "RightToLeft") == "1";
  return language;
}

SupportContacts contactsFromRow(const Json& row) {
  SupportContacts contacts;
  contacts.webLink = reClean(rowString(row, "contactUS_W"));
  contacts.phone = reClean(rowString(row, "contactUS_Ph"));
  if (contacts.phone.rfind("00", 0) == 0) contacts.phone = "+" + contacts.phone.substr(2);
  contacts.email = reClean(rowString(row, "contactUs_E"));
  return contacts;
}

double latestAndroidVersion(const Json& row) {
  return rowNumber(row, "Andriod_V").value_or(0);
}

int serviceHourDifference(const Json& row) {
  const auto hours = rowNumber(row, "Hour_Difference");
  if (!hours || *hours != static_cast<int>(*hours) || *hours < -24 || *hours > 24) return 0;
  return static_cast<int>(*hours);
}

std::optional<std::string> memberCountText(const Json& row) {
  return rowText(row, "user_Count");
}

}  // namespace velk::wire
