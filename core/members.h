#pragma once
// The two member records every screen shares: `CurrentUser` (the signed-in member) and
// `ViewedMember` (the member whose full profile is open). The fields, their reply keys and their
// start values are written once, in core/wire/member_fields.def; the tables below are built from
// it, so that filling from a reply and emptying on sign-out are one loop each. Values stay the
// texts the service sends ("1"/"0" flags, codes and numbers as text): the screens compare and
// show them as they are, and the statements send them back unchanged.
#include <span>
#include <string>
#include <string_view>

namespace velk {

struct CurrentUser {
#define OWN_FIELD(field, replyKey, decoded, startValue, keptOnSignOut) \
  std::string field = startValue;
#include "core/wire/member_fields.def"
};

// One field of CurrentUser: its name, the key of the sign-in reply that fills it, whether the
// reply holds it in codec form, its start value and whether sign-out keeps it (the device
// settings that are no part of the member's data).
struct CurrentUserField {
  const char* name;
  const char* replyKey;
  bool decoded;
  const char* startValue;
  bool keptOnSignOut;
  std::string CurrentUser::*member;
};

// Every field, in the order of the member record.
std::span<const CurrentUserField> currentUserFields();

// The field that a column of the member's table fills ("User_Height"), or nullptr for a column
// that no field holds.
std::string* currentUserFieldOfColumn(CurrentUser& user, std::string_view column);

// The fields of the viewed member's profile, as one record so that the visibility copies can
// repeat them.
struct ViewedFields {
#define VIEWED_FIELD(field, replyKey) std::string field;
#include "core/wire/member_fields.def"
};

struct ViewedMember : ViewedFields {
  // The visibility copies: each field's value as received, before the conversions for display;
  // they decide which rows of the profile page show.
  ViewedFields received;
};

// One field of ViewedMember: its name, the key of the profile reply that fills it, and the
// field (its visibility copy is the same field of `received`).
struct ViewedMemberField {
  const char* name;
  const char* replyKey;
  std::string ViewedFields::*member;
};

// Every field, in the order of the member record.
std::span<const ViewedMemberField> viewedMemberFields();

}  // namespace velk
