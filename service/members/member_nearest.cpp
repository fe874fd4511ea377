#include "service/members/member_nearest.h"

#include <algorithm>
#include <cmath>

#include "service/members/position_index.h"

namespace velk::service {
namespace {

// Walks longer than this give way to a search of the box that must hold the answer, when
// the index's order is loose for the caller (a band wider than the caller's scale).
constexpr long long kLongestWalk = 500;
// A walk expected to visit more entries than this before it has found `need` admitted
// members gives way to reading the admitted members in full (a condition that admits few).
constexpr long long kLongestAdmittedWalk = 4096;

struct Candidate {
  double d;
  long long id;
  double lowerBound;  // the least measure any member after this one in the walk can have
};

struct Walk {
  std::vector<Candidate> admitted;  // not in any particular order
  // The largest lower bound among them: index order never lowers the bound, so every
  // admitted member not in the walk has at least this measure.
  double bound = 0;
};

std::string measureOf(const std::string& la, const std::string& lo, const std::string& kk) {
  return "(a.User_Lat - " + la + ") * (a.User_Lat - " + la + ") + ((a.User_Lon - " + lo + ") * " +
         kk + ") * ((a.User_Lon - " + lo + ") * " + kk + ")";
}

// One walk of the index: among the first `limit` positioned members in index order, those
// the condition admits, with the distance measure of each (computed by the database, as the
// list has always computed it) and its lower bound.
Walk walk(Store& store, const NearestRequest& q, double k, long long limit) {
  std::vector<SqlValue> params = q.params;
  const auto n = params.size();
  const std::string la = "?" + std::to_string(n + 1), lo = "?" + std::to_string(n + 2),
                    kk = "?" + std::to_string(n + 3), lim = "?" + std::to_string(n + 4);
  params.insert(params.end(), {q.lat, q.lon, k, limit});
  const std::string positioned = " AND a.User_Lat IS NOT NULL AND a.User_Lon IS NOT NULL";
  Walk out;
  auto add = [&out](double d, long long id, double bound) {
    out.admitted.push_back({d, id, bound});
    out.bound = std::max(out.bound, bound);
  };
  if (store.name() == "sqlite") {
    // The visits are counted in the index alone; each visited member is then read once.
    const auto rows = store.exec(
        "SELECT a.User_ID AS \"id\", " + measureOf(la, lo, kk) +
            " AS \"d\", p.minLat AS \"y0\", p.maxLat AS \"y1\", p.minLon AS \"x0\", p.maxLon AS "
            "\"x1\" FROM (SELECT id, minLat, maxLat, minLon, maxLon FROM Users_Position WHERE id "
            "MATCH velk_nearest(" +
            la + ", " + lo + ", " + kk + ") LIMIT " + lim +
            ") p CROSS JOIN Users_Info a WHERE a.User_ID = p.id AND " + q.where + positioned,
        params);
    for (const auto& r : rows)
      add(r["d"].get<double>(), r["id"].get<long long>(),
          boxDistance(q.lat, q.lon, k, r["y0"].get<double>(), r["y1"].get<double>(),
                      r["x0"].get<double>(), r["x1"].get<double>()));
    return out;
  }
  // The GiST order is the distance in degrees with longitude scaled by the band's c:
  // e^2 = dLat^2 + (c * dLon)^2. With c <= k it never exceeds the list's measure; a band
  // wider than the caller's k (near the poles) is scaled down by (k / c)^2. The margin
  // covers the rounding of the two computations.
  const auto& band = bandFor(k);
  const double factor = band.c <= k ? 1.0 : (k / band.c) * (k / band.c);
  params.emplace_back(std::in_place_type<double>, q.lon * band.c);
  const std::string scaledLon = "?" + std::to_string(params.size());
  const auto rows = store.exec(
      "SELECT a.User_ID AS \"id\", " + measureOf(la, lo, kk) +
          " AS \"d\", a.User_Lat AS \"y\", a.User_Lon AS \"x\" FROM (SELECT * FROM Users_Info a "
          "WHERE TRUE" +
          positioned + " ORDER BY " + bandPoint(band, "a.") + " <-> point(" + scaledLon + ", " +
          la + ") LIMIT " + lim + ") a WHERE " + q.where,
      params);
  for (const auto& r : rows) {
    const double dy = r["y"].get<double>() - q.lat, dx = (r["x"].get<double>() - q.lon) * band.c;
    add(r["d"].get<double>(), r["id"].get<long long>(), factor * (dy * dy + dx * dx) * (1 - 1e-9));
  }
  return out;
}

// The first `need` admitted members by the measure, read in full: what the walk finds, at
// the cost of the admitted members (an index on the options narrows them) instead of the
// members near the position. The unary plus keeps the position's index out of the plan.
std::vector<long long> admittedInFull(Store& store, const NearestRequest& q, double k) {
  std::vector<SqlValue> params = q.params;
  auto bind = [&params](SqlValue v) {
    params.push_back(std::move(v));
    return "?" + std::to_string(params.size());
  };
  const std::string la = bind(q.lat), lo = bind(q.lon), kk = bind(k), lim = bind(q.need);
  std::vector<long long> ids;
  for (const auto& row :
       store.exec("SELECT a.User_ID AS \"id\", " + measureOf(la, lo, kk) +
                      " AS \"d\" FROM Users_Info a WHERE " + q.where +
                      " AND +a.User_Lat IS NOT NULL AND +a.User_Lon IS NOT NULL ORDER BY \"d\", "
                      "a.User_ID LIMIT " +
                      lim,
                  params))
    ids.push_back(row["id"].get<long long>());
  return ids;
}

// Every member whose measure is at most d, nearest first, at most `need`: they all lie in the
// box of half-height sqrt(d) and half-width sqrt(d) / k around the position.
std::vector<long long> withinBox(Store& store, const NearestRequest& q, double k, double d) {
  std::vector<SqlValue> params = q.params;
  const auto n = params.size();
  auto mark = [&](std::size_t i) { return "?" + std::to_string(n + i); };
  // A margin for the rounding of the square root and of the measure itself.
  const double r = std::sqrt(d) * (1 + 1e-9) + 1e-12;
  params.insert(params.end(),
                {q.lat, q.lon, k, q.lon - r / k, q.lat - r, q.lon + r / k, q.lat + r, q.need});
  const std::string dist = measureOf(mark(1), mark(2), mark(3));
  std::vector<long long> ids;
  for (const auto& row :
       store.exec("SELECT a.User_ID AS \"id\", " + dist + " AS \"d\" FROM Users_Info a WHERE " +
                      q.where + " AND point(a.User_Lon, a.User_Lat) <@ box(point(" + mark(4) +
                      ", " + mark(5) + "), point(" + mark(6) + ", " + mark(7) +
                      ")) ORDER BY \"d\", a.User_ID LIMIT " + mark(8),
                  params))
    ids.push_back(row["id"].get<long long>());
  return ids;
}

bool nearer(const Candidate& a, const Candidate& b) {
  return a.d < b.d || (a.d == b.d && a.id < b.id);
}

}  // namespace

double longitudeScale(double lat) {
  return std::max(0.01, std::cos(lat * 3.14159265358979323846 / 180.0));
}

std::vector<long long> nearestMemberIds(Store& store, const NearestRequest& q) {
  std::vector<long long> ids;
  if (q.need <= 0) return ids;
  const double k = longitudeScale(q.lat);
  // The walk returns members in the order of a lower bound of the measure, not of the
  // measure itself: it is long enough once the bound at its end exceeds the measure of the
  // need-th nearest found. Each longer walk is four times the last, so the repeats cost at
  // most a third more than the last walk alone.
  for (long long limit = 2 * (q.need + 8);; limit *= 4) {
    auto w = walk(store, q, k, limit);
    auto& found = w.admitted;
    std::sort(found.begin(), found.end(), nearer);
    const auto keep = std::min<std::size_t>(found.size(), static_cast<std::size_t>(q.need));
    const bool enough = keep == static_cast<std::size_t>(q.need);
    if (enough && w.bound > found[keep - 1].d) {
      for (std::size_t i = 0; i < keep; ++i) ids.push_back(found[i].id);
      return ids;
    }
    // A condition that admits few members near the position (or few members at all): rather
    // than walk on through members it refuses, read the members it admits.
    const long long expected =
        q.need * limit / std::max<long long>(1, static_cast<long long>(found.size()));
    if (expected > kLongestAdmittedWalk) return admittedInFull(store, q, k);
    // PostgreSQL's order is only loosely tied to the measure near the poles: rather than
    // walk on through a whole city, take everybody within the measure found so far (an
    // upper bound of the need-th nearest), which the index finds as a box.
    if (enough && limit >= kLongestWalk && store.name() != "sqlite" && bandFor(k).c > k)
      return withinBox(store, q, k, found[keep - 1].d);
  }
}

}  // namespace velk::service
