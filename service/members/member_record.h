// The member record as the replies name it: the sign-in record (keys "C_" + column) and the
// profile record (keys "U_" + column, with "V" companions holding lookup texts).
#pragma once

#include <optional>
#include <string>

#include "service/store/store.h"

namespace velk::service {

// The whole sign-in record of member id, or nullopt when there is no such member.
std::optional<Row> loadSignInRecord(Store& store, long long id);

// The profile of member id with lookup texts in language lang; nullopt when there is none.
// didILikeOf: the member whose favourites decide U_Did_I_Like (0 for none).
std::optional<Row> loadProfileRecord(Store& store, long long id, long long lang,
                                     long long didILikeOf);

// The SQL of the lookup tables the ...V texts come from: "User_Religions" for "User_Religion".
std::string lookupTableFor(const std::string& column);

}  // namespace velk::service
