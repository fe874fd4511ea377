#pragma once
// The select of the favourites screen: the member's favourites with the lookup texts of the
// language, leaving out every favourite who has blocked the member. nullopt when the member id
// or the language id is not a run of decimal digits; the caller then sends nothing.
#include <optional>
#include <string>

namespace velk::statements {

std::optional<std::string> favourites(const std::string& userId, const std::string& langId);

}  // namespace velk::statements
