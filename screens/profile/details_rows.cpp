/*
 * Turns the member's own profile reply into the texts the details screen shows and edits. One
 * table drives the work: its reply keys pick the stored values and its columns name what a save
 * writes. detailShownValue adds a unit or the no-birth-year caption, and detailBoxCaptions lists
 * those captions so that an edit box can open without them. fillOwnProfile applies the same shown
 * values to the viewed member, so both carry the same text.
 */
#include "screens/profile/details_rows.h"

#include <array>

#include "core/wire/records.h"
#include "screens/components/member_list.h"
#include "shared/codec.h"

namespace velk {
namespace {

constexpr std::array<DetailRow, 15> kRows = {{
    {"User_Name", "U_User_Name", 2, 100, false},
    {"User_Notes", "U_User_Notes", 3, 1000, true},
    {"User_Birth_Year", "U_User_Birth_Year", 4, 4, false},
    {"User_Job", "U_User_Job", 11, 250, true},
    {"User_Height", "U_User_Height", 17, 3, false},
    {"User_Weight", "U_User_Weight", 18, 3, false},
    {"User_Lower_Upper_Body", "U_User_Lower_Upper_Body", 23, 250, true},
    {"User_Diseases", "U_User_Diseases", 30, 250, true},
    {"User_Hamooleh", "U_User_Hamooleh", 34, 250, true},
    {"User_Mathhab", "U_User_Mathhab", 35, 250, true},
    {"User_Clothing", "U_User_Clothing", 40, 250, true},
    {"User_Which_Pets", "U_User_Which_Pets", 48, 250, true},
    {"User_Sports", "U_User_Sports", 50, 250, true},
    {"User_Video_Games", "U_User_Video_Games", 51, 250, true},
    {"User_Food_Type", "U_User_Food_Type", 53, 250, true},
}};

// Phrases of kDetailsCaptions. detailBoxCaptions lists all four, so a caption newly added to a
// shown value belongs in that list too.
constexpr int kNoBirthYear = 64;
constexpr int kYearsUnit = 70;
constexpr int kHeightUnit = 71;
constexpr int kWeightUnit = 72;

std::string withUnit(std::string value, const std::string& unit) {
  value += ' ';
  value += unit;
  return value;
}

}  // namespace

// The table is static, so a reference or pointer to a row stays valid; MyProfileScreen keeps one
// while a box is open.
std::span<const DetailRow> detailRows() {
  return kRows;
}

std::string detailShownValue(const DetailRow& row, const Json& profile,
                             const CaptionTable& captions) {
  std::string raw = rowString(profile, row.replyKey);
  const std::string column = row.column;
  if (column == "User_Birth_Year") {
    // A missing year counts as 0, which shows the no-birth-year caption.
    auto n = raw.empty() ? std::optional<double>(0) : parseNumber(raw);
    // Text that is no number is shown as received, as is any year but 0: "1994" stays "1994".
    if (n && *n == 0) return captions.text(kDetailsCaptions, kNoBirthYear);
    return raw;
  }
  if (column == "User_Height") return withUnit(raw, captions.text(kDetailsCaptions, kHeightUnit));
  if (column == "User_Weight") return withUnit(raw, captions.text(kDetailsCaptions, kWeightUnit));
  return reClean(raw);
}

bool plausibleBirthYear(const std::string& text, int currentYear) {
  // Counts bytes, so four digits of a script that takes two bytes each are refused here.
  if (text.size() != 4) return false;
  int year = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    year = year * 10 + (c - '0');
  }
  // Both ends are included: in 2024 the years 1924 to 2006 pass.
  return year >= currentYear - 100 && year <= currentYear - 18;
}

std::vector<std::string> detailBoxCaptions(const CaptionTable& captions) {
  std::vector<std::string> out;
  for (int phrase : {kYearsUnit, kHeightUnit, kWeightUnit, kNoBirthYear}) {
    // An empty caption would remove nothing anyway; a missing table must not wipe the text.
    const std::string& c = captions.text(kDetailsCaptions, phrase);
    if (!c.empty()) out.push_back(c);
  }
  return out;
}

void fillOwnProfile(ViewedMember& viewed, const Json& profile, const CaptionTable& captions) {
  // Only the ViewedFields part is assigned. The copy in received must be taken before the loop
  // below replaces fields with their shown form.
  static_cast<ViewedFields&>(viewed) = wire::viewedFieldsFromRow(profile);
  viewed.received = static_cast<const ViewedFields&>(viewed);
  // A details row shows the field whose reply key is its column with the profile's prefix.
  const std::string_view prefix = "U_";
  for (const DetailRow& row : detailRows()) {
    // The column User_Job gives the key U_User_Job; a row without a matching field changes
    // nothing.
    const std::string key = std::string(prefix) + row.column;
    for (const auto& f : viewedMemberFields()) {
      if (key == f.replyKey) viewed.*f.member = detailShownValue(row, profile, captions);
    }
  }
  const NationalityFlags flags = nationalityFlags(profile);
  viewed.countryText = flags.country;
  viewed.citizenshipText = flags.citizenship;
  viewed.otherCitizenship = flags.otherCitizenship;
}

NationalityFlags nationalityFlags(const Json& profile) {
  const ViewedFields received = wire::viewedFieldsFromRow(profile);
  return {lowerAscii(received.countryText), lowerAscii(received.citizenshipText),
          lowerAscii(received.otherCitizenship)};
}

}  // namespace velk
