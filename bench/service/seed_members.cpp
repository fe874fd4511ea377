// velk_bench_seed DIR COUNT [CONNINFO]: a new velk-service database (SQLite in DIR, or the
// PostgreSQL database CONNINFO names) with the demo content and COUNT members in all, placed
// as a membership is: in the cities of eight countries, dense at the centres and thinning
// outwards, with empty land and sea between them and a tenth without a position. Members
// 201 to 20,200 have conversations (unread and read messages), favourites and blocks, so
// that the polled unread count and the list's block lookups read real indexes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "service/demo_sink.h"
#include "service/service.h"

namespace {

using namespace velk::service;

// The share is a fraction of the country's members. The shares in one list add up to 1, as
// pickShare expects of whatever list it walks, so adding a city means lowering the others.
struct City {
  double lat, lon, share;
};
struct Country {
  long long id;
  double share;
  std::vector<City> cities;
};

// The country shares add up to 1 as well. The ids end up in User_Country and User_Citizenship.
const std::vector<Country> kCountries = {
    {62, 0.25, {{30.04, 31.24, 0.6}, {31.20, 29.92, 0.3}, {24.09, 32.90, 0.1}}},
    {188, 0.20, {{24.71, 46.68, 0.45}, {21.49, 39.19, 0.4}, {26.43, 50.10, 0.15}}},
    {101, 0.12, {{33.31, 44.36, 0.7}, {30.51, 47.78, 0.3}}},
    {143, 0.12, {{33.57, -7.59, 0.6}, {34.02, -6.84, 0.4}}},
    {109, 0.10, {{31.95, 35.91, 0.6}, {32.55, 35.85, 0.25}, {32.07, 36.09, 0.15}}},
    {226, 0.10, {{25.20, 55.27, 0.55}, {24.45, 54.38, 0.45}}},
    {173, 0.06, {{25.29, 51.53, 1.0}}},
    {113, 0.05, {{29.38, 47.99, 1.0}}},
};

// Weighted choice: u, drawn from [0, 1), is reduced by each share it passes until it falls inside
// one. With kCountries and u = 0.50, 0.25 remains after the first entry and 0.05 after the second,
// which is below 0.12, so the third (id 101) is chosen. The list must not be empty, and the result
// refers into it.
template <class T>
const T& pickShare(const std::vector<T>& items, double u) {
  for (const auto& item : items) {
    if (u < item.share) return item;
    u -= item.share;
  }
  // Reached when rounding in the shares or subtractions leaves u just past the last share.
  return items.back();
}

// Rows of one table written many at a time: one statement per batch.
class BatchInsert {
 public:
  BatchInsert(Store& store, std::string head, int columns, int rowsPerStatement = 200)
      : store_(store), head_(std::move(head)), columns_(columns), perStatement_(rowsPerStatement) {}
  ~BatchInsert() { flush(); }

  // The row must hold exactly `columns_` values in the order of the head's column list; nothing
  // checks this, and a short row would shift the values of every row after it in the batch.
  void add(std::vector<SqlValue> row) {
    for (auto& v : row) params_.push_back(std::move(v));
    if (++rows_ == perStatement_) flush();
  }
  // Parameters are numbered straight through the batch to match the flat `params_`: two rows of
  // three columns give (?1, ?2, ?3), (?4, ?5, ?6). An empty batch sends nothing, so a repeated
  // flush, such as the destructor's, is harmless.
  void flush() {
    if (rows_ == 0) return;
    std::string sql = head_ + " VALUES ";
    int n = 0;
    for (int r = 0; r < rows_; ++r) {
      sql += r ? ", (" : "(";
      for (int c = 0; c < columns_; ++c) sql += (c ? ", ?" : "?") + std::to_string(++n);
      sql += ")";
    }
    store_.exec(sql, params_);
    params_.clear();
    rows_ = 0;
  }

