/*
 * Turns one received profile row into the texts that a profile page shows. The fill works in
 * stages on a single object: raw fields are read, counts get their word, the state so far is
 * copied into received, and then the display fields are converted in place. Callers choose the
 * caption screen, phrase set, current year and whether the join date is kept, so the same steps
 * serve several screens.
 */
#include "screens/components/viewed_member_fill.h"

#include "core/wire/records.h"
#include "screens/components/member_list.h"
#include "shared/codec.h"

namespace velk {

namespace {
// clang-format off
//                                          count height weight gender 1-3  age noYear yes  no label
constexpr ProfilePhrases kHomeAndFavourites{82,   16,    17,    21, 22, 23, 15, 23,    24,  25, 25};
constexpr ProfilePhrases kMessages{         16,   17,    18,    19, 20, 21, 22, 23,    23,  24, 24};
// clang-format on
}  // namespace

ProfilePhrases ProfilePhrases::homeAndFavourites() {
  return kHomeAndFavourites;
}
ProfilePhrases ProfilePhrases::messages() {
  return kMessages;
}

void fillViewedMember(ViewedMember& v, const Json& row, const CaptionTable& captions,
                      const ProfileFill& fill) {
  // Clearing comes before the type check, so a bad row leaves an empty member and not the previous
  // one.
  v = ViewedMember{};
  if (!row.is_object()) return;
  auto caption = [&](int phrase) -> const std::string& {
    return captions.text(fill.captionScreen, phrase);
  };
  const ProfilePhrases& p = fill.phrases;

  // Assigns the base part alone; received is set further down.
  static_cast<ViewedFields&>(v) = wire::viewedFieldsFromRow(row);
  if (!fill.readJoinDate) v.joinDate.clear();
  for (auto count : {&ViewedMember::reportedCount, &ViewedMember::blockedCount,
                     &ViewedMember::viewedCount, &ViewedMember::likedCount}) {
    v.*count = v.*count + " " + caption(p.countWord);
  }
  // The copy has to be taken here: below, "170" gains its unit and gender "2" becomes a caption,
  // and the raw values would be lost.
  v.received = static_cast<const ViewedFields&>(v);

  v.height = v.height + " " + caption(p.heightUnit);
  v.weight = v.weight + " " + caption(p.weightUnit);
  // A code other than 1 to 3 matches no branch and stays as received.
  if (v.gender == "1") {
    v.gender = caption(p.gender1);
  } else if (v.gender == "2") {
    v.gender = caption(p.gender2);
  } else if (v.gender == "3") {
    v.gender = caption(p.gender3);
  }
  // Reads the raw year and overwrites it with the age, so it must run just once per fill.
  v.birthYear = ageText(v.birthYear, fill.currentYear, caption(p.ageUnit), caption(p.noBirthYear));

  for (auto text : {&ViewedMember::name, &ViewedMember::notes, &ViewedMember::whichPets,
                    &ViewedMember::job, &ViewedMember::food, &ViewedMember::videoGames,
                    &ViewedMember::sports, &ViewedMember::diseases, &ViewedMember::clothing,
                    &ViewedMember::clan, &ViewedMember::madhhab, &ViewedMember::bodyShape}) {
    v.*text = reClean(v.*text);
  }
  for (auto symbol : {&ViewedMember::countryText, &ViewedMember::citizenshipText,
                      &ViewedMember::otherCitizenship}) {
    v.*symbol = lowerAscii(v.*symbol);
  }
}

}  // namespace velk
