// The members nearest to a position, for the member list: the first `need` members by the
// list's distance measure, dLat^2 + (k * dLon)^2 in degrees with k = cos(lat) (at least 0.01),
// ties by User_ID, among the members with a position that a condition admits.
//
// The position index (position_index.h) is walked outward from the position: the cost grows
// with the number of positioned members nearer than the last one returned, not with the
// membership. A condition that admits few members near the position makes the walk longer:
// at worst, when fewer than `need` members in all are admitted, it reads every positioned
// member once (what a scan would read). On PostgreSQL the walk takes the band of scaled
// longitude nearest the caller's (position_index.h), at most 1.5 times further in longitude
// than needed; nearer a pole than the last band, a walk that grows past a few hundred
// members gives way to reading every member inside the box that must hold the answer.
#pragma once

#include <string>
#include <vector>

#include "service/store/store.h"

namespace velk::service {

struct NearestRequest {
  // Conditions on Users_Info a (e.g. "a.Account_Deleted = 0 AND a.User_Gender = ?1"), with
  // ?1..?N bound from params. Never empty.
  std::string where;
  std::vector<SqlValue> params;
  double lat = 0, lon = 0;
  long long need = 40;
};

// The list's scale of longitude at a latitude.
double longitudeScale(double lat);

// User_IDs nearest first, at most `need`. Throws StoreError.
std::vector<long long> nearestMemberIds(Store& store, const NearestRequest& request);

}  // namespace velk::service
