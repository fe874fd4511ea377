#include "screens/components/member_list.h"

#include <cmath>

#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk {
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::vector<MemberListEntry> memberListFromRows(const Json& rows, NameDecoding names) {
  std::vector<MemberListEntry> out;
  if (!rows.is_array()) return out;
  out.reserve(rows.size());
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    MemberListEntry e;
    e.User_ID = rowString(row, "User_ID");
    if (!isDecimalId(e.User_ID)) continue;
    const std::string name = rowString(row, "User_Name");
    e.User_Name = names == NameDecoding::ReClean2 ? reClean2(name) : reClean(name);
    e.User_Notes = reClean(rowString(row, "User_Notes"));
    e.User_Gender = rowString(row, "User_Gender");
    e.User_Birth_Year = rowString(row, "User_Birth_Year");
    e.User_Height = rowString(row, "User_Height");
    e.User_Weight = rowString(row, "User_Weight");
    e.User_Marital_StatusV = rowString(row, "User_Marital_StatusV");
    e.User_CountryV = lowerAscii(rowString(row, "User_CountryV"));
    e.User_CitizenshipV = lowerAscii(rowString(row, "User_CitizenshipV"));
    e.User_Hijab = rowString(row, "User_Hijab");
    e.User_HijabV = rowString(row, "User_HijabV");
    e.User_VIP = rowString(row, "User_VIP");
    e.User_Allow_Messages = rowString(row, "User_Allow_Messages");
    e.Opp_Gender_Allow = rowString(row, "Opp_Gender_Allow");
    e.Last_Login3 = rowNumber(row, "Last_Login3");
    e.User_Distance = rowNumber(row, "User_Distance");
    out.push_back(std::move(e));
  }
  return out;
}

bool sameNumber(const std::string& a, const std::string& b) {
  auto x = parseNumber(a);
  auto y = parseNumber(b);
  return x && y && *x == *y;
}

bool isNumber(const std::string& value, double n) {
  auto x = parseNumber(value);
  return x && *x == n;
}

bool showsOnline(const MemberListEntry& entry) {
  return entry.Last_Login3 && *entry.Last_Login3 < 2;
}

std::string distanceText(const MemberListEntry& entry, bool signedIn) {
  if (!signedIn || !entry.User_Distance) return "???";
  const double km = std::ceil(*entry.User_Distance / 1000);
  // A reply could hold any number; beyond the range of a long long it is no distance at all.
  if (!(km > -1e15 && km < 1e15)) return "???";
  return std::to_string(static_cast<long long>(km));
}

bool refusesViewer(const MemberListEntry& entry, const std::string& viewerGender) {
  return isNumber(entry.Opp_Gender_Allow, 0) && sameNumber(entry.User_Gender, viewerGender);
}

std::string ageText(const std::string& birthYear, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear) {
  auto year = parseNumber(birthYear);
  if (!year || *year == 0 || !(*year > -1e6 && *year < 1e6)) return noBirthYear;
  const long long age = currentYear - static_cast<long long>(*year);
  return std::to_string(age) + " " + ageUnit;
}

}  // namespace velk
