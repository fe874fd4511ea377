// The member list's nearest members through the position index, against the search it
// replaced (growing boxes, then a sort of every member), on clustered members and random
// callers and filters, inside the populated areas, between them, far outside, at the poles
// and across the date line. The search itself runs for a share of the callers; for every
// caller its result is computed in the test from the members' rows, with the same measure
// in the same double arithmetic, so each caller costs only the walk's own queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include "service/members/member_nearest.h"
#include "service/tests/service_fixture.h"

namespace velk::service::test {
namespace {

using NearestTest = ServiceTest;

// The search the list ran before the index, kept as the reference.
std::vector<long long> referenceIds(Store& store, const NearestRequest& q) {
  const double k = std::max(0.01, std::cos(q.lat * 3.14159265358979323846 / 180.0));
  const auto n = static_cast<int>(q.params.size());
  const std::string la = "?" + std::to_string(n + 1), lo = "?" + std::to_string(n + 2),
                    kk = "?" + std::to_string(n + 3);
  const std::string dist = "(a.User_Lat - " + la + ") * (a.User_Lat - " + la +
                           ") + ((a.User_Lon - " + lo + ") * " + kk + ") * ((a.User_Lon - " + lo +
                           ") * " + kk + ")";
  Rows rows;
  for (double r = 0.25;; r *= 4) {
    const bool whole = r > 4;
    const std::string box = whole ? " AND a.User_Lat IS NOT NULL AND a.User_Lon IS NOT NULL"
                                  : " AND a.User_Lat BETWEEN ?" + std::to_string(n + 4) + " AND ?" +
                                        std::to_string(n + 5) + " AND a.User_Lon BETWEEN ?" +
                                        std::to_string(n + 6) + " AND ?" + std::to_string(n + 7);
    std::vector<SqlValue> all = q.params;
    all.insert(all.end(), {q.lat, q.lon, k});
    if (!whole) all.insert(all.end(), {q.lat - r, q.lat + r, q.lon - r / k, q.lon + r / k});
    all.emplace_back(q.need);
    rows = store.exec("SELECT a.User_ID AS \"id\", " + dist + " AS \"d\" FROM Users_Info a WHERE " +
                          q.where + box + " ORDER BY \"d\", a.User_ID LIMIT ?" +
                          std::to_string(all.size()),
                      all);
    if (whole) break;
    if (static_cast<long long>(rows.size()) == q.need && rows.back()["d"].get<double>() <= r * r)
      break;
  }
  std::vector<long long> ids;
  for (const auto& r : rows) ids.push_back(r["id"].get<long long>());
  return ids;
}

// What the conditions of the test read of a member; NULL columns stay empty and admit
// nobody, as in SQL.
struct Member {
  long long id = 0;
  std::optional<double> lat, lon;
  std::optional<long long> gender, status, country, height;
  long long deleted = 0, blocked = 0;
};

std::optional<double> realOf(const Row& v) {
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}
std::optional<long long> wholeOf(const Row& v) {
  if (v.is_number_integer()) return v.get<long long>();
  return std::nullopt;
}

std::vector<Member> readMembers(Store& store) {
  std::vector<Member> out;
  for (const auto& r : store.exec(
           "SELECT User_ID AS \"id\", User_Lat AS \"lat\", User_Lon AS \"lon\", User_Gender AS "
           "\"g\", Status AS \"s\", User_Country AS \"c\", User_Height AS \"h\", "
           "Account_Deleted AS \"del\", Is_Blocked AS \"blk\" FROM Users_Info",
           {})) {
    Member m;
    m.id = r["id"].get<long long>();
    m.lat = realOf(r["lat"]);
    m.lon = realOf(r["lon"]);
    m.gender = wholeOf(r["g"]);
    m.status = wholeOf(r["s"]);
    m.country = wholeOf(r["c"]);
    m.height = wholeOf(r["h"]);
    m.deleted = r["del"].get<long long>();
    m.blocked = r["blk"].get<long long>();
    out.push_back(m);
  }
  return out;
}

// The full search's answer from the rows: every admitted member with a position, by the
// measure written as the query writes it, ties by id.
std::vector<long long> modelIds(const std::vector<Member>& members, const NearestRequest& q,
                                const std::function<bool(const Member&)>& admits) {
  const double k = std::max(0.01, std::cos(q.lat * 3.14159265358979323846 / 180.0));
  std::vector<std::pair<double, long long>> all;
  for (const auto& m : members) {
    if (!m.lat || !m.lon || m.deleted != 0 || m.blocked != 0 || !admits(m)) continue;
    const double d =
        (*m.lat - q.lat) * (*m.lat - q.lat) + ((*m.lon - q.lon) * k) * ((*m.lon - q.lon) * k);
    all.emplace_back(d, m.id);
  }
  std::sort(all.begin(), all.end());
  std::vector<long long> ids;
  for (std::size_t i = 0; i < all.size() && static_cast<long long>(i) < q.need; ++i)
    ids.push_back(all[i].second);
  return ids;
}

struct Cluster {
  double lat, lon, spread;
  int members;
};

// Cities of very different sizes with empty land between them, members on the same spot
// (ties), members without a position, across the date line and near a pole.
void seed(Store& store, std::mt19937& rng) {
  const Cluster clusters[] = {{31.95, 35.91, 0.2, 900},  {24.7, 46.7, 0.3, 700},
                              {30.04, 31.24, 0.15, 500}, {25.2, 55.27, 0.05, 300},
                              {-17.7, 179.9, 0.4, 150},  {-17.7, -179.9, 0.4, 150},
                              {78.2, 15.6, 0.5, 100},    {0.0, 0.0, 0.0, 30}};
  std::normal_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> small(0, 3), tall(140, 200);
  long long id = 10;
  // Many rows per statement, so that seeding takes a few round trips, not thousands.
  const std::string insert =
      "INSERT INTO Users_Info (User_ID, Phone_UDID, User_Lat, User_Lon, User_Gender, Status, "
      "User_Country, User_Height, Account_Deleted, Last_Login) VALUES ";
  std::string values;
  std::vector<SqlValue> params;
  auto flush = [&] {
    if (params.empty()) return;
    store.exec(insert + values, params);
    values.clear();
    params.clear();
  };
  store.transaction([&] {
    for (const auto& c : clusters) {
      for (int i = 0; i < c.members; ++i, ++id) {
        SqlValue lat = std::round((c.lat + c.spread * unit(rng)) * 1e4) / 1e4;
        SqlValue lon = std::round((c.lon + c.spread * unit(rng)) * 1e4) / 1e4;
        if (i % 50 == 7) lat = nullptr;                           // no position yet
        if (i % 13 == 3 && id > 11) lat = lon = SqlValue(c.lat);  // many on one spot
        const SqlValue row[] = {id,
                                "d" + std::to_string(id),
                                lat,
                                lon,
                                static_cast<long long>(1 + small(rng) % 2),
                                static_cast<long long>(small(rng) == 0),
                                static_cast<long long>(small(rng)),
                                static_cast<long long>(tall(rng)),
                                static_cast<long long>(i % 31 == 0),
                                static_cast<long long>(id % 97)};
        values += params.empty() ? "(" : ", (";
        for (std::size_t v = 0; v < std::size(row); ++v) {
          params.push_back(row[v]);
          values += (v ? ", ?" : "?") + std::to_string(params.size());
        }
        values += ")";
        if (params.size() >= 500) flush();
      }
    }
    flush();
  });
}

TEST_P(NearestTest, SameMembersInTheSameOrderAsTheFullSearch) {
  std::mt19937 rng(20261224);
  seed(service().store(), rng);
  // A member moving and one leaving keep the index equal to the table.
  sql("UPDATE Users_Info SET User_Lat = 10.5, User_Lon = 10.5 WHERE User_ID = 20");
  sql("UPDATE Users_Info SET User_Lat = NULL WHERE User_ID = 21");
  sql("DELETE FROM Users_Info WHERE User_ID = 22");

  const auto members = readMembers(service().store());
  std::uniform_real_distribution<double> anyLat(-90, 90), anyLon(-180, 180), near(-0.5, 0.5);
  std::uniform_int_distribution<int> pick(0, 7), sizes(1, 60);
  const double spots[][2] = {{31.95, 35.91},  {24.7, 46.7}, {-17.7, 180.0}, {89.9, 0.0},
                             {-60.0, -100.0}, {27.0, 40.0}, {78.2, 15.6},   {0.0, 0.0}};
  // Each filter as the list writes it and as the rows answer it, for caller number i.
  struct Filter {
    const char* where;
    std::function<std::vector<SqlValue>(int)> params;
    std::function<bool(const Member&, int)> admits;
  };
  const Filter filters[] = {
      {"", [](int) { return std::vector<SqlValue>{}; }, [](const Member&, int) { return true; }},
      {" AND a.User_Gender = ?1", [](int i) { return std::vector<SqlValue>{1LL + i % 2}; },
       [](const Member& m, int i) { return m.gender == 1 + i % 2; }},
      {" AND a.Status = 1", [](int) { return std::vector<SqlValue>{}; },
       [](const Member& m, int) { return m.status == 1; }},
      {" AND a.User_Country = ?1 AND a.User_Height >= ?2",
       [](int i) {
         return std::vector<SqlValue>{static_cast<long long>(i % 4), 150LL + i % 40};
       },
       [](const Member& m, int i) {
         return m.country == i % 4 && m.height && *m.height >= 150 + i % 40;
       }},
      // Very selective: a few dozen members in all.
      {" AND a.User_Height > ?1 AND a.User_Gender = ?2",
       [](int) {
         return std::vector<SqlValue>{198LL, 2LL};
       },
       [](const Member& m, int) { return m.height && *m.height > 198 && m.gender == 2; }},
      {" AND a.User_ID <> ?1", [](int i) { return std::vector<SqlValue>{30LL + i}; },
       [](const Member& m, int i) { return m.id != 30 + i; }},
  };
#if defined(VELK_SANITIZED_BUILD)
  // Under the sanitizers the walk's memory use is what is checked; the default build checks
  // the answers of all the callers.
  constexpr int kCallers = 400;
#else
  constexpr int kCallers = 2000;
#endif
  for (int i = 0; i < kCallers; ++i) {
    NearestRequest q;
    const auto& filter = filters[i % std::size(filters)];
    q.where = std::string("a.Account_Deleted = 0 AND a.Is_Blocked = 0") + filter.where;
    q.params = filter.params(i);
    if (i % 3 == 0) {
      q.lat = anyLat(rng);
      q.lon = anyLon(rng);
    } else {
      const auto& s = spots[pick(rng)];
      q.lat = std::clamp(s[0] + near(rng), -90.0, 90.0);
      q.lon = std::clamp(s[1] + near(rng), -180.0, 180.0);
    }
    q.need = sizes(rng);
    const auto got = nearestMemberIds(service().store(), q);
    const auto want = modelIds(members, q, [&](const Member& m) { return filter.admits(m, i); });
    ASSERT_EQ(got, want) << "caller " << q.lat << "," << q.lon << " filter " << i % 6 << " need "
                         << q.need;
    // The search the walk replaced agrees with the rows' answer.
    if (i % 10 == 0) {
      ASSERT_EQ(referenceIds(service().store(), q), want)
          << "caller " << q.lat << "," << q.lon << " filter " << i % 6;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, NearestTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), storeName);

}  // namespace
}  // namespace velk::service::test
