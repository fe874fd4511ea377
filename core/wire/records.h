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
// The viewed member's fields from a profile row, each by its reply key and as received; a
// missing key leaves "".
ViewedFields viewedFieldsFromRow(const Json& row);

// The outcome of a sign-in row; nullopt when its member id is not a run of decimal digits (the
// id is written to cred.velk and goes into later statements: only digits are a member).
std::optional<SignInOutcome> signInFromRow(const Json& row);
// The sign-in token of a reply's first row (a sign-in or a reactivation), as received; "" when
// it has none.
std::string tokenFromRows(const Json& rows);
// Whether the block check's reply says the member is blocked (Is_Blocked above 0).
bool blockedFromRows(const Json& rows);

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
