/*
 * Turns the rows of a list reply into entries, dropping a row as soon as its id proves unusable
 * and decoding the remaining values after that. Gender has two ways in, a number from a row and a
 * text through genderOfCode, and both end in genderOfNumber, so they cannot disagree.
 */
#include "core/wire/member_list_rows.h"

#include "core/wire/sql.h"
#include "shared/codec.h"

namespace velk::wire {
namespace {

// Missing means no number arrived; a number outside the known codes, such as 3 or 1.5, is Other.
Gender genderOfNumber(std::optional<double> code) {
  if (!code) return Gender::Missing;
  if (*code == 0) return Gender::Unstated;
  if (*code == 1) return Gender::Male;
  if (*code == 2) return Gender::Female;
  return Gender::Other;
}

// Gives 0 for a missing, fractional or out-of-range value: 2.0 becomes 2, while 2.5 and 1e9 become
// 0. The range test is a negated "inside" test so that NaN, which fails every comparison, is
// turned away too.
int wholeCode(std::optional<double> value) {
  // Checked before the cast: a reply could hold any number.
  if (!value || !(*value > -1e6 && *value < 1e6)) return 0;
  if (*value != static_cast<double>(static_cast<int>(*value))) return 0;
  return static_cast<int>(*value);
}

// False for a missing value as well as for a non-zero one.
bool isZero(const Json& row, const char* key) {
  const auto value = rowNumber(row, key);
  return value && *value == 0;
}

}  // namespace

Gender genderOfCode(std::string_view code) {
  return genderOfNumber(parseNumber(code));
}

std::vector<MemberListEntry> memberListFromRows(const Json& rows, NameDecoding names) {
  std::vector<MemberListEntry> out;
  if (!rows.is_array()) return out;
  out.reserve(rows.size());
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    MemberListEntry e;
    e.id = rowString(row, "User_ID");
    if (!isDecimalId(e.id)) continue;
    const std::string name = rowString(row, "User_Name");
    e.name = names == NameDecoding::ReClean2 ? reClean2(name) : reClean(name);
    e.notes = reClean(rowString(row, "User_Notes"));
    e.gender = genderOfNumber(rowNumber(row, "User_Gender"));
    e.birthYear = rowNumber(row, "User_Birth_Year");
    e.heightCm = rowNumber(row, "User_Height");
    e.weightKg = rowNumber(row, "User_Weight");
    e.maritalStatusText = rowString(row, "User_Marital_StatusV");
    // Flag symbols name image files, which are lower case.
    e.countryFlag = lowerAscii(rowString(row, "User_CountryV"));
    e.citizenshipFlag = lowerAscii(rowString(row, "User_CitizenshipV"));
    e.hijabCode = wholeCode(rowNumber(row, "User_Hijab"));
    e.hijabText = rowString(row, "User_HijabV");
    const auto vip = rowNumber(row, "User_VIP");
    e.vip = vip && *vip == 1;
    // Permissions are withdrawn only by an explicit 0, so a row without the key counts as
    // allowing. The VIP mark above works the other way and needs an explicit 1.
    e.allowsMessages = !isZero(row, "User_Allow_Messages");
    e.allowsSameGender = !isZero(row, "Opp_Gender_Allow");
    e.minutesSinceLogin = rowNumber(row, "Last_Login3");
    e.distanceMetres = rowNumber(row, "User_Distance");
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace velk::wire