 private:
  Store& store_;
  std::string head_;
  int columns_, perStatement_, rows_ = 0;
  std::vector<SqlValue> params_;
};

// `count` is the highest id to reach, not the number of rows to add: from 201 with a count of 1000
// it writes 800 members, and with a count below `from` none. The order of the random draws is part
// of the data, since one more or one fewer changes every member after it.
void seedMembers(Store& store, long long from, long long count, std::mt19937& rng) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> spread(0, 1);
  std::uniform_int_distribution<int> code(0, 5), gender(1, 2), year(1960, 2004);
  BatchInsert members(store,
                      "INSERT INTO Users_Info (User_ID, Phone_UDID, User_Name, User_Gender, "
                      "User_Lat, User_Lon, User_GPS, User_GPS2, User_Religion, "
                      "User_Marital_Status, User_Hijab, User_Birth_Year, User_Country, "
                      "User_Citizenship, Last_Login, Status)",
                      16);
  BatchInsert preferences(store, "INSERT INTO Users_Info2 (User_ID)", 1, 1000);
  for (long long id = from; id <= count; ++id) {
    const Country& country = pickShare(kCountries, unit(rng));
    const City& city = pickShare(country.cities, unit(rng));
    // Most members live near the centre, some in the suburbs and towns around it.
    const double radius = unit(rng) < 0.8 ? 0.08 : 0.5;
    SqlValue lat = nullptr, lon = nullptr;
    std::string gps1, gps2;
    // The numeric position is parsed back from the rounded text, so the text and number columns
    // agree: 30.04 plus 0.08 * 0.5 is stored as "30.0800" and 30.08. Without a position the
    // numbers stay null and the texts empty.
    if (unit(rng) >= 0.1) {
      char a[32], b[32];
      std::snprintf(a, sizeof a, "%.4f", city.lat + radius * spread(rng));
      std::snprintf(b, sizeof b, "%.4f", city.lon + radius * spread(rng));
      gps1 = a;
      gps2 = b;
      lat = std::strtod(a, nullptr);
      lon = std::strtod(b, nullptr);
    }
    // The second draw may return the home country again, so more than 80% match: for id 62, with a
    // share of 0.25, it is 0.8 + 0.2 * 0.25 = 85%.
    const long long citizenship =
        unit(rng) < 0.8 ? country.id : pickShare(kCountries, unit(rng)).id;
    // Sign-ins over the last 30 days, a tenth of the members online now.
    const long long lastLogin = 1796000000LL - static_cast<long long>(unit(rng) * 30 * 86400);
    members.add({id, "bench-" + std::to_string(id), "Member_" + std::to_string(id),
                 static_cast<long long>(gender(rng)), lat, lon, gps1, gps2,
                 static_cast<long long>(code(rng)), static_cast<long long>(code(rng)),
                 static_cast<long long>(code(rng)), static_cast<long long>(year(rng)), country.id,
                 citizenship, lastLogin, static_cast<long long>(unit(rng) < 0.1)});
    preferences.add({id});
  }
  // Member rows go out before the preference rows that name them. The same holds inside the loop,
  // because 1000 is a multiple of 200 and members are added first; the destructors alone would run
  // in the opposite order.
  members.flush();
  preferences.flush();
}

