#pragma once
// The rows of a member list reply (the home list, the favourites list) mapped to the
// MemberListEntry records of core/model.h. The only place on the app side that spells these
// rows' keys.
#include <string>
#include <string_view>
#include <vector>

#include "core/model.h"
#include "core/wire/rows.h"

namespace velk::wire {

// How a list decodes its names: the home list with reClean2 (a line break becomes a space),
// the favourites list with reClean (a line break stays one).
enum class NameDecoding { ReClean2, ReClean };

// The entries of a decoded reply, in reply order. Elements that are not objects, and rows
// whose User_ID is not a run of decimal digits (no card could act on them, and the id names
// a photo file), are left out. Values may arrive as JSON numbers or as texts; a number that
// does not parse counts as missing.
std::vector<MemberListEntry> memberListFromRows(const Json& rows, NameDecoding names);

// A gender code as text ("2", "2.0"); Missing when it is no number.
Gender genderOfCode(std::string_view code);

}  // namespace velk::wire
