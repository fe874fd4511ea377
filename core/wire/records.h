#pragma once
// The reply rows of the server settings and the language list, mapped to the typed records of
// core/model.h. The only place that spells these rows' keys on the app side.
#include <optional>
#include <string>

#include "core/model.h"
#include "core/rows.h"

namespace velk::wire {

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
