#pragma once
// `MemberListEntry`: one member of a member list reply (the home list, the favourites list),
// and the rules that turn its raw values into what a card shows. Values may arrive as JSON
// numbers or as texts; every comparison with a number parses the value first.
#include <optional>
#include <string>
#include <vector>

#include "core/wire/rows.h"

namespace velk {

struct MemberListEntry {
  std::string User_ID;     // decimal digits (rows without such an id are not listed)
  std::string User_Name;   // decoded
  std::string User_Notes;  // decoded with reClean
  std::string User_Gender;
  std::string User_Birth_Year;
  std::string User_Height;
  std::string User_Weight;
  std::string User_Marital_StatusV;
  std::string User_CountryV;      // lower-cased flag symbol
  std::string User_CitizenshipV;  // lower-cased flag symbol
  std::string User_Hijab;
  std::string User_HijabV;
  std::string User_VIP;
  std::string User_Allow_Messages;
  std::string Opp_Gender_Allow;
  std::optional<double> Last_Login3;    // minutes; nullopt when missing or not a number
  std::optional<double> User_Distance;  // metres; nullopt when missing or not a number
};

// How a list decodes its names: the home list with reClean2 (a line break becomes a space),
// the favourites list with reClean (a line break stays one).
enum class NameDecoding { ReClean2, ReClean };

// The entries of a decoded reply, in reply order. Elements that are not objects, and rows
// whose User_ID is not a run of decimal digits (no card could act on them, and the id names
// a photo file), are left out.
std::vector<MemberListEntry> memberListFromRows(const Json& rows, NameDecoding names);

// Flag symbols name image files, which are lower case: "GB" -> "gb" (ASCII letters only).
std::string lowerAscii(std::string text);

// Whether two values are the same number (false when either is not a number).
bool sameNumber(const std::string& a, const std::string& b);
// Whether a value is the number n (false when it is not a number).
bool isNumber(const std::string& value, double n);

// The online mark: signed in fewer than 2 minutes ago.
bool showsOnline(const MemberListEntry& entry);
// The distance in whole kilometres rounded up, "???" for a visitor or an entry without a
// numeric distance.
std::string distanceText(const MemberListEntry& entry, bool signedIn);
// The entry refuses members of its own gender (Opp_Gender_Allow 0) and the viewer is one.
bool refusesViewer(const MemberListEntry& entry, const std::string& viewerGender);

// The age line of a card and of the profile's row 3: the device's calendar year minus the
// birth year, a space and the age unit; the no-birth-year text when the year is missing, empty
// or 0. A birth year that is not a number counts as missing.
std::string ageText(const std::string& birthYear, int currentYear, const std::string& ageUnit,
                    const std::string& noBirthYear);

}  // namespace velk
