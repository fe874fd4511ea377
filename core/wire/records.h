#pragma once
// The reply rows of the sign-in, the server settings and the language list, mapped to the typed
// records of core/members.h and core/model.h. The only place that spells these rows' keys on the
// app side (the member fields' keys come from member_fields.def).
#include <optional>
#include <string>

#include "core/members.h"
#include "core/model.h"
#include "core/wire/rows.h"

namespace velk::wire {

// The signed-in member's record from a sign-in row: every field by its reply key, the fields
// held in codec form decoded; a missing key leaves "".
CurrentUser currentUserFromRow(const Json& row);
// The member's e-mail in a sign-in row, as received ("" when missing).
std::string signInEmail(const Json& row);

// A language row; nullopt when its id is not plain decimal digits (such a row is skipped).
std::optional<Language> languageFromRow(const Json& row);

// The support contacts of a server-settings row, decoded; a "00" phone prefix becomes "+".
SupportContacts contactsFromRow(const Json& row);

// The store's latest app version in a server-settings row; a missing or non-numeric value
// counts as 0, so that it never blocks the app.
double latestAndroidVersion(const Json& row);

// The service's time zone in a server-settings row: the hours its times (a message's
// Sent_Date) lie ahead of UTC. 0 when missing or not a whole number of hours within a day.
int serviceHourDifference(const Json& row);

// The member count of a server-settings row as it arrives, or nullopt when it is missing.
std::optional<std::string> memberCountText(const Json& row);

}  // namespace velk::wire
