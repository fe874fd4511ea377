/*
 * Builds lookup tables that tie member fields to their reply keys, by including one field list
 * under a different macro for each table. The tables are static, built at the first call, so the
 * returned spans stay valid.
 */
#include "core/members.h"

namespace velk {

std::span<const CurrentUserField> currentUserFields() {
  static const CurrentUserField fields[] = {
#define OWN_FIELD(field, replyKey, decoded, startValue, keptOnSignOut) \
  {#field, replyKey, decoded, startValue, keptOnSignOut, &CurrentUser::field},
#include "core/wire/member_fields.def"
  };
  return fields;
}

std::span<const CurrentUserFlag> currentUserFlags() {
  static const CurrentUserFlag flags[] = {
#define OWN_FLAG(field, replyKey, keptOnSignOut, otherValue) \
  {#field, replyKey, keptOnSignOut, otherValue, &CurrentUser::field},
#include "core/wire/member_fields.def"
  };
  return flags;
}

std::string* currentUserFieldOfColumn(CurrentUser& user, std::string_view column) {
  // The sign-in reply names each column of the member's table with "C_" in front.
  for (const auto& f : currentUserFields()) {
    const std::string_view key = f.replyKey;
    // Column "User_Height" (11 characters) matches key "C_User_Height" (13). Case counts, and a
    // key without the prefix never matches.
    if (key.size() == column.size() + 2 && key.starts_with("C_") && key.substr(2) == column) {
      return &(user.*f.member);
    }
  }
  return nullptr;
}

std::span<const ViewedMemberField> viewedMemberFields() {
  static const ViewedMemberField fields[] = {
#define VIEWED_FIELD(field, replyKey) {#field, replyKey, &ViewedFields::field},
#include "core/wire/member_fields.def"
  };
  return fields;
}

}  // namespace velk
