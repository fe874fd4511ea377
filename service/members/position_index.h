// The spatial index of members' positions, so that the member list finds the members nearest
// to any point by walking the index outward from it, never by reading every member.
//
// SQLite: an R*Tree table `Users_Position` (id, minLat, maxLat, minLon, maxLon) kept equal to
// Users_Info's positions by triggers, searched nearest first through the query function
// `velk_nearest(lat, lon, k)` that each connection registers (store/sqlite_nearest.h). PostgreSQL:
// a GiST index on point(User_Lon, User_Lat), searched with the `<->` order, and GiST indexes of the
// same points with longitude scaled down (the bands below).
#pragma once

#include <algorithm>
#include <string>

#include "service/store/sqlite_nearest.h"  // velk_nearest and its measure
#include "service/store/store.h"

namespace velk::service {

// Creates the index when missing (and fills it from Users_Info on SQLite). Runs inside the
// schema transaction at start; throws StoreError.
void createPositionIndex(Store& store);

// PostgreSQL's GiST orders points by their plain distance, while the list's measure scales
// longitude by the caller's k = cos(lat). So the positions are indexed in a few bands, each
// with longitude scaled by its c; a caller walks the band of the largest c not above its k,
// whose order is a lower bound of the measure and at most 2.25 times looser in longitude (a
// caller nearer a pole than the last band, k < 0.25, walks that band with the bound scaled).
// The scales are exact in binary and in decimal, so the SQL texts name the same numbers.
struct PositionBand {
  double c;
  const char* indexName;
  const char* scaleText;  // appended to the longitude in SQL; empty for c = 1
};
inline constexpr PositionBand kPositionBands[] = {{1.0, "Users_Info_Point", ""},
                                                  {0.75, "Users_Info_Point_75", " * 0.75"},
                                                  {0.5, "Users_Info_Point_50", " * 0.5"},
                                                  {0.375, "Users_Info_Point_375", " * 0.375"},
                                                  {0.25, "Users_Info_Point_25", " * 0.25"}};

inline const PositionBand& bandFor(double k) {
  for (const auto& b : kPositionBands)
    if (b.c <= k) return b;
  return kPositionBands[std::size(kPositionBands) - 1];
}

// The band's indexed point of the members of `alias` ("a." or "" for the index itself).
inline std::string bandPoint(const PositionBand& b, const std::string& alias) {
  return "point(" + alias + "User_Lon" + b.scaleText + ", " + alias + "User_Lat)";
}

}  // namespace velk::service
