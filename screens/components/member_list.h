#pragma once
// The rules that turn a member list entry (core/model.h, read from a reply by
// core/wire/member_list_rows.h) into what its card shows.
#include <optional>
#include <string>

#include "core/model.h"

namespace velk {

// Whether two values are the same number (false when either is not a number).
bool sameNumber(const std::string& a, const std::string& b);
// Whether a value is the number n (false when it is not a number).
bool isNumber(const std::string& value, double n);

// A number as a card shows it: whole numbers without a point, others in their shortest form;
// "" for none.
std::string shownNumber(std::optional<double> value);

// The online mark: signed in fewer than 2 minutes ago.
bool showsOnline(const MemberListEntry& entry);
// The distance in whole kilometres rounded up, "???" for a visitor or an entry without a
// numeric distance.
std::string distanceText(const MemberListEntry& entry, bool signedIn);
// The entry refuses members of its own gender and the viewer is one.
bool refusesViewer(const MemberListEntry& entry, Gender viewer);

// The age line of a card and of the profile's row 3: the device's calendar year minus the
// birth year, a space and the age unit; the no-birth-year text when the year is missing or 0.
std::string ageText(std::optional<double> birthYear, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear);
// The same for a birth year as text; one that is not a number counts as missing.
std::string ageText(const std::string& birthYear, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear);

}  // namespace velk
