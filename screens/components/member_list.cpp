#include "screens/components/member_list.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/wire/rows.h"

namespace velk {

bool sameNumber(const std::string& a, const std::string& b) {
  auto x = parseNumber(a);
  auto y = parseNumber(b);
  return x && y && *x == *y;
}

bool isNumber(const std::string& value, double n) {
  auto x = parseNumber(value);
  return x && *x == n;
}

std::string shownNumber(std::optional<double> value) {
  if (!value) return "";
  if (*value == std::floor(*value) && *value > -1e15 && *value < 1e15) {
    return std::to_string(static_cast<long long>(*value));
  }
  // The shortest form that reads back as the same number, with a point in every locale.
  return nlohmann::json(*value).dump();
}

bool showsOnline(const MemberListEntry& entry) {
  return entry.minutesSinceLogin && *entry.minutesSinceLogin < 2;
}

std::string distanceText(const MemberListEntry& entry, bool signedIn) {
  if (!signedIn || !entry.distanceMetres) return "???";
  const double km = std::ceil(*entry.distanceMetres / 1000);
  // A reply could hold any number; beyond the range of a long long it is no distance at all.
  if (!(km > -1e15 && km < 1e15)) return "???";
  return std::to_string(static_cast<long long>(km));
}

bool refusesViewer(const MemberListEntry& entry, Gender viewer) {
  // Only a gender the service codes can match: a missing or unknown code is nobody's.
  const bool coded =
      viewer == Gender::Unstated || viewer == Gender::Male || viewer == Gender::Female;
  return !entry.allowsSameGender && coded && entry.gender == viewer;
}

std::string ageText(std::optional<double> year, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear) {
  if (!year || *year == 0 || !(*year > -1e6 && *year < 1e6)) return noBirthYear;
  const long long age = currentYear - static_cast<long long>(*year);
  return std::to_string(age) + " " + ageUnit;
}

std::string ageText(const std::string& birthYear, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear) {
  return ageText(parseNumber(birthYear), currentYear, ageUnit, noBirthYear);
}

}  // namespace velk
