// The generated table of Arabic country names, against the demo service's country table (both
// come from iso-codes, by different tools: a key or a name taken from the wrong field shows).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screens/profile/country_names.h"

namespace velk {
namespace {

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) out.push_back(field);
  return out;
}

TEST(CountryNames, EveryDemoCountryHasItsArabicNameUnderItsSymbol) {
  std::ifstream in(VELK_DEMO_COUNTRIES);
  ASSERT_TRUE(in) << VELK_DEMO_COUNTRIES;
  int rows = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const auto f = fields(line);  // Country_ID, Country_Symbol, Country_NameE, Country_NameA
    ASSERT_GE(f.size(), 4u) << line;
    EXPECT_EQ(arabicCountryName(f[1]), f[3]) << f[1] << " " << f[2];
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

TEST(CountryNames, OnlyLowerCaseAlpha2SymbolsAreKnown) {
  EXPECT_EQ(arabicCountryName("jo"), "الأردن");
  EXPECT_EQ(arabicCountryName("tr"), "تركيا");  // missing from the catalogue, supplied
  for (const char* unknown : {"", "JO", "zz", "j", "jor", "aa", "zw0", "\xff"})
    EXPECT_TRUE(arabicCountryName(unknown).empty()) << unknown;
}

}  // namespace
}  // namespace velk
