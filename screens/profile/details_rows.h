#pragma once
// The fifteen free-text rows of the profile details screen (`myprofile`) and the values they
// show, prepared from the member's own profile reply. The column a save writes is always taken
// from this table.
#include <span>
#include <string>
#include <vector>

#include "core/captions.h"
#include "core/members.h"
#include "core/wire/rows.h"

namespace velk {

inline constexpr int kDetailsCaptions = 17;

struct DetailRow {
  const char* column;    // the Users_Info column a save writes
  const char* replyKey;  // the key of the profile reply
  int labelPhrase;
  std::size_t byteLimit;  // the most bytes the edit box takes
  bool wrapped;           // a centred block of wrapped text instead of one line
};

std::span<const DetailRow> detailRows();

// The value a row shows: the stored text decoded for display, the birth year "0" when missing
// and the no-birth-year caption when it reads as 0, height and weight with their unit.
std::string detailShownValue(const DetailRow& row, const Json& profile,
                             const CaptionTable& captions);

// The message of a refused birth year.
inline constexpr int kBirthYearRefused = 74;
// A year of birth that a member can have: four digits, from 100 years ago up to 18 years ago.
bool plausibleBirthYear(const std::string& text, int currentYear);

// The captions an edit box opens without (the units and the no-birth-year placeholder).
std::vector<std::string> detailBoxCaptions(const CaptionTable& captions);

// ViewedMember from the member's own profile: each field from its reply key (visibility copies
// as received), then the fifteen rows' fields as they show and the flag symbols lower-cased.
void fillOwnProfile(ViewedMember& viewed, const Json& profile, const CaptionTable& captions);

// The three flag symbols, lower-cased: country, citizenship, other citizenship.
struct NationalityFlags {
  std::string country, citizenship, otherCitizenship;
};
NationalityFlags nationalityFlags(const Json& profile);

}  // namespace velk
