#pragma once
// Arabic country names for the nationality list, from a table generated at build time from
// Debian's iso-codes package (tools/country_names/make_country_names.py).

#include <string_view>

namespace velk {

// The Arabic name of the country whose ISO 3166-1 alpha-2 code is `symbol` (lower case), or an
// empty view when the table has none (an unknown or upper-case symbol). The view points into a
// static table and stays valid for the program's life.
std::string_view arabicCountryName(std::string_view symbol);

}  // namespace velk
