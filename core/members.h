#pragma once
// The two member records every screen shares: `CurrentUser` (the signed-in member) and
// `ViewedMember` (the member whose full profile is open). The fields, their reply keys and their
// start values are written once, in core/wire/member_fields.def; the tables below are built from
// it, so that filling from a reply and emptying on sign-out are one loop each. Values stay the
// texts the service sends (codes and numbers as text, positions as received): the screens compare
// and show them as they are, and the statements send them back unchanged. The yes/no fields are
// bools; the statements spell them as their columns need.
#include <span>
#include <string>
#include <string_view>

namespace velk {

struct CurrentUser {
#define OWN_FIELD(field, replyKey, decoded, startValue, keptOnSignOut) \
  std::string field = startValue;
#define OWN_FLAG(field, replyKey, keptOnSignOut, otherValue) bool field = otherValue;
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

// Every text field, in the order of the member record.
std::span<const CurrentUserField> currentUserFields();

// One yes/no field of CurrentUser: its name, its reply key, whether sign-out keeps it, and its
// value for a reply value that is neither 1 nor 0.
struct CurrentUserFlag {
  const char* name;
  const char* replyKey;
  bool keptOnSignOut;
  bool otherValue;
  bool CurrentUser::*member;
};

// Every yes/no field, in the order of the member record.
std::span<const CurrentUserFlag> currentUserFlags();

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
