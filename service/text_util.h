// Small parsing helpers for request values. Ids and numbers arrive as decimal digits; anything
// else is refused by the caller before it reaches a query.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::service {

// Splits on every occurrence of sep (a non-empty text); "a##b" on "#" gives "a", "", "b".
std::vector<std::string_view> splitAll(std::string_view s, std::string_view sep);

// A run of 1 to 10 decimal digits not above 2147483647 (the schema's id range).
std::optional<long long> parseId(std::string_view s);

// A decimal degree as the app stores positions ("31.9539", "-0.1", "35"); nullopt for empty
// or anything else, or outside [-limit, limit].
std::optional<double> parseDegrees(std::string_view s, double limit);

// "YYYY-MM-DD HH:MM:SS" of the epoch second t shifted by hours.
std::string localTimeText(long long t, long long hours);

// Metres between two positions on a sphere of the earth's mean radius.
double distanceMetres(double lat1, double lon1, double lat2, double lon2);

}  // namespace velk::service
