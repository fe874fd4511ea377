// velk_bench_seed DIR COUNT: a new SQLite data folder with the demo content and COUNT members
// in all, spread over a few thousand kilometres, for the member-list benchmark.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "service/demo_sink.h"
#include "service/service.h"

int main(int argc, char** argv) {
  using namespace velk::service;
  if (argc != 3) {
    std::fprintf(stderr, "usage: velk_bench_seed DIR COUNT\n");
    return 2;
  }
  const std::string dir = argv[1];
  const long long count = std::atoll(argv[2]);
  std::filesystem::create_directories(dir);
  try {
    bool fresh = false;
    auto store = openConfiguredStore(Settings{}, dir, &fresh);
    if (!fresh) {
      std::fprintf(stderr, "velk_bench_seed: %s already holds a database\n", dir.c_str());
      return 1;
    }
    MediaStore media(dir + "/media", 1 << 20);
    constexpr int kDemoMembers = 200;
    try {
      fillDemoData(*store, media, "", kDemoMembers);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "velk_bench_seed: no demo content (%s); members only\n", e.what());
    }
    const long long have =
        store->exec("SELECT COUNT(*) AS \"n\" FROM Users_Info", {})[0]["n"].get<long long>();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> lat(12.0, 42.0), lon(30.0, 60.0);
    std::uniform_int_distribution<int> code(0, 5), gender(1, 2), year(1960, 2004);
    store->transaction([&] {
      for (long long id = have + 1; id <= count; ++id) {
        const double la = lat(rng), lo = lon(rng);
        char gps1[32], gps2[32];
        std::snprintf(gps1, sizeof gps1, "%.4f", la);
        std::snprintf(gps2, sizeof gps2, "%.4f", lo);
        store->exec(
            "INSERT INTO Users_Info (User_ID, Phone_UDID, User_Name, User_Gender, User_Lat, "
            "User_Lon, User_GPS, User_GPS2, User_Religion, User_Marital_Status, User_Hijab, "
            "User_Birth_Year, User_Country, User_Citizenship, Last_Login, Status) VALUES (?1, ?2, "
            "?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
            {id, "bench-" + std::to_string(id), "Member_" + std::to_string(id),
             static_cast<long long>(gender(rng)), la, lo, std::string(gps1), std::string(gps2),
             static_cast<long long>(code(rng)), static_cast<long long>(code(rng)),
             static_cast<long long>(code(rng)), static_cast<long long>(year(rng)), 109LL, 109LL,
             1796000000LL + id, static_cast<long long>(id % 3 == 0)});
        store->exec("INSERT INTO Users_Info2 (User_ID) VALUES (?1)", {id});
      }
    });
    store->exec("ANALYZE", {});
    std::printf("%lld\n", count);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk_bench_seed: %s\n", e.what());
    return 1;
  }
  return 0;
}
