#pragma once
// The five account flags of the settings screen, in the order of their boxes: the caption of
// each label and the CurrentUser field it mirrors. The screen edits a pending copy and writes it
// back only once the service has taken the update.
#include <span>
#include <string>

#include "core/members.h"
#include "core/wire/statements_settings.h"

namespace velk {

struct AccountFlag {
  int labelPhrase;  // caption 21/n
  bool CurrentUser::*field;
};

// Box 1 to 5, in the order of the update's columns.
std::span<const AccountFlag> accountFlagBoxes();

// The pending values as the screen opens: the fields as they are.
statements::AccountFlagValues pendingFlagsOf(const CurrentUser& user);

// Copies saved values into the member's record.
void copyFlagsInto(CurrentUser& user, const statements::AccountFlagValues& flags);

}  // namespace velk
