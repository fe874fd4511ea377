// The nearest-first query function `velk_nearest(lat, lon, k)` that every SQLite connection of
// the store registers, for the R*Tree of members' positions (members/position_index.h), and
// the distance measure it orders by. It lives with the store because the store cannot open a
// connection without it.
#pragma once

#include <algorithm>

struct sqlite3;

namespace velk::service {

// Registers `velk_nearest` on a SQLite connection; false when the library lacks the R*Tree
// module (the store then cannot serve the member list and says so at start).
bool registerPositionQuery(sqlite3* db);

// The smallest value the member list's distance measure, dLat^2 + (k * dLon)^2 in degrees,
// can take between (lat, lon) and any point of the box. Written the same way as that measure
// so that, rounding included, it is never above the measure of a point inside the box.
inline double boxDistance(double lat, double lon, double k, double minLat, double maxLat,
                          double minLon, double maxLon) {
  const double dLat = std::max({0.0, minLat - lat, lat - maxLat});
  const double dLon = std::max({0.0, minLon - lon, lon - maxLon});
  return dLat * dLat + (dLon * k) * (dLon * k);
}

}  // namespace velk::service
