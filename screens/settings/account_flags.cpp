/*
 * Converts between the flag fields of CurrentUser and an array of values by walking one table, so
 * reading and writing share one order.
 */
#include "screens/settings/account_flags.h"

#include <array>

#include "core/wire/rows.h"

namespace velk {

namespace {
// A row's position is its index in AccountFlagValues: sameCountryOnly is out[3]. Reordering the
// rows would put values under the wrong columns.
constexpr std::array<AccountFlag, 5> kBoxes = {{
    {2, &CurrentUser::notificationsEnabled},
    {3, &CurrentUser::searchOppositeGender},
    {4, &CurrentUser::allowOppositeGender},
    {11, &CurrentUser::sameCountryOnly},
    {12, &CurrentUser::sameNationalityOnly},
}};
}  // namespace

std::span<const AccountFlag> accountFlagBoxes() {
  return kBoxes;
}

statements::AccountFlagValues pendingFlagsOf(const CurrentUser& user) {
  statements::AccountFlagValues out{};
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    out[i] = user.*kBoxes[i].field;
  }
  return out;
}

void copyFlagsInto(CurrentUser& user, const statements::AccountFlagValues& flags) {
  for (std::size_t i = 0; i < kBoxes.size(); ++i) {
    user.*kBoxes[i].field = flags[i];
  }
}

}  // namespace velk