void seedConversations(Store& store, long long count, std::mt19937& rng) {
  const long long last = std::min(count, 20200LL);
  if (last < 201) return;
  std::uniform_int_distribution<long long> anyone(1, count);
  std::uniform_int_distribution<int> messages(0, 12), few(0, 4), unread(0, 3);
  BatchInsert inbox(store,
                    "INSERT INTO User_Messages (ID, the_Msg, Sender_ID, User_ID, Sent_Date, "
                    "Msg_Type, Status)",
                    7);
  BatchInsert favourites(store, "INSERT INTO Favored (User_ID, Favored_ID, Fav_Time)", 3);
  BatchInsert blocks(store, "INSERT INTO User_Blocking (User_ID, Blocked_ID, Block_Time)", 3);
  // Numbering continues after the messages already stored; COALESCE turns the null maximum of an
  // empty table into 0, so the first new id is then 1.
  const auto next = store.exec("SELECT COALESCE(MAX(ID), 0) AS \"n\" FROM User_Messages", {});
  long long messageId = next[0]["n"].get<long long>();
  for (long long member = 201; member <= last; ++member) {
    // The first polled member has a full inbox; the others a few conversations each.
    const int n = member == 201 ? 40 : messages(rng);
    for (int i = 0; i < n; ++i) {
      long long sender = anyone(rng);
      // Nobody writes to themselves. Members start at 201 here, so the substitute sender is member
      // 1.
      if (sender == member) sender = member == 1 ? 2 : 1;
      // Status is 1 for all 40 messages of member 201 and for about one in four of the others.
      inbox.add({++messageId, "Hello_there", sender, member, "2026-12-01 10:00:00", 1LL,
                 static_cast<long long>(member == 201 || unread(rng) == 0)});
    }
    // Shared by the favourites and the blocks of one member, so no pair is written twice and
    // nobody is both a favourite and blocked by the same member. It holds at most six ids, which
    // keeps the linear search cheap.
    std::vector<long long> taken;
    auto distinct = [&](long long other) {
      if (other == member) return false;
      for (const auto t : taken)
        if (t == other) return false;
      taken.push_back(other);
      return true;
    };
    // A draw that hits the member or an id already taken is dropped, not repeated, so the number
    // drawn is an upper limit.
    for (int i = few(rng); i > 0; --i)
      if (const long long other = anyone(rng); distinct(other))
        favourites.add({member, other, 1796000000LL});
    // Integer division turns 0 to 4 into 0, 0, 1, 1, 2 blocks.
    for (int i = few(rng) / 2; i > 0; --i)
      if (const long long other = anyone(rng); distinct(other))
        blocks.add({member, other, 1796000000LL});
  }
  inbox.flush();
  favourites.flush();
  blocks.flush();
}

}  // namespace

// Exits with 2 for wrong usage and 1 when the database is not new or an error escapes.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: velk_bench_seed DIR COUNT [POSTGRES-CONNINFO]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const long long count = std::atoll(argv[2]);
  std::filesystem::create_directories(dir);
  try {
    Settings settings;
    if (argc == 4) {
      settings.set("server", "store", "postgresql");
      settings.set("server", "postgresConninfo", argv[3]);
    }
    bool fresh = false;
    auto store = openConfiguredStore(settings, dir, &fresh);
    // Only a new database is filled, since the ids and row counts below assume that nothing else
    // has written to it.
    if (!fresh) {
      std::fprintf(stderr, "velk_bench_seed: the database already holds a schema\n");
      return 1;
    }
    MediaStore media(dir + "/media", 1 << 20);
    constexpr int kDemoMembers = 200;
    try {
      fillDemoData(*store, media, "", kDemoMembers);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "velk_bench_seed: no demo content (%s); members only\n", e.what());
    }
    // Counted after the attempt above, so numbering follows what is really there: with no rows it
    // starts at 1. This relies on the existing ids running from 1 without gaps.
    const long long have =
        store->exec("SELECT COUNT(*) AS \"n\" FROM Users_Info", {})[0]["n"].get<long long>();
    // The fixed seed, with the fixed times above, makes runs with the same arguments and standard
    // library draw the same data.
    std::mt19937 rng(7);
    // Members come first because the conversations pick senders and favourites from all ids up to
    // `count`.
    store->transaction([&] {
      seedMembers(*store, have + 1, count, rng);
      seedConversations(*store, count, rng);
    });
    // Refreshes the planner's statistics once the rows are in, so that queries are planned for the
    // filled tables.
    store->exec("ANALYZE", {});
    std::printf("%lld\n", count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk_bench_seed: %s\n", e.what());
    return 1;
  }
  return 0;
}
