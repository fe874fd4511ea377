/*
 * Maps reply rows to the app's records. The signed-in user and the viewed member are filled from
 * field tables that pair a reply key with a struct member, while the other records spell their
 * keys here. Sign-in and language rows are rejected without a decimal id; the token and blocked
 * checks take a whole reply and look at its first row.
 */
#include "core/wire/records.h"

#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk::wire {
namespace {
// The key of the sign-in row (and the reactivation's reply row) that carries the token.
constexpr const char* kTokenReplyKey = "C_Token";
}  // namespace

CurrentUser currentUserFromRow(const Json& row) {
  CurrentUser user;
  for (const auto& field : currentUserFields()) {
    std::string value = rowString(row, field.replyKey);
    // The table entry names the member to set and whether its text goes through reClean, so a new
    // field is added in the table and not here.
    user.*field.member = field.decoded ? reClean(value) : value;
  }
  for (const auto& flag : currentUserFlags()) {
    const auto value = rowNumber(row, flag.replyKey);
    // 1 is true and 0 is false; a missing value or another number, such as 2, takes the flag's own
    // otherValue.
    user.*flag.member = value && *value == 1   ? true
                        : value && *value == 0 ? false
                                               : flag.otherValue;
  }
  return user;
}

// Unlike currentUserFromRow, this runs no reClean: the texts stay as they arrived.
ViewedFields viewedFieldsFromRow(const Json& row) {
  ViewedFields fields;
  for (const auto& field : viewedMemberFields())
    fields.*field.member = rowString(row, field.replyKey);
  return fields;
}

std::optional<SignInOutcome> signInFromRow(const Json& row) {
  SignInOutcome out;
  out.memberId = rowString(row, "C_User_ID");
  // Only the id decides whether the sign-in counts; token and email are passed on unchecked.
  if (!isDecimalId(out.memberId)) return std::nullopt;
  out.token = rowString(row, kTokenReplyKey);
  out.email = rowString(row, "C_User_Email");
  return out;
}

std::string tokenFromRows(const Json& rows) {
  const Json* row = firstRow(rows);
  return row ? rowString(*row, kTokenReplyKey) : "";
}

bool blockedFromRows(const Json& rows) {
  const Json* row = firstRow(rows);
  // No row or no number counts as not blocked, and any number above 0 as blocked.
  return row && rowNumber(*row, "Is_Blocked").value_or(0) > 0;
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
  // Turns the international prefix 00 into a plus sign: "0044123" becomes "+44123", while "044123"
  // stays as it is.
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
