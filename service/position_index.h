// The spatial index of members' positions, so that the member list finds the members nearest
// to any point by walking the index outward from it, never by reading every member.
//
// SQLite: an R*Tree table `Users_Position` (id, minLat, maxLat, minLon, maxLon) kept equal to
// Users_Info's positions by triggers, searched nearest first through the query function
// `velk_nearest(lat, lon, k)` that each connection registers. PostgreSQL: a GiST index on
// point(User_Lon, User_Lat), searched with the `<->` order.
#pragma once

#include <algorithm>

#include "service/store.h"

struct sqlite3;

namespace velk::service {

// Creates the index when missing (and fills it from Users_Info on SQLite). Runs inside the
// schema transaction at start; throws StoreError.
void createPositionIndex(Store& store);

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
