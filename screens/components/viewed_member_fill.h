#pragma once
// Filling `ViewedMember` from the first object of a profile reply, shared by every screen that
// shows a member's full profile (`home`, `fav`, `messages`), each with the phrase numbers of
// its own caption screen.
#include "core/captions.h"
#include "core/members.h"
#include "core/wire/rows.h"

namespace velk {

// Phrase numbers of the profile's words on one caption screen.
struct ProfilePhrases {
  int countWord;  // after the four counts
  int heightUnit;
  int weightUnit;
  int gender1, gender2, gender3;
  int ageUnit;
  int noBirthYear;
  int yes, no;
  int labelBase;  // the label of row r is phrase labelBase + r

  // `home` (screen 3) and `fav` (screen 11) share these numbers.
  static ProfilePhrases homeAndFavourites();
  // `messages` (screen 9).
  static ProfilePhrases messages();
};

struct ProfileFill {
  int captionScreen;
  ProfilePhrases phrases;
  int currentYear;           // the device's calendar year, for the age
  bool readJoinDate = true;  // `fav` and `messages` leave the join date empty
};

// Empties every field and visibility copy, sets each field from its reply key (the counts as
// the number, a space and the counts' word), copies every field into its visibility copy, then
// converts for display: height and weight with their units, gender 1 to 3 as captions, the
// birth year as an age (or the no-birth-year caption), the free texts decoded with reClean,
// and the three flag symbols lower-cased. A row that is not an object leaves everything empty.
void fillViewedMember(ViewedMember& viewed, const Json& row, const CaptionTable& captions,
                      const ProfileFill& fill);

}  // namespace velk
