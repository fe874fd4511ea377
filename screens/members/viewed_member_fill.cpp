/*
 * Fills a member's record from one reply row and prepares its display texts. The field table
 * drives reading and copying; units, captions and cleaning are then applied to single fields. The
 * order matters, because the copy step overwrites whatever its target fields held.
 */
#include "screens/members/viewed_member_fill.h"

#include "core/codec.h"
#include "screens/members/member_list.h"

namespace velk {

ProfilePhrases ProfilePhrases::homeAndFavourites() {
  // Phrase numbers hold only for their own caption screen: 16 is the height unit here but the
  // count word in messages().
  return {.countWord = 82,
          .heightUnit = 16,
          .weightUnit = 17,
          .gender1 = 21,
          .gender2 = 22,
          .gender3 = 23,
          .ageUnit = 15,
          .noBirthYear = 23,
          .yes = 24,
          .no = 25,
          .labelBase = 25};
}

ProfilePhrases ProfilePhrases::messages() {
  return {.countWord = 16,
          .heightUnit = 17,
          .weightUnit = 18,
          .gender1 = 19,
          .gender2 = 20,
          .gender3 = 21,
          .ageUnit = 22,
          .noBirthYear = 23,
          .yes = 23,
          .no = 24,
          .labelBase = 24};
}

void fillViewedMember(ViewedMember& v, const Json& row, const CaptionTable& captions,
                      const ProfileFill& fill) {
  // Clearing first keeps values of an earlier member out, even when the row is not an object and
  // the function returns at once.
  v = ViewedMember{};
  if (!row.is_object()) return;
  auto caption = [&](int phrase) -> const std::string& {
    return captions.text(fill.captionScreen, phrase);
  };
  const ProfilePhrases& p = fill.phrases;

  for (const auto& field : viewedMemberFields()) {
    // A skipped join date keeps its value from the reset, and the copy loop below still copies it.
    if (!fill.readJoinDate && field.member == &ViewedMember::U_Join_Date) continue;
    v.*field.member = rowString(row, field.replyKey);
  }
  for (auto count : {&ViewedMember::U_User_Reporteds, &ViewedMember::U_User_Blockeds,
                     &ViewedMember::U_User_Vieweds, &ViewedMember::U_User_Likeds}) {
    v.*count = v.*count + " " + caption(p.countWord);
  }
  // Changes to a copy must come after this loop, or they are lost.
  for (const auto& field : viewedMemberFields()) v.*field.copy = v.*field.member;

  v.U_User_Heights = v.U_User_Heights + " " + caption(p.heightUnit);
  v.U_User_Weights = v.U_User_Weights + " " + caption(p.weightUnit);
  // The code picks a caption: "2" gives phrase 22 with homeAndFavourites() and 20 with messages().
  // Any other code stays as it came.
  if (v.U_User_Genders == "1") {
    v.U_User_Genders = caption(p.gender1);
  } else if (v.U_User_Genders == "2") {
    v.U_User_Genders = caption(p.gender2);
  } else if (v.U_User_Genders == "3") {
    v.U_User_Genders = caption(p.gender3);
  }
  // The age is worked out against the caller's currentYear, so this function reads no clock
  // itself.
  v.U_User_Birth_Years =
      ageText(v.U_User_Birth_Years, fill.currentYear, caption(p.ageUnit), caption(p.noBirthYear));

  for (auto text : {&ViewedMember::U_User_Names, &ViewedMember::U_User_Notess,
                    &ViewedMember::U_User_Which_Petss, &ViewedMember::U_User_Jobs,
                    &ViewedMember::U_User_Food_Types, &ViewedMember::U_User_Video_Gamess,
                    &ViewedMember::U_User_Sportss, &ViewedMember::U_User_Diseasess,
                    &ViewedMember::U_User_Clothings, &ViewedMember::U_User_Hamoolehs,
                    &ViewedMember::U_User_Mathhabs, &ViewedMember::U_User_Lower_Upper_Bodys}) {
    v.*text = reClean(v.*text);
  }
  for (auto symbol : {&ViewedMember::U_User_CountryVs, &ViewedMember::U_User_CitizenshipVs,
                      &ViewedMember::U_User_Other_Citizenshipss}) {
    v.*symbol = lowerAscii(v.*symbol);
  }
}

}  // namespace velk
