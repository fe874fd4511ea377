#include "screens/components/viewed_member_fill.h"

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
  v = ViewedMember{};
  if (!row.is_object()) return;
  auto caption = [&](int phrase) -> const std::string& {
    return captions.text(fill.captionScreen, phrase);
  };
  const ProfilePhrases& p = fill.phrases;

  for (const auto& field : viewedMemberFields()) {
    if (!fill.readJoinDate && field.member == &ViewedMember::U_Join_Date) continue;
    v.*field.member = rowString(row, field.replyKey);
  }
  for (auto count : {&ViewedMember::U_User_Reporteds, &ViewedMember::U_User_Blockeds,
                     &ViewedMember::U_User_Vieweds, &ViewedMember::U_User_Likeds}) {
    v.*count = v.*count + " " + caption(p.countWord);
  }
  for (const auto& field : viewedMemberFields()) v.*field.copy = v.*field.member;

  v.U_User_Heights = v.U_User_Heights + " " + caption(p.heightUnit);
  v.U_User_Weights = v.U_User_Weights + " " + caption(p.weightUnit);
  if (v.U_User_Genders == "1") {
    v.U_User_Genders = caption(p.gender1);
  } else if (v.U_User_Genders == "2") {
    v.U_User_Genders = caption(p.gender2);
  } else if (v.U_User_Genders == "3") {
    v.U_User_Genders = caption(p.gender3);
  }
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
