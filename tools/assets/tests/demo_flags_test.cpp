// The flag folders against the demo service: every Country_Symbol that the service's demo
// data inserts into Countries has a flag in both sizes, and the list holds no flag beyond
// those and the two placeholders, so the flags follow the service's country list.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/assets/asset_list.h"

#ifdef VELK_HAVE_DEMO_SERVICE
#include "service/demo/demo_data.h"
#endif

namespace velk::assets {
namespace {

#ifdef VELK_HAVE_DEMO_SERVICE
// Keeps the Country_Symbol of every Countries row; everything else is dropped.
class CountrySymbols : public service::demo::Sink {
 public:
  void insert(const std::string& table,
              const std::vector<std::pair<std::string, service::demo::Value>>& row) override {
    if (table != "Countries") return;
    for (const auto& [column, value] : row) {
      if (column == "Country_Symbol") symbols.insert(value.text);
    }
  }
  void storeMedia(char, const std::string&, const std::string&, const std::string&) override {}
  std::set<std::string> symbols;
};
#endif

std::set<std::string> listedSymbols(const AssetList& list, const std::string& dir) {
  std::set<std::string> out;
  for (const AssetEntry& e : list.entries) {
    if (e.path.rfind(dir, 0) == 0 && e.path.ends_with(".png")) {
      out.insert(e.path.substr(dir.size(), e.path.size() - dir.size() - 4));
    }
  }
  return out;
}

TEST(DemoFlags, EveryDemoCountrySymbolHasBothFlagsAndNothingElseIsListed) {
#ifndef VELK_HAVE_DEMO_SERVICE
  GTEST_SKIP() << "built without velk-service";
#else
  CountrySymbols demo;
  service::demo::DemoOptions options;
  options.members = 3;
  service::demo::fillDemo(demo, options);
  ASSERT_GT(demo.symbols.size(), 200u);  // the whole country list, not a stub

  std::set<std::string> expected = demo.symbols;
  expected.insert({"jj", "uu"});
  AssetList list = loadAssetList(VELK_ASSET_LIST);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(listedSymbols(list, "images/flags/"), expected);
  EXPECT_EQ(listedSymbols(list, "images/flagss/"), expected);
#endif
}

}  // namespace
}  // namespace velk::assets
